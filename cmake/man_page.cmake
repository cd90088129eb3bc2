# Builds OUTPUT (troff) and OUTPUT.gz from the scdoc source SOURCE. The
# German letters become troff escapes (preconv), so every man reader shows
# them; words are not hyphenated, as the English hyphenation rules would
# split German words wrongly.
# The date in the page's footer is that of the source's last commit, so the
# same source gives the same page.
execute_process(COMMAND git -c safe.directory=* log -1 --format=%ct -- ${SOURCE}
                WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR}
                OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT date MATCHES "^[0-9]+$")
  string(TIMESTAMP date "%s")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${date} ${SCDOC}
                INPUT_FILE ${SOURCE} OUTPUT_FILE ${OUTPUT}.utf8 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "scdoc could not read ${SOURCE}")
endif()
execute_process(COMMAND ${PRECONV} -e utf-8 INPUT_FILE ${OUTPUT}.utf8
                OUTPUT_VARIABLE troff RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "preconv failed on ${OUTPUT}.utf8")
endif()
string(REGEX REPLACE "^\\.lf [^\n]*\n" "" troff "${troff}")
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" troff "${troff}")
file(WRITE ${OUTPUT} "${troff}")
file(REMOVE ${OUTPUT}.utf8)
execute_process(COMMAND gzip -9nf -k ${OUTPUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
