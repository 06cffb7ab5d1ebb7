#!/usr/bin/env bash
# desktop_session.sh PROGRAM
# Works the real program on a virtual screen: a picker that must stay on the screen, two statements from the keyboard,
# an error between them, and a close that must leave nothing behind.
set -euo pipefail

program=$1
sandbox=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$sandbox"' EXIT
mkdir -m 700 "$sandbox/home" "$sandbox/tmp"
export HOME=$sandbox/home XDG_RUNTIME_DIR=$sandbox/home QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY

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

# Whether the program shows a window beside the frame, such as a menu.
shows_more() { [ "$(xdotool search --onlyvisible --classname vqzt | wc -l)" -gt 1 ]; }

# A visible window of the program whose type is TYPE, such as UTILITY for a picker.
window_of_type() {
  local window
  for window in $(xdotool search --onlyvisible --classname vqzt); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q "_NET_WM_WINDOW_TYPE_$1" && { echo "$window"; return 0; }
  done
  return 1
}

# Whether a window lies wholly on the screen, with the frame that the window manager put around it.
framed_on_screen() {
  local left top width height frame_left frame_right frame_top frame_bottom
  eval "$(xwininfo -id "$1" | awk -F: '/Absolute upper-left X/ {print "left=" $2} /Absolute upper-left Y/ {print "top=" $2}
    /Width/ {print "width=" $2} /Height/ {print "height=" $2}' | tr -d ' ')"
  read -r frame_left frame_right frame_top frame_bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ "$frame_top" -gt 0 ] || fail "the window manager gives the picker a title bar"
  [ $((left - frame_left)) -ge 0 ] && [ $((top - frame_top)) -ge 0 ] &&
    [ $((left + width + frame_right)) -le "$screen_width" ] && [ $((top + height + frame_bottom)) -le "$screen_height" ]
}
copied() { timeout 5 xclip -out -selection clipboard -target "$1"; }

trace_shows() {
  eval "$(xdotool getactivewindow getwindowgeometry --shell)"
  xdotool mousemove --window "$WINDOW" $((WIDTH / 2)) $((HEIGHT - 30)) click 1
  has_focus '^Trace' && xdotool key ctrl+a ctrl+c && copied UTF8_STRING | grep -qx "$1"
}

screen_width=1366 screen_height=768
Xvfb -displayfd 3 -screen 0 ${screen_width}x${screen_height}x24 3>"$sandbox/display" >/dev/null 2>&1 &
await "the virtual screen starts" test -s "$sandbox/display"
DISPLAY=:$(cat "$sandbox/display")
export DISPLAY
openbox --startup "touch $sandbox/managed" >/dev/null 2>&1 &
await "the window manager starts" test -e "$sandbox/managed"

TMPDIR=$sandbox/tmp "$program" &
workbench=$!
await "the frame opens with Pad 0 active" has_focus '^Pad 0 (.*poe.py'

# The variable picker opened low in the Pad stands wholly on the screen, title bar and buttons included.
eval "$(xdotool getactivewindow getwindowgeometry --shell)"
xdotool mousemove $((X + 250)) $((Y + HEIGHT - 180)) click 1 click 3
await "the Pad's context menu opens" shows_more
xdotool key Down Down Return # Paste HTML, then Choose and Insert Variable Name
await "the variable picker opens" window_of_type UTILITY
picker=$(window_of_type UTILITY)
await "the window manager frames the picker" eval "xprop -id $picker _NET_FRAME_EXTENTS | grep -q ="
framed_on_screen "$picker" || fail "the picker lies wholly on the screen: $(xwininfo -id "$picker" | grep -E 'Absolute|Height')"
xdotool click 1 # in the Pad, which closes the picker
await "the picker closes" eval '! window_of_type UTILITY'

xdotool key ctrl+End type $'print(6*7)\n1/0\nprint(7*8)\n'
await "the statement after an error runs" trace_shows 56
copied UTF8_STRING | grep -qx 42 || fail "Trace shows 42"
copied UTF8_STRING | grep -q '^ZeroDivisionError' || fail "Trace shows the traceback"
copied text/rtf | grep -qF '\red255\green0\blue0' || fail "the traceback is red"

children=$(pgrep -P $workbench) || fail "a bridge is running"
xdotool key alt+F4
await "the changed Pad is offered for saving" eval '! has_focus " ~ Tavrik"'
await "the question has the focus" has_focus .
xdotool key alt+n
await "the program ends" eval "! kill -0 $workbench"
wait $workbench || fail "the exit status is 0, not $?"

for child in $children; do
  await "bridge $child ends with the workbench" eval "! ps -o stat= -p $child | grep -qv Z"
done
[ -z "$(ls -A "$sandbox/tmp")" ] || fail "no socket or temporary file is left: $(ls -A "$sandbox/tmp")"
! compgen -G "/dev/shm/*-$workbench" || fail "no shared memory is left"
echo "The session went as it should."
