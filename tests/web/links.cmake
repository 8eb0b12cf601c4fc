# The link's parser is the browser build's (web/), tested here natively; the browser's own
# tests (browser.cmake) drive the page in Chromium.
target_sources(${test_target} PRIVATE ${CMAKE_SOURCE_DIR}/web/link.cpp)
target_link_libraries(${test_target} PRIVATE zentrivo_capture_lib)
include(${CMAKE_CURRENT_LIST_DIR}/browser.cmake)
