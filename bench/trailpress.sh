#!/usr/bin/env bash
# Times trailpress against GPSBabel's simplify filter on generated GPX tracks
# (a vehicle's 1 Hz log) of 10,000, 50,000 and 200,000 points, both thinning to
# 48 points. The two run in turn (bench/pairs.sh: 5 runs unless
# VEXA_BENCH_RUNS says more): the median wall time and peak memory of each,
# and the median of the run-by-run ratios with their spread; a run that
# fails ends the script with an error and no ratio. GPSBabel's filter takes
# minutes on the largest track (COUNTS, "10000 50000 200000" unless
# VEXA_TRAILPRESS_COUNTS says otherwise).
#
#   bench/trailpress.sh [path/to/trailpress]
#
# Needs: a built trailpress (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
trailpress="${1:-${VEXA_BUILD_DIR:-$root/build}/src/converter/trailpress}"
[ -x "$trailpress" ] || { echo "no trailpress at $trailpress (run scripts/build)" >&2; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One track: speed 3 to 30 m/s, gentle turns, 2 m of position noise.
make_track() {
  python3 "$root/bench/make_gpx.py" track "$1" "$2"
}

. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"

bench_load before
pair_table header "points GPX MiB" trailpress GPSB -- s MiB
for count in ${VEXA_TRAILPRESS_COUNTS:-10000 50000 200000}; do
  gpx="$work/track-$count.gpx"
  make_track "$count" "$gpx"
  size=$(awk -v b="$(stat -c %s "$gpx")" 'BEGIN { printf "%.1f", b / 1048576 }')
  compare "$count $size" "$trailpress" "$gpx" /q -- gpsbabel -i gpx -f "$gpx" -x simplify,count=48 -o tomtom_itn \
    -F "$work/babel-$count.itn"
  lines=$(wc -l <"$work/track-$count.itn")
  [ "$lines" -le 48 ] || { echo "trailpress wrote $lines points for $count" >&2; exit 1; }
done
bench_load after
