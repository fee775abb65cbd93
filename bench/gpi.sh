#!/usr/bin/env bash
# Times Garmin POI files: the program writing a file of 20,000 POIs and
# reading it back (a headless driver), against GPSBabel reading the same file
# (gpsbabel -i garmin_gpi -f FILE, no output). Prints wall time and peak
# memory side by side (both with the start of the process), then the
# driver's own milliseconds for writing and reading back.
#
#   bench/gpi.sh [path/to/vexa_bench_gpi] [COUNT]
#
# Needs: a built driver (scripts/build), gpsbabel, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpi}"
count="${2:-20000}"
. "$root/bench/measure.sh"
peer_bench_setup "$driver"
export QT_QPA_PLATFORM=offscreen TMPDIR="$work"

gpi="$work/pois-$count.gpi"
read -r w_s w_mb < <(measure "$driver" write "$count" "$gpi")
read -r r_s r_mb < <(measure "$driver" read "$gpi")
read -r gb_s gb_mb < <(measure gpsbabel -i garmin_gpi -f "$gpi")
size=$(awk -v b="$(stat -c %s "$gpi")" 'BEGIN { printf "%.1f", b / 1048576 }')
printf '%-14s %-6s | %8s %8s %10s | %10s %10s\n' file MiB "write s" "read s" "peak MiB" "gpsbabel s" "peak MiB"
printf '%-14s %-6s | %8s %8s %10s | %10s %10s\n' "gpi $count" "$size" "$w_s" "$r_s" "$r_mb" "$gb_s" "$gb_mb"
"$driver" both "$count" "$work/both.gpi" | tail -1
