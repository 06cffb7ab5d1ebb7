#!/usr/bin/env bash
# first_answer.sh PROGRAM PYTHON RUNS
# Starts the program on a virtual screen with a fresh home, pastes a first statement into Pad 0 as soon as the Pad has
# the focus, and times the launch to the statement's answer; the same Python, started bare, times the imports of the
# same libraries for reference. Prints one line per statement: "ours reference what", in milliseconds, each the
# median of RUNS, the runs of both sides taking turns.
set -euo pipefail

program=$1 python=$2 runs=$3
sandbox=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait; rm -rf "$sandbox"' EXIT
export QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WAYLAND_DISPLAY MPLBACKEND

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# A pause that starts no process, which would take the processor from what is timed: a read from a pipe that nobody
# writes.
mkfifo "$sandbox/silent"
exec {silent}<>"$sandbox/silent"
pause() { read -rt "$1" -u "$silent" || true; }

# await WHAT INTERVAL COMMAND...
await() {
  local deadline=$((SECONDS + 60))
  until "${@:3}" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "$1"
    pause "$2"
  done
}

milliseconds() { echo $(($(date +%s%N) / 1000000)); }
has_focus() { xdotool getactivewindow getwindowname | grep -q "$1"; }
median() { tr ' ' '\n' | sort -n | awk '{ figure[NR] = $1 } END { print figure[int((NR + 1) / 2)] }'; }

Xvfb -displayfd 3 -screen 0 1366x768x24 3>"$sandbox/display" >/dev/null 2>&1 &
await "the virtual screen starts" 0.01 test -s "$sandbox/display"
export DISPLAY=:$(cat "$sandbox/display")
openbox --startup "touch $sandbox/managed" >/dev/null 2>&1 &
await "the window manager starts" 0.01 test -e "$sandbox/managed"

# Matplotlib makes its font list once for a new home; both sides find it made.
export MPLCONFIGDIR=$sandbox/matplotlib
"$python" -c 'import matplotlib.pyplot' 2>/dev/null

# Each side leaves its time in `figure`, and runs in this shell, whose end ends what it started.

# reference SCRIPT: the time of a bare Python that runs the script
reference() {
  local begun
  begun=$(milliseconds)
  "$python" -c "$1" >/dev/null
  figure=$(($(milliseconds) - begun))
}

# ours STATEMENT: from the launch to the answer of the statement pasted into Pad 0 of a first start. Typed, each key
# would ask Python for the names that complete it, which a user typing at a human pace leaves unnoticed.
ours() {
  local home begun answered workbench
  home=$(mktemp -d "$sandbox/home.XXXX")
  mkdir -m 700 "$home/tmp"
  answered="$home/Documents/Tavrik 3.0/answered" # Python starts in the data root
  printf '%s' "$1;open('answered','w').close()" | xclip -selection clipboard 2>/dev/null
  begun=$(milliseconds)
  HOME=$home XDG_RUNTIME_DIR=$home TMPDIR=$home/tmp "$program" >/dev/null 2>&1 &
  workbench=$!
  await "the frame opens with Pad 0 active" 0.02 has_focus '^Pad 0 ('
  xdotool key ctrl+End ctrl+v Return
  await "the statement answers" 0.002 test -e "$answered"
  figure=$(($(milliseconds) - begun))

  xdotool key alt+F4
  await "the changed Pad is offered for saving" 0.05 eval '! has_focus " ~ Tavrik"'
  xdotool key alt+n
  await "the program ends" 0.05 eval "! kill -0 $workbench"
  wait $workbench || fail "the exit status is 0, not $?"
}

# measure WHAT STATEMENT REFERENCE-SCRIPT
measure() {
  local ours_figures="" reference_figures=""
  for _ in $(seq "$runs"); do
    reference "$3"
    reference_figures+=" $figure"
    ours "$2"
    ours_figures+=" $figure"
  done
  echo "$(median <<<"${ours_figures# }") $(median <<<"${reference_figures# }") $1"
}

measure "numpy, pandas, pyplot" \
  "print(pd.DataFrame({'x': np.arange(3)}).shape, plt.plot is not None)" \
  "import numpy, pandas, matplotlib.pyplot"
measure "numpy, pandas, pyplot, figure" \
  "plt.plot(np.arange(3), pd.Series([1, 3, 2]));plt.show()" \
  "import io, numpy, pandas, matplotlib.pyplot as plt; plt.plot([1, 3, 2]); plt.savefig(io.BytesIO())"
