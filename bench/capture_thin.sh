#!/usr/bin/env bash
# Times the thinning of a track copied from Google Earth (100,000 points, to
# 12 and to 1000 points) against GPSBabel's simplify filter on the same KML
# file, which is what a user would otherwise run, in milliseconds. The two
# run in turn (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says more): the
# median of each and the median of the run-by-run ratios with their spread;
# a run that fails ends the script with an error and no ratio.
#
#   bench/capture_thin.sh [path/to/vexa_bench_capture_thin]
#
# Needs: a built benchmark (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_capture_thin}"
[ -x "$driver" ] || { echo "no benchmark at $driver (run scripts/build)" >&2; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"

# A KML line string of COUNT points along a meridian, LENGTH metres long.
make_kml() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
count, length, path = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
step = length / (count - 1) / 111194.9
with open(path, "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<kml xmlns="http://www.opengis.net/kml/2.2">'
            '<Document><Placemark><name>Ride</name><LineString><coordinates>\n')
    for i in range(count):
        f.write("%.6f,%.6f,0\n" % (5.0 + (i % 7) * 1e-6, 10.0 + i * step))
    f.write('</coordinates></LineString></Placemark></Document></kml>\n')
PY
}

# The sides of a case ($kml, $target): our thinning's milliseconds (the
# points it kept checked), GPSBabel's whole run's.
ours() {
  local ms kept
  read -r ms kept < <("$driver" "$kml") && [ -n "$kept" ] || return 1
  [ "$kept" -le "$target" ] || { echo "kept $kept points for a target of $target" >&2; return 1; }
  echo "$ms"
}
theirs() { measure_ms gpsbabel -i kml -f "$kml" -x simplify,count="$target" -o unicsv -F "$work/babel.csv"; }
bench_load before
pair_table header "points target" Vexa GPSB -- ms
for case_ in "12 12500" "1000 1000500"; do
  read -r target length <<<"$case_"
  kml="$work/track-$target.kml"
  make_kml 100000 "$length" "$kml"
  pairs "100000 $target" ours theirs
  pair_table row "100000 $target" Vexa GPSB -- ms
done
bench_load after
