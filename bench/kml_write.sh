#!/usr/bin/env bash
# Times writing a 5,000-point route with the road geometry of a 200,000-point
# track as KML beside GPSBabel turning the same route and track from GPX into
# KML in the same run, and prints the ratio of the two:
#   gpsbabel -r -t -i gpx -f route.gpx -f track.gpx -o kml -F out.kml
# The two run in turn (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says
# more): the median wall time and peak memory of each, and the median of the
# run-by-run ratios with their spread; a run that fails ends the script with
# an error and no ratio. Then the driver's own figures of its first run.
#
#   bench/kml_write.sh [path/to/vexa_bench_kml_write]
#
# Needs: a built vexa_bench_kml_write (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_kml_write}"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver"

points=5000 track=200000
python3 "$root/bench/make_gpx.py" route "$points" "$work/route.gpx"
python3 "$root/bench/make_gpx.py" track "$track" "$work/track.gpx"
python3 "$root/bench/make_gpx.py" tracktext "$track" "$work/track.txt"

read -r written ms cpu < <("$driver" "$points" "$work/track.txt" "$work/ours.kml")
[ "$written" -eq "$points" ] || { echo "the driver wrote $written of $points points" >&2; exit 1; }
bench_load before
pair_table header "route + track" Vexa GPSB -- s MiB
compare "$points + $track" "$driver" "$points" "$work/track.txt" "$work/ours.kml" \
  -- gpsbabel -r -t -i gpx -f "$work/route.gpx" -f "$work/track.gpx" -o kml -F "$work/babel.kml"
bench_load after
echo "the driver's first run: written in $ms ms, $cpu ms of processor time"
