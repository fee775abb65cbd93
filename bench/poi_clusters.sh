#!/usr/bin/env bash
# Times a start of the route planner to its map with a POI file of 20,000
# points (bench/make_ov2.py: spread over the whole world) shown on every map,
# with the map clustering the POIs and without (every POI a marker of its
# own, as before clustering was honoured), beside the POI display's
# benchmark (bench/poi_display.sh), which times putting the file on the maps.
# The start opens the empty "New File" document at the world view. Runs
# offscreen in a private home against the stand-in data server, whose map
# tiles never answer; the file is put on the maps by the program's own POI
# reader (the driver of bench/poi_display.sh) into the data folder that a
# first, untimed start made. Per run: milliseconds from the start until the
# page drew the POIs ("pois drawn") and painted them (its next frame, "pois
# painted"), and the memory of the program with its browser processes
# (resident, summed) once the POIs are painted, and the highest peak of one
# browser process (the map tab's renderer).
# The clusters are drawn as boxes (Main/ShowClusters 1) at the default
# density.
#
#   bench/poi_clusters.sh [path/to/vexa] [runs]
#
# Needs: a built vexa and vexa_bench_poi_display (scripts/build), python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${VEXA_BUILD_DIR:-$root/build}"
vexa="${1:-$build/src/mainwindow/vexa}"
runs="${2:-3}"
driver="$build/bench/vexa_bench_poi_display"
wait_s="${VEXA_BENCH_WAIT:-120}"
for f in "$vexa" "$driver"; do
  [ -x "$f" ] || { echo "no $f (run scripts/build)" >&2; exit 1; }
done

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
cleanup() {
  stop_vexa
  stop_stand_in
  rm -rf "$work"
}
trap cleanup EXIT

start_unreachable_map
export QT_QPA_PLATFORM=offscreen

# The first start sets up the data folder; it is not timed.
"$vexa" >/dev/null 2>&1 &
vexa_pid=$!
for _ in $(seq 1 600); do [ -f "$data/Vexa_1.html" ] && break; sleep 0.1; done
sleep 2
stop_vexa

python3 "$root/bench/make_ov2.py" 20000 "$work/Pois20000.ov2"
"$driver" "$work/Pois20000.ov2" "$data" >/dev/null

# memory PID: "resident-MiB peak-MiB" of the process and all its descendants:
# their resident memory summed, and the highest peak of a descendant (the
# renderers are forks of the browser's zygote and carry its command line).
memory() {
  python3 - "$1" <<'PY'
import os, sys
root = int(sys.argv[1])
children = {}
for entry in os.listdir("/proc"):
    if not entry.isdigit():
        continue
    try:
        with open("/proc/%s/stat" % entry) as f:
            parent = int(f.read().rsplit(")", 1)[1].split()[1])
    except OSError:
        continue
    children.setdefault(parent, []).append(int(entry))
rss = peak = 0
todo = [root]
while todo:
    pid = todo.pop()
    todo.extend(children.get(pid, []))
    try:
        status = dict(l.split(":", 1) for l in open("/proc/%d/status" % pid) if ":" in l)
    except OSError:
        continue
    rss += int(status.get("VmRSS", "0 kB").split()[0])
    if pid != root:
        peak = max(peak, int(status.get("VmHWM", "0 kB").split()[0]))
print("%.0f %.0f" % (rss / 1024, peak / 1024))
PY
}

# run CLUSTERS: one start with Main/UseClusters as given; prints its row.
run() {
  "$root/scripts/write-settings" "$home/.config/Vexa/registry" Device/Selected=1 Google/UseGMaps=0 \
    Main/OptionsDone=1 Options/LargeFile=1 Main/UseClusters="$1" Main/ShowClusters=1
  local log="${VEXA_BENCH_LOGS:-$work}/run-$1.log"
  local start
  start=$(date +%s%3N)
  VEXA_STAGE_LOG=1 "$vexa" >/dev/null 2>"$log" &
  vexa_pid=$!
  for _ in $(seq 1 $((wait_s * 10))); do
    grep -q "pois painted" "$log" && break
    kill -0 "$vexa_pid" 2>/dev/null || break
    sleep 0.1
  done
  # A frame that never comes (an idle offscreen page) is waited for briefly.
  if grep -q "pois drawn" "$log" && ! grep -q "pois painted" "$log"; then sleep 2; fi
  sleep 1
  local mem
  mem=$(memory "$vexa_pid")
  stop_vexa
  python3 - "$log" "$start" "$1" "$mem" <<'PY'
import sys
log, start, clusters, mem = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4].split()
found = {}
for line in open(log, errors="replace"):
    if line.startswith("vexa-stage "):
        _, when, what = line.rstrip("\n").split(" ", 2)
        for stage in ("pois drawn", "pois painted"):
            if what == "page " + stage and stage not in found:
                found[stage] = int(when) - start
print("%-8s | %10s %12s | %9s %14s" % ("on" if clusters == "1" else "off",
      found.get("pois drawn", "-"), found.get("pois painted", "-"), mem[0], mem[1]))
PY
}

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s | %10s %12s | %9s %14s\n' clusters "drawn ms" "painted ms" "MiB" "browser peak"
for _ in $(seq 1 "$runs"); do
  run 1
  run 0
done
