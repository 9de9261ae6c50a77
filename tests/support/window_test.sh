# Shared by the tests that drive the real velmora window on a virtual X display (sourced, not run). The
# test calls own_display first, sets `err` (velmora's standard error), starts the program with `pid` its
# process id, and calls await_window; fail and await read the same variables.

# Runs the calling script again, with the arguments given, on a virtual X display of its own that is
# ready before the program starts (the Xvfb screen from $1 when it is "-s ARGS"); returns only there.
own_display() {
  [[ -n ${VELM_ON_OWN_DISPLAY:-} ]] && return 0
  local screen=()
  if [[ ${1:-} == -s ]]; then
    screen=(-s "$2")
    shift 2
  fi
  VELM_ON_OWN_DISPLAY=1 exec "$(dirname "$0")/../../tools/virtual-display" "${screen[@]}" "$0" "$@"
}

# A settings folder $1 (made afresh) whose file turns the performance log on.
perf_settings() {
  mkdir -p "$1/velmora"
  cat >"$1/velmora/defaults.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>perf</key><true/></dict></plist>
PLIST
}

# Ends the test with a message and velmora's log (the program killed).
fail() {
  echo "FAIL: $1"
  echo "--- velmora's log:"
  cut -c1-300 "$err"
  [[ -n ${pid:-} ]] && kill "$pid" 2>/dev/null
  exit 1
}

# Waits up to $2 seconds until the log holds $1 (an extended regular expression) $3 times (default 1);
# false when the time runs out or the program has ended.
await() {
  local i
  for ((i = 0; i < $2 * 5; i++)); do
    (($(grep -Ec -- "$1" "$err") >= ${3:-1})) && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Waits up to 40 s for the window titled "Velmora" and sets `wid` to it; fails when the program ends
# first or no window shows.
await_window() {
  local i
  wid=
  for i in $(seq 200); do
    wid=$(xdotool search --name '^Velmora$' 2>/dev/null | head -1)
    [[ -n $wid ]] && return 0
    kill -0 "$pid" 2>/dev/null || fail "velmora ended before its window showed"
    sleep 0.2
  done
  fail "no window"
}
