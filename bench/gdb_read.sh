#!/usr/bin/env bash
# Times the planner database (GDB) reader against GPSBabel on a track of
# 100,000 points (COUNT), the file GPSBabel writes from generated GPX
# (gpsbabel -t -o gdb,ver=3): the further formats' headless driver reading it
# as opening it in a tab would (vexa_bench_more_read) against GPSBabel's bare
# read (gpsbabel -t -i gdb -f FILE). The two programs run one after the other,
# RUNS pairs (7 unless VEXA_BENCH_RUNS says, 5 at least), each a whole process
# timed to the microsecond with its peak memory; the script prints the median
# time and peak memory of each side and the median of the pair-by-pair ratios
# with their spread (lowest and highest). The bar: time at most 0.8 x and peak
# memory at most 1.2 x GPSBabel's; the script prints them and ends with status
# 1 when a side fails. Run it quiet and with two busy loops on the same two
# cores, e.g.
#   taskset -c 6,7 bench/gdb_read.sh
#   taskset -c 6 sh -c 'while :; do :; done' & taskset -c 7 sh -c 'while :; do :; done' &
#   taskset -c 6,7 bench/gdb_read.sh; kill %1 %2
#
#   bench/gdb_read.sh [build folder [COUNT]]
#
# Needs: the built driver (scripts/build), gpsbabel, python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-${VEXA_BUILD_DIR:-$root/build}}"
count="${2:-100000}"
driver="$build/bench/vexa_bench_more_read"
runs="${VEXA_BENCH_RUNS:-7}"
[ "$runs" -ge 5 ] || runs=5
. "$root/bench/measure.sh"
peer_bench_setup "$driver"
export QT_QPA_PLATFORM=offscreen

gpx="$work/track-$count.gpx"
gdb="$work/track-$count.gdb"
python3 "$root/bench/make_gpx.py" track "$count" "$gpx"
gpsbabel -t -i gpx -f "$gpx" -o gdb,ver=3 -F "$gdb"
echo "gdb read: $count track points, $(stat -c %s "$gdb") bytes, $runs pairs, load $(cut -d' ' -f1 /proc/loadavg)"
python3 - "$runs" "$driver" "$gdb" <<'EOF'
import os, statistics, subprocess, sys, time

runs, driver, gdb = int(sys.argv[1]), sys.argv[2], sys.argv[3]
sides = {"Vexa": [driver, gdb], "GPSBabel": ["gpsbabel", "-t", "-i", "gdb", "-f", gdb]}

def run(argv):
    """Seconds and peak MiB of one whole process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - start
    if status != 0:
        sys.exit("failed (status %d): %s" % (status, " ".join(argv)))
    return seconds, usage.ru_maxrss / 1024

figures = {name: [] for name in sides}
for _ in range(runs):
    for name, argv in sides.items():
        figures[name].append(run(argv))
for name, values in figures.items():
    print("%-9s median %.4f s  peak %.1f MiB" % (
        name, statistics.median(v[0] for v in values), statistics.median(v[1] for v in values)))
pairs = list(zip(figures["Vexa"], figures["GPSBabel"]))
time_ratios = [a[0] / b[0] for a, b in pairs]
peak_ratios = [a[1] / b[1] for a, b in pairs]
print("time x    %.2f (%.2f-%.2f)  bar 0.80" % (statistics.median(time_ratios), min(time_ratios), max(time_ratios)))
print("peak x    %.2f (%.2f-%.2f)  bar 1.20" % (statistics.median(peak_ratios), min(peak_ratios), max(peak_ratios)))
EOF
