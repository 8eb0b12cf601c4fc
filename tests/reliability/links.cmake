# The reliability tests run the real restart loop over the generated data.
if(TARGET datagen)
  add_dependencies(${test_target} datagen)
endif()
