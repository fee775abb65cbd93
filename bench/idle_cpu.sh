#!/usr/bin/env bash
# Measures the processor time the route planner and QMapShack take while
# nothing happens, both showing the same map: the tiles of a local tile
# server (bench/tile_server.py; the route planner's OpenStreetMap tile
# address, QMapShack's active TMS map, as bench/startup_drawn.sh sets them
# up) with the same GPX track of 5,000 points on the command line, each
# program's view on the track, under a virtual X server. Once the route
# planner's loading cover has gone (QMapShack: once its window is shown)
# and 10 s have passed, the processor time of the program and of every
# process it started (the browser engine's) is taken over SECONDS (30), as a
# percentage of one core. The programs run in turn (bench/pairs.sh: 5 runs
# each unless VEXA_BENCH_RUNS says more); the table gives each one's median
# and the median of the run-by-run ratios with their spread, then each run's
# share by process. A program that does not come up ends the script with an
# error and no ratio.
#
#   taskset -c 6,7 bench/idle_cpu.sh [path/to/vexa] [seconds]
#
# Bar: at most 2 % of one core.
#
# Needs: a built vexa (scripts/build), QMapShack, python3, Xvfb, xdotool,
# xprop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexa="${1:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
seconds="${2:-30}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
. "$root/bench/xvfb.sh"
. "$root/bench/qmapshack.sh"
. "$root/bench/pairs.sh"
cleanup() {
  stop_vexa
  stop_stand_in
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

command -v qmapshack >/dev/null || { echo "qmapshack is not installed" >&2; exit 1; }
start_xvfb
start_local_map
answer_boxes_start
python3 "$root/bench/make_gpx.py" track 5000 "$work/Track.gpx"

# The processor time of a process and all its descendants over the seconds
# given, in percent of one core, with the share of each program name.
tree_cpu='
import os, sys, time
root, seconds = int(sys.argv[1]), float(sys.argv[2])
tick = os.sysconf("SC_CLK_TCK")
def stat(pid):
    with open("/proc/%d/stat" % pid) as f:
        text = f.read()
    name = text[text.index("(") + 1:text.rindex(")")]
    fields = text[text.rindex(")") + 2:].split()
    return name, int(fields[1]), int(fields[11]) + int(fields[12])
def tree():
    parents, times = {}, {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                name, ppid, used = stat(int(entry))
            except (OSError, ValueError):
                continue
            parents[int(entry)] = ppid
            times[int(entry)] = (name, used)
    keep, changed = {root}, True
    while changed:
        changed = False
        for pid, ppid in parents.items():
            if ppid in keep and pid not in keep:
                keep.add(pid)
                changed = True
    return {pid: times[pid] for pid in keep if pid in times}
before = tree()
time.sleep(seconds)
after = tree()
by_name = {}
for pid, (name, used) in after.items():
    by_name[name] = by_name.get(name, 0) + used - before.get(pid, (name, 0))[1]
total = sum(by_name.values())
share = lambda t: 100.0 * t / tick / seconds
print("%.2f %% (%s)" % (share(total), ", ".join("%s %.2f" % (n, share(t)) for n, t in sorted(by_name.items()))))
'

# The total of tree_cpu's line, its shares going to $work/shares.
idle_share() {
  local line
  line=$(python3 -c "$tree_cpu" "$vexa_pid" "$seconds")
  echo "$1: $line" >>"$work/shares"
  echo "${line%% %*}"
}
vexa_side() {
  "$vexa" "$work/Track.gpx" >/dev/null 2>"$work/vexa.log" &
  vexa_pid=$!
  # The cover gone, or (a build without that stage) the page's hand-over
  # done.
  local settled=" tab [0-9]* cover gone\| page completed"
  for _ in $(seq 1 600); do grep -q "$settled" "$work/vexa.log" && break; sleep 0.1; done
  grep -q "$settled" "$work/vexa.log" || { echo "the map tab did not open" >&2; stop_vexa; return 1; }
  sleep 10
  idle_share Vexa
  stop_vexa
}
qmapshack_side() {
  qmapshack_settings
  "${qmapshack_home[@]}" qmapshack "$work/Track.gpx" >/dev/null 2>"$work/qmapshack.log" &
  vexa_pid=$!
  for _ in $(seq 1 600); do
    [ -n "$(xdotool search --onlyvisible --pid "$vexa_pid" 2>/dev/null)" ] && break
    kill -0 "$vexa_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$(xdotool search --onlyvisible --pid "$vexa_pid" 2>/dev/null)" ] ||
    { echo "QMapShack showed no window" >&2; cat "$work/qmapshack.log" >&2; stop_vexa; return 1; }
  sleep 10
  idle_share QMapShack
  stop_vexa
}

mkdir -p "$work/qhome"
bench_load before
pair_table header "idle ${seconds} s" Vexa QMapShack -- "%"
pairs "idle cpu" vexa_side qmapshack_side
pair_table row "track 5000" Vexa QMapShack -- "%"
bench_load after
cat "$work/shares"
