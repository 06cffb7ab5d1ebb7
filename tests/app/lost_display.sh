#!/usr/bin/env bash
# lost_display.sh PROGRAM
# The display of the real program goes away while a Pad holds unsaved text: Qt ends the process, the text is kept in
# the data root, and the next start says where.
set -euo pipefail

program=$1
sandbox=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$sandbox"' EXIT
mkdir -m 700 "$sandbox/home" "$sandbox/tmp"
export HOME=$sandbox/home XDG_RUNTIME_DIR=$sandbox/home QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY
kept=$HOME/Documents/Tavrik\ 3.0/Recovered

fail() {
  echo "FAILED: $*"
  exit 1
}

# await WHAT COMMAND...
await() {
  local deadline=$((SECONDS + 60))
  until "${@:2}" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "$1"
    sleep 0.1
  done
}

has_focus() { xdotool getactivewindow getwindowname | grep -q "$1"; }
copied() { timeout 5 xclip -out -selection clipboard -target "$1"; }
pad_shows() { xdotool key ctrl+a ctrl+c && copied UTF8_STRING | grep -qx "$1"; }

# Starts a virtual screen with a window manager, and the program on it.
start_session() {
  rm -f "$sandbox/display" "$sandbox/managed"
  Xvfb -displayfd 3 -screen 0 1366x768x24 3>"$sandbox/display" >/dev/null 2>&1 &
  screen=$!
  await "the virtual screen starts" test -s "$sandbox/display"
  DISPLAY=:$(cat "$sandbox/display")
  export DISPLAY
  openbox --startup "touch $sandbox/managed" >/dev/null 2>&1 &
  await "the window manager starts" test -e "$sandbox/managed"
  TMPDIR=$sandbox/tmp "$program" >"$sandbox/output" 2>&1 &
  workbench=$!
  await "the frame opens with Pad 0 active" has_focus '^Pad 0 (.*poe.py'
}

start_session
# A clean-up that exit() would run, as it runs those of the libraries while Python's threads go on using them.
root=$HOME/Documents/Tavrik\ 3.0
xdotool key ctrl+End type "import ctypes; c = ctypes.CFUNCTYPE(None, ctypes.c_void_p)(lambda _: open('cleaned', 'w').close()); ctypes.CDLL(None).__cxa_atexit(c, None, None); open('armed', 'w').close()"
xdotool key Return
await "the statement has run" test -e "$root/armed"
xdotool key ctrl+End type $'\n# typed and never saved\n'
await "the Pad shows what was typed" pad_shows '# typed and never saved'
kill $screen
await "the program ends with its display" eval "! kill -0 $workbench"
wait $workbench && fail "Qt ends the program with a failure when its display goes away"
[ ! -e "$root/cleaned" ] || fail "the process ends without running the clean-ups at exit"

copy=$(find "$kept" -name 'Pad 0 - poe.py' 2>/dev/null | head -1 || true)
[ -n "$copy" ] || fail "the Pad's text is kept: $(find "$HOME" -newer "$sandbox/display" -type f)"
grep -qx '# typed and never saved' "$copy" || fail "the kept copy holds what was typed"
grep -qx 'import numpy as np' "$copy" || fail "the kept copy holds what the Pad held before"
grep -qxF "$copy" "$kept"/*/kept.txt || fail "the copy is listed for the next start"

start_session
await "the next start has said where the text is kept" eval '! compgen -G "$kept/*/kept.txt"'
[ -f "$copy" ] || fail "the kept copy stays"
echo "The lost display kept the Pad's text."
