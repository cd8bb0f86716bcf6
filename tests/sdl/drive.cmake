# The pieces that drive the real program from outside, shared by the window tests and the
# measurements: Xvfb and child processes, key scripts worked out headless, the trace reader.
include(${CMAKE_CURRENT_LIST_DIR}/../support/game_script.cmake)
if(NOT TARGET pellarune_drive)
  find_package(X11 REQUIRED)
  add_library(pellarune_drive STATIC
    ${CMAKE_CURRENT_LIST_DIR}/x_display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/trace_log.cpp
  )
  target_include_directories(pellarune_drive PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(pellarune_drive PUBLIC pellarune_game_script X11::X11)
endif()
