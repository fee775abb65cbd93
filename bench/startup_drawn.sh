#!/usr/bin/env bash
# Times a start of the route planner to a drawn window: from the process
# start until the map page has painted its document and the program has taken
# the loading cover away ("tab N cover gone" in its stage log). Twice: with
# no file (the empty "New File" document) and with a GPX track of 5,000
# points on the command line; 5 runs each, under a virtual X server, in a
# warm private home (one start first) of a user past the first run, against
# the stand-in data server whose map tiles and map provider never answer.
#
# When QMapShack is installed it is started the same way with the same file
# (and with none), in a private home of its own warmed the same way; as it
# keeps no stage log, it counts as drawn when the screen last changed before
# staying still for two seconds. The table prints the medians and the ratio.
# VEXA_BENCH_DRAWN=screen times the route planner that way too (for a build
# without the stage).
#
#   bench/startup_drawn.sh [path/to/vexa] [runs]
#
# Bars on a quiet machine: no file <= 2.0 s, the 5,000-point track <= 2.5 s;
# against QMapShack at most 1.5 x (no file) and 1.0 x (the track).
#
# Each dialog box is answered once, at once (Return), as by a user who reads
# them later; the time counts to the drawn window behind them. Windows that
# are no boxes (the reading's progress window) get no keys.
#
# Needs: a built vexa (scripts/build), python3, Xvfb, xdotool, xprop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexa="${1:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
runs="${2:-5}"
wait_s="${VEXA_BENCH_WAIT:-60}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
. "$root/bench/xvfb.sh"
cleanup() {
  stop_stand_in
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
start_unreachable_map
answer_boxes_start
python3 "$root/bench/make_gpx.py" track 5000 "$work/Track.gpx"

# vexa_drawn [FILE]: seconds from the start to the cover gone.
vexa_drawn() {
  if [ "${VEXA_BENCH_DRAWN:-stage}" = screen ]; then
    python3 -c "$launch_timer" screen "$screen" "$wait_s" -- "$vexa" "$@"
  else
    python3 -c "$launch_timer" stage " tab [0-9]+ cover gone" "$wait_s" -- "$vexa" "$@"
  fi
}
# qmapshack_drawn [FILE]: seconds from the start to a still screen.
qmapshack_drawn() {
  HOME="$work/qhome" XDG_CONFIG_HOME="$work/qhome/.config" XDG_DATA_HOME="$work/qhome/.local/share" \
    XDG_CACHE_HOME="$work/qhome/.cache" python3 -c "$launch_timer" screen "$screen" "$wait_s" -- qmapshack "$@"
}
# median VALUES...: the median of the numbers, "-" when one is missing.
median() {
  python3 -c 'import sys; v = sys.argv[1:]
print("-" if not v or "-" in v else "%.2f" % sorted(map(float, v))[len(v) // 2])' "$@"
}

peer=""
command -v qmapshack >/dev/null && peer=qmapshack
vexa_drawn >/dev/null # the warming start
if [ -n "$peer" ]; then
  mkdir -p "$work/qhome"
  qmapshack_drawn >/dev/null
fi

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-12s | %-32s %6s | %-32s %6s | %6s\n' case "Vexa runs (s)" median "QMapShack runs (s)" median ratio
for case in "no file" "track 5000"; do
  files=()
  [ "$case" = "no file" ] || files=("$work/Track.gpx")
  ours=() theirs=()
  for _ in $(seq 1 "$runs"); do
    ours+=("$(vexa_drawn "${files[@]}")")
    [ -z "$peer" ] || theirs+=("$(qmapshack_drawn "${files[@]}")")
  done
  ours_median=$(median "${ours[@]}")
  theirs_median="-" ratio="-"
  if [ -n "$peer" ]; then
    theirs_median=$(median "${theirs[@]}")
    ratio=$(python3 -c 'import sys; a, b = sys.argv[1:]
print("-" if "-" in (a, b) or float(b) == 0 else "%.2f" % (float(a) / float(b)))' "$ours_median" "$theirs_median")
  fi
  printf '%-12s | %-32s %6s | %-32s %6s | %6s\n' "$case" "${ours[*]}" "$ours_median" \
    "${theirs[*]:-not installed}" "$theirs_median" "$ratio"
done
