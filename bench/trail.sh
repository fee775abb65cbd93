#!/usr/bin/env bash
# Times the POI trail of a generated 200,000-point track (a vehicle's 1 Hz
# log): our thinning and filling, and the whole run (reading the track,
# thinning, filling, writing the five trail files) beside GPSBabel's pipeline
# that a user would otherwise run, timed in the same run with their ratio:
#   gpsbabel -t -i gpx -f track.gpx -x position,distance=50m
#            -x interpolate,distance=0.1k -x transform,wpt=trk -o tomtom -F trail.ov2
# The two run in turn (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says
# more): the median wall time and peak memory of each, and the median of the
# run-by-run ratios with their spread; a run that fails ends the script with
# an error and no ratio.
#
#   bench/trail.sh [path/to/vexa_bench_trail]
#
# Needs: a built vexa_bench_trail (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_trail}"
[ -x "$driver" ] || { echo "no vexa_bench_trail at $driver (run scripts/build)" >&2; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"

count=200000
python3 "$root/bench/make_gpx.py" track "$count" "$work/track.gpx" 8
python3 "$root/bench/make_gpx.py" tracktext "$count" "$work/track.txt" 8
mkdir "$work/ours"

read -r points thinned trail ms < <("$driver" "$work/track.txt" "$work/ours")
[ "$points" -eq "$count" ] || { echo "the driver read $points of $count points" >&2; exit 1; }
babel=(gpsbabel -t -i gpx -f "$work/track.gpx" -x position,distance=50m -x interpolate,distance=0.1k
  -x transform,wpt=trk -o tomtom -F "$work/trail.ov2")
"${babel[@]}"
babel_points=$(gpsbabel -i tomtom -f "$work/trail.ov2" -o unicsv -F - | tail -n +2 | wc -l)
echo "$count points: $trail trail points (ours), $babel_points (GPSBabel's)"
bench_load before
pair_table header points Vexa GPSB -- s MiB
compare "$count" "$driver" "$work/track.txt" "$work/ours" -- "${babel[@]}"
bench_load after
echo "thinning $points to $thinned points and filling to $trail: $ms ms"
