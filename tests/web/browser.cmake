# The page in Debian's chromium, headless, with software WebGL (SwiftShader) and a running
# Web Audio context, driven by puppeteer-core (package.json, pinned by package-lock.json;
# it downloads no browser). Each *_test.js is one test, with one browser: a few cases that
# each prove a lot. They serve build-web/ (scripts/web) from a subfolder of a server of
# their own on 127.0.0.1, and set its stills beside the ES 2 build's captures.
add_executable(web_picture_check ${CMAKE_CURRENT_LIST_DIR}/tools/picture_check_main.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/picture_difference.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/png_reader.cpp)
target_include_directories(web_picture_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(web_picture_check PRIVATE PNG::PNG)

set(ZENTRIVO_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web CACHE PATH
  "The browser build the page's tests serve (scripts/web)")
set(ZENTRIVO_WEB_CAPTURE ${CMAKE_SOURCE_DIR}/build-es2/zentrivo-capture CACHE FILEPATH
  "The ES 2 build's capture tool, whose pictures the page's stills are set beside")
set(ZENTRIVO_CHROMIUM "" CACHE FILEPATH "The browser the page's tests drive (empty: chromium on PATH)")

# The test tooling, installed from the lock file into the build folder once (again when
# the lock changes).
set(web_tooling ${CMAKE_CURRENT_BINARY_DIR}/web-tooling)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package.json ${web_tooling}/package.json COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package-lock.json ${web_tooling}/package-lock.json COPYONLY)
add_test(NAME web.tooling COMMAND sh -c
  "cmp -s package-lock.json node_modules/.installed-lock || { npm ci --ignore-scripts --no-audit --no-fund >npm.log 2>&1 || { cat npm.log; exit 1; }; cp package-lock.json node_modules/.installed-lock; }"
  WORKING_DIRECTORY ${web_tooling})
set_tests_properties(web.tooling PROPERTIES LABELS "web;browser" FIXTURES_SETUP web_tooling
  TIMEOUT 600)

# The release's zip is a package's test too (scripts/check package makes the release).
set(web_labels_live "web;browser")
set(web_labels_stills "web;browser")
set(web_labels_failures "web;browser")
set(web_labels_release "web;browser;package")
foreach(case live stills failures release)
  add_test(NAME web.${case} COMMAND node --test ${CMAKE_CURRENT_LIST_DIR}/${case}_test.js)
  set_tests_properties(web.${case} PROPERTIES
    LABELS "${web_labels_${case}}" TIMEOUT 600 FIXTURES_REQUIRED web_tooling
    RESOURCE_GROUPS ${ZENTRIVO_DESKTOP_TEST}
    ENVIRONMENT "NODE_PATH=${web_tooling}/node_modules;ZENTRIVO_WEB_SITE=${ZENTRIVO_WEB_SITE};ZENTRIVO_WEB_CAPTURE=${ZENTRIVO_WEB_CAPTURE};ZENTRIVO_WEB_PICTURE_CHECK=$<TARGET_FILE:web_picture_check>;ZENTRIVO_CHROMIUM=${ZENTRIVO_CHROMIUM};ZENTRIVO_DATA_ROOT=${CMAKE_BINARY_DIR}")
endforeach()
