#!/usr/bin/env bash
# Times putting a TomTom POI file of 100,000 records (about 3.2 MB) on every
# map (copy, icon, POI reader, point list, the map's overlay text) against
# GPSBabel's bare read of the same file (gpsbabel -i tomtom -f x.ov2). The
# driver loads only the libraries that work needs (bench/CMakeLists.txt).
# Prints wall time and peak memory side by side; the bar is under 0.3 s for
# the program and no slower than GPSBabel's read.
#
#   bench/poi_display.sh [path/to/vexa_bench_poi_display]
#
# Needs: a built driver (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_poi_display}"
. "$root/bench/measure.sh"
peer_bench_setup "$driver"

ov2="$work/pois-100000.ov2"
python3 "$root/bench/make_ov2.py" 100000 "$ov2"
printf '%-14s | %10s %10s | %10s %10s\n' file "Vexa s" "peak MiB" "gpsbabel s" "peak MiB"
read -r vx_s vx_mb < <(QT_QPA_PLATFORM=offscreen measure "$driver" "$ov2" "$work/data")
read -r gb_s gb_mb < <(measure gpsbabel -i tomtom -f "$ov2")
printf '%-14s | %10s %10s | %10s %10s\n' "pois 100000" "$vx_s" "$vx_mb" "$gb_s" "$gb_mb"
QT_QPA_PLATFORM=offscreen "$driver" "$ov2" "$work/data2"
