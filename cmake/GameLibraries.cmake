# The engine (nothing of the game) and the game itself (every game folder, over core and engine).
file(GLOB ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine PUBLIC SQLite::SQLite3)

set(GAME_FOLDERS shell platform storage time catalogue game rewards)
set(GAME_SOURCES)
foreach(folder IN LISTS GAME_FOLDERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND GAME_SOURCES ${found})
endforeach()
if(GAME_SOURCES)  # until the first game folder has a source file
  add_library(game STATIC ${GAME_SOURCES})
  target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(game PUBLIC core engine SQLite::SQLite3)
endif()
