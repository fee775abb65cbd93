#!/usr/bin/env bash
# Times writing a 5,000-point route with the road geometry of a 200,000-point
# track as KML beside GPSBabel turning the same route and track from GPX into
# KML in the same run, and prints the ratio of the two:
#   gpsbabel -r -t -i gpx -f route.gpx -f track.gpx -o kml -F out.kml
#
#   bench/kml_write.sh [path/to/vexa_bench_kml_write]
#
# Needs: a built vexa_bench_kml_write (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_kml_write}"
. "$root/bench/measure.sh"
peer_bench_setup "$driver"

points=5000 track=200000
python3 "$root/bench/make_gpx.py" route "$points" "$work/route.gpx"
python3 "$root/bench/make_gpx.py" track "$track" "$work/track.gpx"
python3 "$root/bench/make_gpx.py" tracktext "$track" "$work/track.txt"

read -r written ms cpu < <("$driver" "$points" "$work/track.txt" "$work/ours.kml")
[ "$written" -eq "$points" ] || { echo "the driver wrote $written of $points points" >&2; exit 1; }
read -r ours_s ours_mb < <(measure "$driver" "$points" "$work/track.txt" "$work/ours.kml")
read -r babel_s babel_mb < <(measure gpsbabel -r -t -i gpx -f "$work/route.gpx" -f "$work/track.gpx" -o kml -F "$work/babel.kml")

printf '%-22s | %10s %10s | %10s %10s | %10s %10s | %12s\n' "route + track points" "write ms" "cpu ms" "ours s" "peak MiB" "gpsbabel s" "peak MiB" "ours/gpsbabel"
printf '%-22s | %10s %10s | %10s %10s | %10s %10s | %12s\n' "$points + $track" "$ms" "$cpu" "$ours_s" "$ours_mb" "$babel_s" "$babel_mb" \
  "$(ratio "$ours_s" "$babel_s")"
