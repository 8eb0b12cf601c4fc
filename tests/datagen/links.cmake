# The data tests run the generator itself: build it first and tell them where it is.
if(TARGET zentrivo-datagen)
  add_dependencies(${test_target} zentrivo-datagen)
  target_compile_definitions(${test_target} PRIVATE ZENTRIVO_DATAGEN="$<TARGET_FILE:zentrivo-datagen>")
endif()
