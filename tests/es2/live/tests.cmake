# The ES 2 build's live zentrivo under Xvfb, driven as the end-to-end tests drive the GL 1.1
# build's (their helpers, built here against this build's folder).
set(e2e_helpers demo_driver.cpp screen_picture.cpp x_display.cpp x_session.cpp)
list(TRANSFORM e2e_helpers PREPEND ${CMAKE_SOURCE_DIR}/tests/e2e/)
add_executable(test_es2_live ${CMAKE_CURRENT_LIST_DIR}/live_test.cpp ${e2e_helpers})
target_link_libraries(test_es2_live PRIVATE zentrivo_test_support zentrivo_test_main X11 Xrandr)
add_dependencies(test_es2_live zentrivo)
target_compile_definitions(test_es2_live PRIVATE ZENTRIVO_BUILD_DIR="${CMAKE_BINARY_DIR}"
  ZENTRIVO_REFERENCE_BUILD="${ZENTRIVO_REFERENCE_BUILD}")
gtest_discover_tests(test_es2_live
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  PROPERTIES LABELS "es2;e2e" TIMEOUT 300
  DISCOVERY_TIMEOUT 60)
