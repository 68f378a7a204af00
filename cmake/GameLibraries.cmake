# The engine (nothing of the game) and the game's layers, each a library over the ones below.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(UUID REQUIRED IMPORTED_TARGET uuid)
find_package(Threads REQUIRED)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine PUBLIC SQLite::SQLite3 PkgConfig::SDL2 PkgConfig::RSVG PkgConfig::FONTCONFIG fmt::fmt ICU::uc Threads::Threads)
layer_boundary(engine TARGETS engine)

# One static library of the sources under the given folders, linking the given libraries.
function(game_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LINKS")
  set(sources)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  layer_boundary(${name} CIRCLES TARGETS ${name})
endfunction()

# The ground kit: the event bus, persistent singletons, helpers, screen and popup bases.
game_layer(kit FOLDERS kit LINKS core engine fmt::fmt)
# Ads, analytics and the device; saved progress; the clocks; the catalogue and the packs; game services.
game_layer(services FOLDERS platform storage time catalogue social
           LINKS kit SQLite::SQLite3 ICU::uc ICU::i18n OpenSSL::Crypto fmt::fmt PkgConfig::UUID)
include(${PROJECT_SOURCE_DIR}/storage/libmcrypt.cmake)  # links libmcrypt into services
# Stage play, and the rewards and popups around it.
game_layer(play FOLDERS game rewards LINKS services)
# The game manager and the menu screens.
game_layer(lobby FOLDERS shell LINKS play)

# The whole game, for the programs, tests and benchmarks that want all of it.
add_library(game INTERFACE)
target_link_libraries(game INTERFACE lobby)
