# libmcrypt for ConvertUtil's text codec: Debian's libmcrypt-dev ships no pkg-config file.
find_path(MCRYPT_INCLUDE_DIR mcrypt.h REQUIRED)
find_library(MCRYPT_LIBRARY mcrypt REQUIRED)
if(NOT TARGET Mcrypt::Mcrypt)
  add_library(Mcrypt::Mcrypt UNKNOWN IMPORTED)
  set_target_properties(Mcrypt::Mcrypt PROPERTIES
    IMPORTED_LOCATION "${MCRYPT_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${MCRYPT_INCLUDE_DIR}")
endif()
target_link_libraries(services PUBLIC Mcrypt::Mcrypt)
