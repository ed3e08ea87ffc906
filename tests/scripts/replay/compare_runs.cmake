# Plays SCRIPT twice, headless with the same seed: as written, and with every line that
# mentions the replay left out. Both runs must pass, and their game logs (without the
# replay's own "replay:" lines and the back key's skip), each line with the game time at which it was written,
# and their preference files must be the same, byte for byte: watching a replay changes
# no game state and moves no game time.
#   cmake -DPITCHLINE=exe -DSCRIPT=file -DWORK=dir -P compare_runs.cmake
# Another player of the game (the web tests) takes the steps apart: -DSTEP=baseline writes
# WORK/without_replay.pl-script and stops; the player leaves with_replay.{log,db} and
# without_replay.{log,db} in WORK; -DSTEP=compare compares them.
cmake_policy(VERSION 3.20)
if(NOT STEP STREQUAL "compare")
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  file(STRINGS ${SCRIPT} lines)
  set(baseline "")
  foreach(line IN LISTS lines)
    string(TOLOWER "${line}" lower)
    if(NOT lower MATCHES "replay" OR lower MATCHES "^#")
      string(APPEND baseline "${line}\n")
    endif()
  endforeach()
  file(WRITE ${WORK}/without_replay.pl-script "${baseline}")
  if(STEP STREQUAL "baseline")
    return()
  endif()

  function(play name script)
    execute_process(
      COMMAND ${PITCHLINE} --headless --ads off --prefs ${WORK}/${name}.db --log ${WORK}/${name}.log --log-game-time --script ${script}
      RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the run ${name} failed (exit ${rc}):\n${err}")
    endif()
  endfunction()
  play(with_replay ${SCRIPT})
  play(without_replay ${WORK}/without_replay.pl-script)
endif()

file(STRINGS ${WORK}/with_replay.log with)
file(STRINGS ${WORK}/without_replay.log without)
list(FILTER with INCLUDE REGEX "^[^ ]+ replay: open")
list(LENGTH with opened)
if(opened EQUAL 0)
  message(FATAL_ERROR "no replay was shown in the run with replays")
endif()
file(STRINGS ${WORK}/with_replay.log with)
# The replay's own lines, and the back key's press that skips one.
list(FILTER with EXCLUDE REGEX "^[^ ]+ (replay: |back: replay)")
list(LENGTH with n1)
list(LENGTH without n2)
if(NOT n1 EQUAL n2)
  message(FATAL_ERROR "the runs wrote ${n1} and ${n2} game log lines (see ${WORK})")
endif()
math(EXPR last "${n1} - 1")
foreach(i RANGE ${last})
  list(GET with ${i} a)
  list(GET without ${i} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "game log line ${i} differs:\n  with replays:    ${a}\n  without replays: ${b}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/with_replay.db ${WORK}/without_replay.db
                RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "the stored preferences differ (see ${WORK})")
endif()
message(STATUS "${opened} replays shown; ${n1} game log lines and the preference files are the same")
