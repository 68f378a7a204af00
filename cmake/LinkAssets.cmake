# Gives the program an assets folder next to itself: the packaged assets of the source tree,
# with the sounds the build synthesised in place of the source's (which holds only their list).
# Run with -DSOURCE=<source assets> -DSOUNDS=<built sounds> -DTARGET=<folder to make>.
if(IS_SYMLINK ${TARGET})
  file(REMOVE ${TARGET})
endif()
file(MAKE_DIRECTORY ${TARGET})
file(GLOB entries RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(entry IN LISTS entries)
  if(entry STREQUAL "sounds")
    continue()
  endif()
  file(CREATE_LINK ${SOURCE}/${entry} ${TARGET}/${entry} SYMBOLIC)
endforeach()
file(CREATE_LINK ${SOUNDS} ${TARGET}/sounds SYMBOLIC)
