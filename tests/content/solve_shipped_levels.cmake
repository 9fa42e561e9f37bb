# The shipped levels solved once per test run, for the content tests that
# read the answers: the table of qp6 solve all, written through a temporary
# so that no reader meets half a table, and no table at all when the solver
# fails (a level that cannot be completed is a row of the table, for the
# tests to report).
file(REMOVE "${OUT}")
execute_process(COMMAND "${QP6}" solve all --names "${NAMES}"
  WORKING_DIRECTORY "${GAME_DIR}"
  OUTPUT_FILE "${OUT}.tmp"
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status MATCHES "^[01]$" OR NOT errors STREQUAL "")
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "qp6 solve all: status ${status}: ${errors}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
