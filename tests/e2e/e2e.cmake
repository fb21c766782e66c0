# Terminal tests: the built program in a private tmux server, driven by keys, its screens
# read back by polling. Skipped (77) where tmux is not installed. And scripts/run on a
# machine without apt-get, which needs no terminal.
set(rhombic_e2e_cases
  "Walk walk.sh"
  "WholeRun whole_run.sh"
  "Keys keys.sh"
  "Paste paste.sh"
  "Resize resize.sh"
  "SigTerm signals.sh TERM"
  "SigHup signals.sh HUP"
  "EndOfInputNull end_of_input.sh null"
  "EndOfInputPipe end_of_input.sh pipe"
  "FailureReport failure_report.sh"
  "RunWithoutAptGet run_without_apt.sh"
)
foreach(entry IN LISTS rhombic_e2e_cases)
  separate_arguments(words UNIX_COMMAND "${entry}")
  list(POP_FRONT words name script)
  add_test(NAME E2e.${name}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/${script} $<TARGET_FILE:rhombic> ${words})
  set_tests_properties(E2e.${name} PROPERTIES LABELS e2e TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
