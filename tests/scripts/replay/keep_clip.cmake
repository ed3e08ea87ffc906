# Plays keep_clip.pl-script in a window on a virtual display and checks the clip it keeps:
# an animated WebP ("RIFF....WEBP" with an animation chunk) of a size fit to share.
#   cmake -DPITCHLINE=exe -DXVFB_RUN=xvfb-run -DSCRIPT=file -DWORK=dir -P keep_clip.cmake
# Without PITCHLINE only the clips and the game.log already in WORK are checked (the web
# tests play the script in the browser and put its downloads there).
if(DEFINED PITCHLINE)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${PITCHLINE} --prefs-memory --ads off --width 640 --height 360
            --log ${WORK}/game.log --clip auto_clip.webp --script ${SCRIPT}
    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the run failed (exit ${rc}):\n${err}")
  endif()
endif()
foreach(name auto_clip replay_clip)
  set(clip ${WORK}/${name}.webp)
  if(NOT EXISTS ${clip})
    message(FATAL_ERROR "no clip ${name}.webp was written")
  endif()
  file(SIZE ${clip} bytes)
  file(READ ${clip} head LIMIT 40 HEX)
  string(SUBSTRING "${head}" 0 8 riff)
  string(SUBSTRING "${head}" 16 8 webp)
  string(FIND "${head}" "414e494d" anim)  # "ANIM"
  if(NOT riff STREQUAL "52494646" OR NOT webp STREQUAL "57454250" OR anim LESS 0)
    message(FATAL_ERROR "${name}.webp is not an animated WebP")
  endif()
  if(bytes LESS 10000 OR bytes GREATER 4000000)
    message(FATAL_ERROR "${name}.webp has ${bytes} bytes")
  endif()
  message(STATUS "${name}.webp: ${bytes} bytes")
endforeach()
if(EXISTS ${WORK}/cancelled_clip.webp)
  message(FATAL_ERROR "the clip cancelled by a tap was left as cancelled_clip.webp")
endif()
file(STRINGS ${WORK}/game.log saved REGEX "^replay: clip saved")
message(STATUS "${saved}")
