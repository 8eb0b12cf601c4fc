# The Windows program's resources, compiled in by windres: the icon the Linux build's data
# generator draws (its icons/ folder; scripts/windows makes it first), the version
# information and the application manifest. The window class keeps no icon of its own:
# Explorer, shortcuts and the taskbar take the program's.
enable_language(RC)
set(ZENTRIVO_ICON_DIR ${CMAKE_SOURCE_DIR}/build/icons CACHE PATH
  "The folder holding zentrivo.ico (the Linux build's icons/, made by its icons target)")
set(ZENTRIVO_ICON_FILE ${ZENTRIVO_ICON_DIR}/zentrivo.ico)
if(NOT EXISTS ${ZENTRIVO_ICON_FILE})
  message(FATAL_ERROR "No ${ZENTRIVO_ICON_FILE}: build the icons target of the Linux build "
    "first (scripts/windows does), or give -DZENTRIVO_ICON_DIR=FOLDER")
endif()
set(ZENTRIVO_MANIFEST_FILE ${CMAKE_BINARY_DIR}/zentrivo.exe.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zentrivo.exe.manifest.in ${ZENTRIVO_MANIFEST_FILE} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zentrivo.rc.in ${CMAKE_BINARY_DIR}/zentrivo.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/zentrivo.rc PROPERTIES
  OBJECT_DEPENDS "${ZENTRIVO_ICON_FILE};${ZENTRIVO_MANIFEST_FILE}")
target_sources(zentrivo PRIVATE ${CMAKE_BINARY_DIR}/zentrivo.rc)
# Debug information for the symbols file the release keeps beside its archives (the
# shipped program is stripped); it changes no generated code.
target_compile_options(zentrivo_core PRIVATE -g)
target_compile_options(zentrivo PRIVATE -g)
