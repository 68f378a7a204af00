# The engine (nothing of the game) and the game itself (every game folder, over core and engine).
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine PUBLIC SQLite::SQLite3 PkgConfig::SDL2 PkgConfig::RSVG fmt::fmt ICU::uc)

set(GAME_FOLDERS shell platform storage time catalogue game rewards)
set(GAME_SOURCES)
foreach(folder IN LISTS GAME_FOLDERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND GAME_SOURCES ${found})
endforeach()
add_library(game STATIC ${GAME_SOURCES})
target_include_directories(game PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(game PUBLIC core engine SQLite::SQLite3 ICU::uc ICU::i18n OpenSSL::Crypto fmt::fmt PkgConfig::UUID)
include(${PROJECT_SOURCE_DIR}/storage/libmcrypt.cmake)  # links libmcrypt into game
