# Runs one play script in a fresh writable folder; fails on a non-zero exit.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
get_filename_component(name ${SCRIPT} NAME_WE)
# A script that names its seed ("# seed N" on a line of its own) is played with it.
set(seed 1)
file(STRINGS ${SCRIPT} seed_line REGEX "^# seed [0-9]+$" LIMIT_COUNT 1)
if(seed_line)
  string(REGEX REPLACE "^# seed ([0-9]+)$" "\\1" seed "${seed_line}")
endif()
# A script that watches which pictures are taken ("# placeholders" on a line of
# its own) plays without the generated pictures: each shows as its placeholder,
# with the log line that names it.
set(generated)
file(STRINGS ${SCRIPT} placeholder_line REGEX "^# placeholders$" LIMIT_COUNT 1)
if(placeholder_line)
  set(generated --generated ${WORK}/no-generated)
endif()
execute_process(
  COMMAND ${SIM} --seed ${seed} --script ${SCRIPT} ${generated} --assets ${ASSETS} --data ${WORK}/data --trace ${WORK}/trace.jsonl
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${name}: surgery-sim exited with ${rc} (trace: ${WORK}/trace.jsonl)")
endif()
# A whole level plays on its drawn pictures: none may fall back to a placeholder.
if(name STREQUAL "whole-level" AND NOT placeholder_line)
  file(STRINGS ${WORK}/trace.jsonl missing REGEX "\"tag\":\"pictures\",\"text\":\"picture [^\"]* is missing")
  if(missing)
    list(JOIN missing "\n" missing)
    message(FATAL_ERROR "${name}: pictures missing from the build's generated folder:\n${missing}")
  endif()
endif()
