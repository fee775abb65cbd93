#!/usr/bin/env bash
# Times the thinning of a 200,000-point GPX track for the library's preview
# map against GPSBabel's simplify filter to 1000 points on the same file
# (GPSBabel takes minutes on it), in milliseconds. The two run in turn
# (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says more): the median of
# each and the median of the run-by-run ratios with their spread; a run that
# fails ends the script with an error and no ratio.
#
#   bench/preview.sh [path/to/vexa_bench_preview]
#
# Needs: a built benchmark (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_preview}"
[ -x "$driver" ] || { echo "no benchmark at $driver (run scripts/build)" >&2; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"

gpx="$work/track.gpx"
python3 - "$gpx" <<'PY'
import sys
count, length = 200000, 2500000.0
step = length / (count - 1) / 111194.9
with open(sys.argv[1], "w") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n<gpx version="1.1" creator="bench" '
            'xmlns="http://www.topografix.com/GPX/1/1"><trk><name>Ride</name><trkseg>\n')
    for i in range(count):
        f.write('<trkpt lat="%.6f" lon="%.6f"/>\n' % (30.0 + i * step, 5.0 + (i % 7) * 1e-5))
    f.write('</trkseg></trk></gpx>\n')
PY
# The two sides: our thinning's milliseconds (the points it kept checked),
# GPSBabel's whole run's.
ours() {
  local ms kept
  read -r ms kept < <("$driver" "$gpx") && [ -n "$kept" ] || return 1
  [ "$kept" -le 1000 ] || { echo "kept $kept points" >&2; return 1; }
  echo "$ms"
}
theirs() { measure_ms gpsbabel -i gpx -f "$gpx" -x simplify,count=1000 -o unicsv -F "$work/babel.csv"; }
bench_load before
pair_table header points Vexa GPSB -- ms
pairs 200000 ours theirs
pair_table row 200000 Vexa GPSB -- ms
bench_load after
