# The browser build: Debian's emscripten (emcc), through its own CMake platform file.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Libraries and headers come from emscripten's own root and the folders given in
# CMAKE_PREFIX_PATH (the libraries our scripts build).
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})

# CMake reads a type's size out of a test program it compiles; an emcc program is a .js
# beside its .wasm, where CMake finds nothing. The sizes of wasm32, for the checks the
# libraries built from Debian's sources make (libogg's, libjpeg-turbo's):
foreach(check
    INT16_SIZE=2 UINT16_SIZE=2 U_INT16_SIZE=2 INT32_SIZE=4 UINT32_SIZE=4 U_INT32_SIZE=4
    INT64_SIZE=8 SHORT_SIZE=2 INT_SIZE=4 LONG_SIZE=4 LONG_LONG_SIZE=8
    SIZE_T=4 UNSIGNED_LONG=4)
  string(REPLACE "=" ";" pair ${check})
  list(GET pair 0 name)
  list(GET pair 1 size)
  set(HAVE_${name} TRUE CACHE INTERNAL "")
  set(${name} ${size} CACHE INTERNAL "")
endforeach()
