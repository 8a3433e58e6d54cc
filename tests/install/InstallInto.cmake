# Installs the build tree BUILD into a fresh prefix PREFIX, for the tests of
# the install tree: cmake -DBUILD=... -DPREFIX=... -P InstallInto.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD} --prefix ${PREFIX} failed (${status}):\n${output}")
endif()
