# Makes the build fail when a core file includes anything but core headers and the C++
# standard library: every file is preprocessed, and each header it pulls in must be a core
# file or one that the standard library's own headers pull in.
set(CORE_BOUNDARY_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_core_includes.cmake)

function(core_standard_library_only target)
  set(files ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_includes.stamp)
  string(REPLACE ";" "|" files_arg "${files}")
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DROOT=${PROJECT_SOURCE_DIR}
            -DALLOWED=${PROJECT_SOURCE_DIR}/core "-DFILES=${files_arg}" -DSTAMP=${stamp}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR} -P ${CORE_BOUNDARY_SCRIPT}
    DEPENDS ${files} ${CORE_BOUNDARY_SCRIPT}
    COMMENT "Checking that ${target} uses the standard library only"
    VERBATIM)
  add_custom_target(${target}_boundary DEPENDS ${stamp})
  add_dependencies(${target} ${target}_boundary)
endfunction()
