# Fails when LIBRARY (the engine) holds a fused multiply-add instruction: the
# eight-lane voice groups are compiled for AVX2 without FMA, so that every
# lane rounds each product and each sum as the four-lane and scalar code do.
# Also fails when the library has no AVX code at all (the eight-lane
# translation unit went missing).
find_program(OBJDUMP objdump REQUIRED)
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY} OUTPUT_VARIABLE code
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
string(REGEX MATCH "[ \t]vfn?m(add|sub)[a-z0-9]*[ \t]" fused "${code}")
if(fused)
  message(FATAL_ERROR "fused multiply-add in the engine: ${fused}")
endif()
string(FIND "${code}" "%ymm" wide)
if(wide EQUAL -1)
  message(FATAL_ERROR "no AVX code in the engine: the eight-lane voice groups are missing")
endif()
message(STATUS "no fused multiply-add in the engine")
