# Run by cpack on the staged files before it makes the Debian package: strips
# the programs the way Debian's dh_strip does (symbols, and the .comment and
# .note sections with the compiler's banners) and adds the lintian overrides.
set(staged ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB programs ${staged}/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_ZENDARI_STRIP} --remove-section=.comment --remove-section=.note
                          ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "stripping ${program} failed (${status})")
  endif()
endforeach()
file(MAKE_DIRECTORY ${staged}/share/lintian/overrides)
file(COPY_FILE ${CPACK_ZENDARI_LINTIAN_OVERRIDES} ${staged}/share/lintian/overrides/zendari
     ONLY_IF_DIFFERENT)
