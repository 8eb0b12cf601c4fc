# The capture tests run the real zentrivo-capture over the generated data.
target_link_libraries(${test_target} PRIVATE zentrivo_capture_lib)
add_dependencies(${test_target} zentrivo-capture)
if(TARGET datagen)
  add_dependencies(${test_target} datagen)
endif()
target_compile_definitions(${test_target} PRIVATE
  ZENTRIVO_CAPTURE_PROGRAM="$<TARGET_FILE:zentrivo-capture>")
