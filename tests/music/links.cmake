target_link_libraries(${test_target} PRIVATE zentrivo_music)
