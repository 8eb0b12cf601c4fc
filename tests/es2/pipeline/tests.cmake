# The ES 2 build's tests (-DZENTRIVO_GL=es2): one program, kept lean, that sets its
# zentrivo-capture beside the GL 1.1 build's (ZENTRIVO_REFERENCE_BUILD, with its data/).
set(ZENTRIVO_REFERENCE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH
  "The GL 1.1 build whose zentrivo-capture and data/ the ES 2 build's test compares with")
add_executable(test_es2_pipeline ${CMAKE_CURRENT_LIST_DIR}/pipeline_test.cpp)
target_link_libraries(test_es2_pipeline PRIVATE zentrivo_test_front zentrivo_test_support
  zentrivo_test_main)
add_dependencies(test_es2_pipeline zentrivo-capture)
target_compile_definitions(test_es2_pipeline PRIVATE
  ZENTRIVO_BUILD_DIR="${CMAKE_BINARY_DIR}" ZENTRIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZENTRIVO_ES2_CAPTURE="$<TARGET_FILE:zentrivo-capture>"
  ZENTRIVO_REFERENCE_BUILD="${ZENTRIVO_REFERENCE_BUILD}")
gtest_discover_tests(test_es2_pipeline
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  PROPERTIES LABELS es2 ENVIRONMENT SDL_VIDEODRIVER=offscreen
  DISCOVERY_TIMEOUT 60)
