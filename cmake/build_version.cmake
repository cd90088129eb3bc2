# Writes OUTPUT: the program's VERSION, and the build's own version: RELEASE and the commit of
# SOURCE_DIR (with "-dirty" for changes not committed), or RELEASE alone
# outside a git checkout. Rewritten only when it changes.
execute_process(
  COMMAND git -c safe.directory=* -C ${SOURCE_DIR} describe --always --dirty --abbrev=7
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE failed ERROR_QUIET)
set(build "${RELEASE}")
if(NOT failed AND commit)
  string(APPEND build " (git ${commit})")
endif()
set(text "#pragma once\n#define TARUMBELLO_VERSION \"${VERSION}\"\n#define TARUMBELLO_BUILD \"${build}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUTPUT} "${text}")
endif()
