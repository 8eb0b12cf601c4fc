# The fixtures are drawn by this program through GL 1.1 and by es2_fixture through the
# layer: the same source built against each.
target_sources(${test_target} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fixtures/fixtures.cpp)
add_executable(es2_fixture ${CMAKE_CURRENT_LIST_DIR}/fixtures/es2_fixture_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fixtures/fixtures.cpp ${CMAKE_SOURCE_DIR}/tests/support/gl_context.cpp)
target_link_libraries(es2_fixture PRIVATE zentrivo_es2 SDL2::SDL2)
target_compile_definitions(es2_fixture PRIVATE ZENTRIVO_TEST_ES2)
add_dependencies(${test_target} es2_fixture)
target_compile_definitions(${test_target} PRIVATE ZENTRIVO_ES2_FIXTURE="$<TARGET_FILE:es2_fixture>")

# The whole piece's proof (scripts/compare-es2) sets the captures side by side with it.
add_executable(es2_frame_difference ${CMAKE_CURRENT_LIST_DIR}/proof/frame_difference_main.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/picture_difference.cpp ${CMAKE_SOURCE_DIR}/tests/support/png_reader.cpp)
target_link_libraries(es2_frame_difference PRIVATE zentrivo_front zentrivo_core PNG::PNG)
