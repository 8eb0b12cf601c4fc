# The demo tests write their JPEG fixtures with the render tests' helper.
target_sources(${test_target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/render/jpeg_fixture.cpp)
