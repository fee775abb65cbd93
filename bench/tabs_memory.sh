#!/usr/bin/env bash
# The memory of the route planner with ten files open, each in a tab of its
# own, beside QMapShack with the same ten files, in one run on the same
# cores, under one virtual X server.
#
# The files are ten GPX tracks of about 2,000 points (bench/make_gpx.py, each
# a different log). The route planner is a user past the first run, against
# the stand-in data server whose map tiles and map provider never answer; its
# home is warmed by one start first. It starts with the first file and is
# handed the other nine by second starts, as a user who opens them from the
# file manager; it counts as ready once each of the ten tabs reported its map
# loaded (its stage log). QMapShack starts with the ten files on its command
# line in a private home and counts as ready once the screen stayed the same
# for two seconds. Then, for both, the memory of the process and all its
# descendants (the browser engine's helper processes for the route planner)
# is read once it has settled (the summed resident memory changed less than
# 1 % over two seconds, at most 30 s): proportional set size (PSS, shared
# pages divided among the processes that share them) and resident set size
# (RSS, summed as each process counts it), with the number of processes and
# the load at that moment.
#
#   taskset -c 2-7 bench/tabs_memory.sh [runs] [path/to/vexa ...]
#
# Several route planners (a build before a change and one after, say) are
# measured in turn in the same run, after QMapShack. Bar: ten tabs <= 1.5 x
# QMapShack's memory.
#
# VEXA_BENCH_DETAIL=1 also prints each process of the route planner's tree
# (its kind, PSS, RSS and private dirty memory) once it has settled.
#
# Needs: a built vexa (scripts/build), python3, Xvfb, xdotool, xprop; the
# comparison needs qmapshack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs="${1:-1}"
shift || true
vexas=("$@")
[ ${#vexas[@]} -gt 0 ] || vexas=("${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa")
for v in "${vexas[@]}"; do
  [ -x "$v" ] || { echo "no vexa at $v (run scripts/build)" >&2; exit 1; }
done
wait_s="${VEXA_BENCH_WAIT:-180}"
files=10

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
. "$root/bench/xvfb.sh"
peer_pid=""
stop_peer() {
  [ -n "$peer_pid" ] || return 0
  kill "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" 2>/dev/null || true
  peer_pid=""
}
trap 'stop_vexa; stop_peer; stop_stand_in; stop_xvfb; rm -rf "$work"' EXIT

start_xvfb
start_unreachable_map
answer_boxes_start
mkdir -p "$work/files"
for i in $(seq 1 "$files"); do
  python3 "$root/bench/make_gpx.py" track $((2000 + i)) "$work/files/Track$i.gpx"
done

# descendants PID: the process and all its descendants, one a line.
descendants() {
  local child
  echo "$1"
  for child in $(pgrep -P "$1"); do descendants "$child"; done
}

# tree_memory PID: "PSS-MiB RSS-MiB processes" of the process and all its
# descendants (a process that ended meanwhile counts nothing).
tree_memory() {
  descendants "$1" | python3 -c '
import sys
total = {"Pss": 0, "Rss": 0}
count = 0
for pid in sys.stdin.read().split():
    try:
        lines = open("/proc/%s/smaps_rollup" % pid).read().splitlines()
    except OSError:
        continue
    count += 1
    for line in lines:
        key, _, value = line.partition(":")
        if key in total:
            total[key] += int(value.split()[0])
print("%.0f %.0f %d" % (total["Pss"] / 1024, total["Rss"] / 1024, count))'
}

# settled_memory PID: tree_memory once the summed RSS changed less than 1 %
# over two seconds (at most 30 s).
settled_memory() {
  local before now
  before=$(tree_memory "$1")
  for _ in $(seq 1 15); do
    sleep 2
    now=$(tree_memory "$1")
    python3 -c 'import sys; a, b = float(sys.argv[1]), float(sys.argv[2])
sys.exit(0 if abs(a - b) <= 0.01 * max(a, b) else 1)' "$(echo "$before" | cut -d' ' -f2)" \
      "$(echo "$now" | cut -d' ' -f2)" && break
    before="$now"
  done
  echo "$now"
}

# tree_detail PID: each process of the tree, one a line: kind, PSS, RSS and
# private dirty memory.
tree_detail() {
  descendants "$1" | python3 -c '
import sys
for pid in sys.stdin.read().split():
    try:
        lines = open("/proc/%s/smaps_rollup" % pid).read().splitlines()
        argv = open("/proc/%s/cmdline" % pid, "rb").read().split(b"\0")
    except OSError:
        continue
    values = {}
    for line in lines:
        key, _, value = line.partition(":")
        if key in ("Pss", "Rss", "Private_Dirty"):
            values[key] = int(value.split()[0]) / 1024
    kind = "main"
    for arg in argv:
        if arg.startswith(b"--type="):
            kind = arg[7:].decode()
        if arg.startswith(b"--utility-sub-type="):
            kind += " " + arg[19:].decode().rsplit(".", 1)[-1]
    print("  %-8s %-28s PSS %6.0f  RSS %6.0f  private dirty %6.0f" % (pid, kind, values.get("Pss", 0), values.get("Rss", 0), values.get("Private_Dirty", 0)))'
}

load1() { cut -d' ' -f1 /proc/loadavg; }

# row NAME READY-SECONDS MEMORY: one line of the table.
row() {
  local mem=($3)
  printf '%-22s | %7s | %9s | %7s %7s | %5s\n' "$1" "$2" "${mem[2]}" "${mem[0]}" "${mem[1]}" "$(load1)"
}

# vexa_run VEXA LABEL: the route planner with the ten files; prints its row.
vexa_run() {
  local vexa="$1" log="$work/vexa.log" start i tabs=0
  rm -f "$mark"
  start=$(date +%s.%N)
  VEXA_STAGE_LOG=1 "$vexa" "$work/files/Track1.gpx" >/dev/null 2>"$log" &
  vexa_pid=$!
  for _ in $(seq 1 600); do [ -s "$mark" ] && break; sleep 0.1; done
  [ -s "$mark" ] || { echo "the route planner did not start" >&2; exit 1; }
  for i in $(seq 2 "$files"); do
    "$vexa" "$work/files/Track$i.gpx" >/dev/null 2>&1
  done
  for _ in $(seq 1 $((wait_s * 10))); do
    tabs=$({ grep -o "^vexa-stage [0-9]* tab [0-9]* mapLoaded" "$log" || true; } | awk '{print $4}' | sort -u | wc -l)
    [ "$tabs" -ge "$files" ] && break
    kill -0 "$vexa_pid" 2>/dev/null || break
    sleep 0.1
  done
  local ready
  ready=$(python3 -c 'import sys, time; print("%.1f" % (time.time() - float(sys.argv[1])))' "$start")
  [ "$tabs" -ge "$files" ] || ready="only $tabs"
  row "$2" "$ready" "$(settled_memory "$vexa_pid")"
  [ -z "${VEXA_BENCH_DETAIL:-}" ] || tree_detail "$vexa_pid"
  stop_vexa
}

qhome="$work/qhome"
# qmapshack_run: QMapShack with the ten files; prints its row.
qmapshack_run() {
  local start ready
  rm -rf "$qhome"
  mkdir -p "$qhome/.config"
  start=$(date +%s.%N)
  HOME="$qhome" XDG_CONFIG_HOME="$qhome/.config" XDG_DATA_HOME="$qhome/.local/share" \
    XDG_CACHE_HOME="$qhome/.cache" qmapshack "$work"/files/Track*.gpx >/dev/null 2>"$work/qmapshack.log" &
  peer_pid=$!
  # Ready: the screen stayed the same for two seconds.
  ready=$(python3 - "$screen" "$wait_s" "$start" <<'PY'
import sys, time, zlib
path, wait, start = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
def crc():
    try:
        with open(path, "rb") as f:
            return zlib.crc32(f.read())
    except OSError:
        return None
last, changed = crc(), None
while time.time() - start < wait:
    now = crc()
    if now != last:
        last, changed = now, time.time()
    elif changed is not None and time.time() - changed >= 2.0:
        break
    time.sleep(0.05)
print("-" if changed is None else "%.1f" % (changed - start))
PY
)
  row "QMapShack" "$ready" "$(settled_memory "$peer_pid")"
  kill -0 "$peer_pid" 2>/dev/null || {
    echo "QMapShack ended early:" >&2
    tail -n 5 "$work/qmapshack.log" "$work/xvfb.log" >&2
  }
  stop_peer
}

# The warming start of each route planner: it sets up the data folder.
for v in "${vexas[@]}"; do
  rm -f "$mark"
  "$v" >/dev/null 2>&1 &
  vexa_pid=$!
  for _ in $(seq 1 600); do [ -f "$data/Vexa_1.html" ] && break; sleep 0.1; done
  sleep 2
  stop_vexa
done

peer=""
command -v qmapshack >/dev/null && peer=qmapshack
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(taskset -pc $$ | sed 's/.*: //'); $files files"
for k in "${!vexas[@]}"; do echo "Vexa $((k + 1)): ${vexas[$k]}"; done
printf '%-22s | %7s | %9s | %7s %7s | %5s\n' program "ready s" processes "PSS MiB" "RSS MiB" load
for _ in $(seq 1 "$runs"); do
  if [ -n "$peer" ]; then qmapshack_run; else echo "QMapShack is not installed"; fi
  for k in "${!vexas[@]}"; do vexa_run "${vexas[$k]}" "Vexa $((k + 1))"; done
done
