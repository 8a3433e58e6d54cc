# Writes the manual's page of the command-line tools from its template, with
# each program's own --help text in place of @ZENDARI_HELP@,
# @ZENDARI_RENDER_HELP@ and @ZENDARI_LIVE_HELP@, so that the page lists
# exactly the options the programs take.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DZENDARI=... -DRENDER=... -DLIVE=... -DRUN=... -P this
# RUN is a scratch folder for the programs' settings and data.
set(ENV{XDG_CONFIG_HOME} ${RUN}/config)
set(ENV{XDG_DATA_HOME} ${RUN}/data)

function(help_of program result)
  execute_process(COMMAND ${program} --help WORKING_DIRECTORY ${RUN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${program} --help failed (${status}): ${errors}")
  endif()
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${RUN})
help_of(${ZENDARI} zendariHelp)
help_of(${RENDER} renderHelp)
help_of(${LIVE} liveHelp)
file(READ ${TEMPLATE} page)
string(REPLACE "@ZENDARI_HELP@" "${zendariHelp}" page "${page}")
string(REPLACE "@ZENDARI_RENDER_HELP@" "${renderHelp}" page "${page}")
string(REPLACE "@ZENDARI_LIVE_HELP@" "${liveHelp}" page "${page}")
file(WRITE ${OUTPUT} "${page}")
