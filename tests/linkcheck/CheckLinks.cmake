# Fails when BINARY depends on any shared library other than the C++ and C
# runtimes (libstdc++, libm, libgcc_s, libc, the loader, the vDSO, and the
# sanitizer runtimes of the sanitizer builds).
execute_process(COMMAND ldd ${BINARY} OUTPUT_VARIABLE deps RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd failed on ${BINARY}")
endif()
string(REPLACE "\n" ";" lines "${deps}")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^(linux-vdso|/lib64/ld-linux|libstdc\\+\\+|libm\\.|libgcc_s|libc\\.|libasan|libubsan|libtsan|libdl|libpthread|librt)")
    message(FATAL_ERROR "unexpected dependency of the engine libraries: ${line}")
  endif()
endforeach()
message(STATUS "engine libraries depend only on the C/C++ runtime")
