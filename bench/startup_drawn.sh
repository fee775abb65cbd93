#!/usr/bin/env bash
# Times a start to a drawn window, by one screen rule for the route planner
# and for QMapShack: from the process start until the window's map area last
# changed before it stayed the same for two seconds, once the start's
# placeholders had gone (a splash window, a message box, the bare screen, and
# the route planner's loading cover until its stage "tab N cover gone"): a
# placeholder that stands still is not the drawn window. Twice: with no
# file (the empty "New File" document) and with a GPX track of 5,000 points
# on the command line; the two programs in turn (bench/pairs.sh: 5 runs
# each unless RUNS or VEXA_BENCH_RUNS says more), under a virtual X server,
# each in a warm private home (one start first). Prints each program's
# median and the median of the run-by-run ratios with their spread; a start
# that does not reach its drawn window within VEXA_BENCH_WAIT seconds (60)
# ends the script with an error and no ratio.
#
# Both programs draw the same map: web-mercator tiles of a local tile server
# on the loopback (bench/tile_server.py), the route planner's as its
# OpenStreetMap tile address (handed out by the stand-in data server; its
# map provider and routing never answer), QMapShack's as the active TMS map
# of its view. With the track, both show it whole, centred on it, at about
# the same scale (the route planner fits its view to the track itself;
# QMapShack's view is placed on the track's middle at 70 m a pixel, its zoom
# level nearest Leaflet's zoom 11); with no file, the route planner shows its
# world start view and QMapShack the track's region. Windows of the screen's
# size.
# VEXA_BENCH_DRAWN=stage stops the route planner's clock at its own stage
# "tab N cover gone" instead (its page may still change after that).
# VEXA_BENCH_SHOTS=FOLDER keeps each timed run's drawn screen there as a PNG
# picture (vexa-track-1.png, qmapshack-none-1.png, ...), to see what was
# timed.
#
#   taskset -c 6,7 bench/startup_drawn.sh [path/to/vexa] [runs]
#
# Run it pinned (both programs on the same cores). Bars by this rule: no file
# <= 2.0 x QMapShack, the 5,000-point track <= 1.2 x. The load average is
# printed before and after the runs.
#
# Each dialog box is answered once, at once (Return), as by a user who reads
# them later; the time counts to the drawn window behind them. Windows that
# are no boxes (the reading's progress window) get no keys.
#
# Needs: a built vexa (scripts/build), QMapShack, python3, Xvfb, xdotool,
# xprop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexa="${1:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
[ -z "${2:-}" ] || export VEXA_BENCH_RUNS="$2"
wait_s="${VEXA_BENCH_WAIT:-60}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
. "$root/bench/xvfb.sh"
. "$root/bench/qmapshack.sh"
. "$root/bench/pairs.sh"
cleanup() {
  stop_stand_in
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
start_local_map
answer_boxes_start
python3 "$root/bench/make_gpx.py" track 5000 "$work/Track.gpx"

# Each program's map area on this screen, as X,Y,W,H (measured on
# screenshots of its window).
vexa_map=662,126,618,896
qmapshack_map=286,114,641,906
shots="${VEXA_BENCH_SHOTS:-}"
[ -z "$shots" ] || mkdir -p "$shots"
# shot NAME: the timer's picture for a timed run (none without
# VEXA_BENCH_SHOTS).
shot() {
  [ -z "$shots" ] || echo "$shots/$1.png"
}
# vexa_drawn NAME [FILE]: seconds from the start to the drawn window.
vexa_drawn() {
  local name="$1"
  shift
  if [ "${VEXA_BENCH_DRAWN:-screen}" = stage ]; then
    python3 -c "$launch_timer" stage " tab [0-9]+ cover gone" "$wait_s" -- "$vexa" "$@"
  else
    python3 -c "$launch_timer" area "$vexa_map" "$screen" "$wait_s" "$(shot "vexa-$name")" " tab [0-9]+ cover gone" \
      -- "$vexa" "$@"
  fi
}
# qmapshack_drawn NAME [FILE]: seconds from the start to the drawn window.
qmapshack_drawn() {
  local name="$1"
  shift
  qmapshack_settings
  "${qmapshack_home[@]}" python3 -c "$launch_timer" area "$qmapshack_map" "$screen" "$wait_s" \
    "$(shot "qmapshack-$name")" -- qmapshack "$@"
}
command -v qmapshack >/dev/null || { echo "qmapshack is not installed" >&2; exit 1; }
mkdir -p "$work/qhome"
# The warming starts, with the track: each program's tiles of it are drawn
# once (QMapShack keeps them in its tile cache, as it does for its users).
vexa_drawn warm "$work/Track.gpx" >/dev/null
qmapshack_drawn warm "$work/Track.gpx" >/dev/null

# The two sides of a case ($files, $name); each timed start counts on, so
# that its picture has a name of its own.
next_name() {
  started=$(($(cat "$work/started" 2>/dev/null || echo 0) + 1))
  echo "$started" >"$work/started"
  echo "$name-$started"
}
vexa_side() { vexa_drawn "$(next_name)" "${files[@]}"; }
qmapshack_side() { qmapshack_drawn "$(next_name)" "${files[@]}"; }

bench_load before
pair_table header case Vexa QMapShack -- s
for case in "no file" "track 5000"; do
  files=()
  name=none
  [ "$case" = "no file" ] || { files=("$work/Track.gpx"); name=track; }
  pairs "$case" vexa_side qmapshack_side
  pair_table row "$case" Vexa QMapShack -- s
done
bench_load after
