#!/usr/bin/env bash
# Times the thinning of a 200,000-point GPX track for the library's preview
# map against GPSBabel's simplify filter to 1000 points on the same file
# (GPSBabel takes minutes on it); the ratio of the two in the same run is
# printed.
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
read -r ms kept < <("$driver" "$gpx")
read -r gb_s _ < <(measure gpsbabel -i gpx -f "$gpx" -x simplify,count=1000 -o unicsv -F "$work/babel.csv")
gb_ms=$(awk -v s="$gb_s" 'BEGIN { printf "%.0f", s * 1000 }')
printf '%-8s | %12s %8s | %12s | %13s\n' points "thinning ms" kept "gpsbabel ms" "ours/gpsbabel"
printf '%-8s | %12s %8s | %12s | %13s\n' 200000 "$ms" "$kept" "$gb_ms" "$(ratio "$ms" "$gb_ms")"
[ "$kept" -le 1000 ] || { echo "kept $kept points" >&2; exit 1; }
