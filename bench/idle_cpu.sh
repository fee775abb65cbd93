#!/usr/bin/env bash
# Measures the processor time the route planner takes while nothing happens:
# one map tab open (the empty "New File" document of a user past the first
# run), under a virtual X server, with map tiles and the map provider that
# never answer. Once the loading cover has gone and 10 s have passed, the
# processor time of the program and of every process it started (the browser
# engine's) is taken over 30 s, as a percentage of one core. When QMapShack
# is installed, it is measured the same way, 10 s after its start.
#
#   bench/idle_cpu.sh [path/to/vexa] [seconds]
#
# Bar: at most 2 % of one core.
#
# Needs: a built vexa (scripts/build), python3, Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
vexa="${1:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
seconds="${2:-30}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
. "$root/bench/xvfb.sh"
cleanup() {
  stop_vexa
  stop_stand_in
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb
start_unreachable_map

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
print("%.1f %% (%s)" % (share(total), ", ".join("%s %.1f" % (n, share(t)) for n, t in sorted(by_name.items()))))
'

"$vexa" >/dev/null 2>"$work/vexa.log" &
vexa_pid=$!
# The cover gone, or (a build without that stage) the page's hand-over done.
settled=" tab [0-9]* cover gone\| page completed"
for _ in $(seq 1 600); do grep -q "$settled" "$work/vexa.log" && break; sleep 0.1; done
grep -q "$settled" "$work/vexa.log" || { echo "the map tab did not open" >&2; exit 1; }
sleep 10
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Vexa, ${seconds} s idle with one map tab: $(python3 -c "$tree_cpu" "$vexa_pid" "$seconds")"
stop_vexa

if command -v qmapshack >/dev/null; then
  mkdir -p "$work/qhome"
  HOME="$work/qhome" XDG_CONFIG_HOME="$work/qhome/.config" XDG_DATA_HOME="$work/qhome/.local/share" \
    XDG_CACHE_HOME="$work/qhome/.cache" qmapshack >/dev/null 2>&1 &
  vexa_pid=$!
  sleep 10
  echo "QMapShack, ${seconds} s idle: $(python3 -c "$tree_cpu" "$vexa_pid" "$seconds")"
  stop_vexa
fi
