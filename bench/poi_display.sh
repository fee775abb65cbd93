#!/usr/bin/env bash
# Times putting a TomTom POI file of 100,000 records (about 3.2 MB) on every
# map (copy, icon, POI reader, point list, the map's overlay text) against
# GPSBabel's bare read of the same file (gpsbabel -i tomtom -f x.ov2), in the
# same run. The driver loads only the libraries that work needs
# (bench/CMakeLists.txt); the same driver linked and started as the route
# planner (vexa_bench_poi_display_as_program: every library the program
# loads, its application object and browser-engine set-up) gives the start a
# user gets: the "program" columns.
# Prints wall time and peak memory side by side, with the ratios of both Vexa
# figures to GPSBabel's.
#
#   bench/poi_display.sh [path/to/vexa_bench_poi_display]
#
# Needs: built drivers (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_poi_display}"
. "$root/bench/measure.sh"
peer_bench_setup "$driver" "${driver}_as_program"
export QT_QPA_PLATFORM=offscreen

ov2="$work/pois-100000.ov2"
python3 "$root/bench/make_ov2.py" 100000 "$ov2"
printf '%-14s | %10s %10s | %10s %10s | %10s %10s | %7s %7s\n' file "Vexa s" "peak MiB" "program s" "peak MiB" \
  "gpsbabel s" "peak MiB" "Vexa/gb" "prog/gb"
read -r vx_s vx_mb < <(measure "$driver" "$ov2" "$work/data")
read -r pg_s pg_mb < <(measure "${driver}_as_program" "$ov2" "$work/data-program")
read -r gb_s gb_mb < <(measure gpsbabel -i tomtom -f "$ov2")
printf '%-14s | %10s %10s | %10s %10s | %10s %10s | %7s %7s\n' "pois 100000" "$vx_s" "$vx_mb" "$pg_s" "$pg_mb" \
  "$gb_s" "$gb_mb" "$(ratio "$vx_s" "$gb_s")" "$(ratio "$pg_s" "$gb_s")"
QT_QPA_PLATFORM=offscreen "$driver" "$ov2" "$work/data2"
