# Runs one play script in a fresh writable folder; fails on a non-zero exit.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(
  COMMAND ${SIM} --script ${SCRIPT} --assets ${ASSETS} --data ${WORK}/data --trace ${WORK}/trace.jsonl
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${name}: surgery-sim exited with ${rc} (trace: ${WORK}/trace.jsonl)")
endif()
