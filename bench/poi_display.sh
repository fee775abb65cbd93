#!/usr/bin/env bash
# Times putting a TomTom POI file of 100,000 records (about 3.2 MB) on every
# map (copy, icon, POI reader, point list, the map's overlay text) against
# GPSBabel's pure read of the same file (gpsbabel -w -i tomtom -f x.ov2 -x
# nuketypes,waypoints,tracks,routes: the filter leaves nothing to list, so
# GPSBabel only reads, where without an output format it would list every
# POI; bench/measure.sh says what the filter costs), in the same run. The
# driver loads only the libraries that work needs
# (bench/CMakeLists.txt); the same driver linked and started as the route
# planner (vexa_bench_poi_display_as_program: every library the program
# loads, its application object and browser-engine set-up) gives the start a
# user gets: the "program" columns.
# Before the clock runs, each of the three reads the file once to count its
# points (ours as the drivers print them, GPSBabel's through its unicsv
# writer); a count that differs ends the script with an error. The three run
# in turn (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says more); prints
# the median wall time and peak memory of each, with the median ratios of
# both Vexa figures to GPSBabel's, run by run, and their spread. A run that
# fails ends the script with an error and no ratio.
#
#   bench/poi_display.sh [path/to/vexa_bench_poi_display]
#
# Needs: built drivers (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_poi_display}"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver" "${driver}_as_program"
export QT_QPA_PLATFORM=offscreen

ov2="$work/pois-100000.ov2"
python3 "$root/bench/make_ov2.py" 100000 "$ov2"
babel=(-w -i tomtom -f "$ov2")
theirs=$(babel_points "${babel[@]}")
lean=$(our_points "$driver" "$ov2" "$work/data-count")
program=$(our_points "${driver}_as_program" "$ov2" "$work/data-program-count")
same_points "pois 100000" "$lean" "$theirs"
same_points "pois 100000 (as the program)" "$program" "$theirs"
bench_load before
pair_table header file Vexa program GPSB -- s MiB
compare "pois 100000" "$driver" "$ov2" "$work/data" -- "${driver}_as_program" "$ov2" "$work/data-program" \
  -- gpsbabel "${babel[@]}" "${babel_pure[@]}"
bench_load after
QT_QPA_PLATFORM=offscreen "$driver" "$ov2" "$work/data2"
