# Fails when BINARY depends on any shared library other than the C++ and C
# runtimes (libstdc++, libm, libgcc_s, libc, the loader, the vDSO, and the
# sanitizer runtimes of the sanitizer builds) and those whose names match
# ALSO, when given; WHAT names the libraries in the messages.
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
  if(DEFINED ALSO AND line MATCHES "^(${ALSO})")
    continue()
  endif()
  if(NOT line MATCHES "^(linux-vdso|/lib64/ld-linux|libstdc\\+\\+|libm\\.|libgcc_s|libc\\.|libasan|libubsan|libtsan|libdl|libpthread|librt)")
    message(FATAL_ERROR "unexpected dependency of the ${WHAT}: ${line}")
  endif()
endforeach()
message(STATUS "no unexpected dependency of the ${WHAT}")
