# The whole program run headless on typed keys, and the winning keys of a game: for the tests,
# the fuzzers, the browser test's expectations and the measurements.
if(NOT TARGET pellarune_game_script)
  add_library(pellarune_game_script STATIC ${CMAKE_CURRENT_LIST_DIR}/game_script.cpp)
  target_include_directories(pellarune_game_script PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(pellarune_game_script PUBLIC pellarune_shell pellarune_headless)
endif()
