#!/usr/bin/env bash
# Times Garmin POI files: the program writing a file of 20,000 POIs and
# reading it back (a headless driver), against GPSBabel's pure read of the
# same file (gpsbabel -w -i garmin_gpi -f FILE -x
# nuketypes,waypoints,tracks,routes: the filter leaves nothing to list, so
# GPSBabel only reads, where without an output format it would list every
# POI; bench/measure.sh says what the filter costs). Prints the write's wall
# time and peak memory (one run); then both read the file once to count its
# POIs (ours as the driver prints them, GPSBabel's through its unicsv
# writer), a count that differs ending the script with an error; then the
# reads in turn (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says more;
# both with the start of the process): the median of each and the median of
# the run-by-run ratios with their spread, then the driver's own
# milliseconds for writing and reading back. A run that fails ends the
# script with an error and no ratio.
#
#   bench/gpi.sh [path/to/vexa_bench_gpi] [COUNT]
#
# Needs: a built driver (scripts/build), gpsbabel, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpi}"
count="${2:-20000}"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver"
export QT_QPA_PLATFORM=offscreen TMPDIR="$work"

gpi="$work/pois-$count.gpi"
written=$(measure "$driver" write "$count" "$gpi")
size=$(awk -v b="$(stat -c %s "$gpi")" 'BEGIN { printf "%.1f", b / 1048576 }')
echo "write of $count POIs ($size MiB): $written (s, peak MiB)"
babel=(-w -i garmin_gpi -f "$gpi")
theirs=$(babel_points "${babel[@]}")
ours=$(our_points "$driver" read "$gpi")
same_points "gpi $count" "$ours" "$theirs"
bench_load before
pair_table header read Vexa GPSB -- s MiB
compare "gpi $count" "$driver" read "$gpi" -- gpsbabel "${babel[@]}" "${babel_pure[@]}"
bench_load after
"$driver" both "$count" "$work/both.gpi" | tail -1
