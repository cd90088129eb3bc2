# Builds OUTPUT (troff) and OUTPUT.gz from the scdoc source SOURCE. The
# German letters become troff escapes (preconv), so every man reader shows
# them; words are not hyphenated, as the English hyphenation rules would
# split German words wrongly.
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${OUTPUT}.utf8
                RESULT_VARIABLE failed)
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
