#!/usr/bin/env bash
# Times the planner database (GDB) reader against GPSBabel on a track of
# 100,000 points (COUNT), the file GPSBabel writes from generated GPX
# (gpsbabel -t -o gdb,ver=3): the further formats' headless driver reading it
# as opening it in a tab would (vexa_bench_more_read) against GPSBabel's pure
# read of it (gpsbabel -t -i gdb -f FILE -x nuketypes,waypoints,tracks,routes:
# the filter leaves nothing to list, so GPSBabel only reads; bench/measure.sh
# says what the filter costs). Before the clock runs, both read the file once
# to count its track points (ours as the driver prints them, GPSBabel's
# through its unicsv writer); different numbers end the script with an error.
# The two programs run in turn (bench/pairs.sh: 7 runs unless
# VEXA_BENCH_RUNS says, 5 at least), each run a whole process timed to the
# millisecond with its peak memory; the script prints the median time and
# peak memory of each side and the median of the run-by-run ratios with
# their spread (lowest-highest). The bar: time at most 0.8 x and peak memory
# at most 1.2 x GPSBabel's; the script holds the ratios against it and ends
# with status 1 when one is missed, or without a ratio when a side fails.
# Run it quiet and with two busy loops on the same two cores, e.g.
#   taskset -c 6,7 bench/gdb_read.sh
#   bench/loaded.sh taskset -c 6,7 bench/gdb_read.sh
#
#   bench/gdb_read.sh [build folder [COUNT]]
#
# Needs: the built driver (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-${VEXA_BUILD_DIR:-$root/build}}"
count="${2:-100000}"
driver="$build/bench/vexa_bench_more_read"
export VEXA_BENCH_RUNS="${VEXA_BENCH_RUNS:-7}"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver"
export QT_QPA_PLATFORM=offscreen

gpx="$work/track-$count.gpx"
gdb="$work/track-$count.gdb"
python3 "$root/bench/make_gpx.py" track "$count" "$gpx"
gpsbabel -t -i gpx -f "$gpx" -o gdb,ver=3 -F "$gdb"
babel=(-t -i gdb -f "$gdb")
theirs=$(babel_points "${babel[@]}")
ours=$(our_points "$driver" "$gdb")
same_points "gdb $count" "$ours" "$theirs"
echo "gdb read: $count track points ($ours read by each), $(stat -c %s "$gdb") bytes, $bench_runs runs"
bench_load before
pair_table header "file" Vexa GPSB -- s MiB
compare "gdb $count" "$driver" "$gdb" -- gpsbabel "${babel[@]}" "${babel_pure[@]}"
bench_load after
status=0
pair_bar "time" 0 0.8 || status=1
pair_bar "peak memory" 1 1.2 || status=1
exit "$status"
