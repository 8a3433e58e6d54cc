# Fails when BINARY depends on any shared library other than the C++ and C
# runtimes (libstdc++, libm, libgcc_s, libc, the loader, the vDSO, and the
# sanitizer runtimes of the sanitizer builds). LIBRARIES names what BINARY
# stands for in the messages.
if(NOT LIBRARIES)
  set(LIBRARIES "the engine libraries")
endif()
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
    message(FATAL_ERROR "unexpected dependency of ${LIBRARIES}: ${line}")
  endif()
endforeach()
message(STATUS "${LIBRARIES}: no dependency but the C/C++ runtime")
