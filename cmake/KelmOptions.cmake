# The scrambling key of the matrix files. It must equal the key of the tool that writes them;
# the environment variable of the same name overrides it when the program runs.
set(KELM_SCRAMBLE_KEY "matrix" CACHE STRING "Scrambling key of .cry files: six lowercase ASCII letters")
if(NOT KELM_SCRAMBLE_KEY MATCHES "^[a-z][a-z][a-z][a-z][a-z][a-z]$")
    message(FATAL_ERROR "KELM_SCRAMBLE_KEY must be six lowercase ASCII letters, not '${KELM_SCRAMBLE_KEY}'")
endif()
