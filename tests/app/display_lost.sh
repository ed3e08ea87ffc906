#!/bin/sh
# The display goes away while the simulated banner shows: the run ends by itself (the X
# library's own exit) without a crash, a hang or a sanitizer report. Starts its own X
# server on a free display number so that it can take it away.
#   display_lost.sh PITCHLINE WORKDIR
set -u
exe=$1
work=$2
rm -rf "$work" && mkdir -p "$work" || exit 1
cat >"$work/banner.pl-script" <<'SCRIPT'
scene 13
until "ads test: ready" 2
until "QX>> Initialization succeeded." 2
click bannerBtn
until "QX>> AdLoaded" 2
until "QX>> AdImpression" 1
wait 86400
SCRIPT

Xvfb -displayfd 3 -screen 0 640x360x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
i=0
until [ -s "$work/display" ] || [ $i -ge 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/display" ] || { echo "display_lost: no X server" >&2; kill $xpid; exit 1; }

DISPLAY=":$(cat "$work/display")" "$exe" --prefs-memory --width 640 --height 360 \
  --log "$work/game.log" --script "$work/banner.pl-script" 2>"$work/err" &
pid=$!
i=0
until grep -qs 'QX>> AdImpression' "$work/game.log" || [ $i -ge 600 ]; do sleep 0.1; i=$((i + 1)); done
grep -qs 'QX>> AdImpression' "$work/game.log" || { echo "display_lost: the banner never showed" >&2; cat "$work/err" >&2; kill $pid $xpid; exit 1; }

kill $xpid
# The run must end by itself once the display is gone.
i=0
while kill -0 $pid 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
if kill -0 $pid 2>/dev/null; then
  echo "display_lost: the run went on for a minute without its display" >&2
  kill -KILL $pid
  exit 1
fi
wait $pid
code=$?
if [ $code -ge 128 ] || grep -q 'Sanitizer' "$work/err"; then
  echo "display_lost: the run ended with code $code:" >&2
  cat "$work/err" >&2
  exit 1
fi
echo "display_lost: the run ended with code $code"
