#!/usr/bin/env bash
# Times reading a Navigon route text (".rte") and a CoPilot trip (".trp") of
# 50,000 points each into a document, as opening them in a tab would (the
# further formats' headless driver, bench/FurtherFormatsReadDriver.cpp). Each
# should take well under half a second. Prints wall time and peak memory.
#
#   bench/route_texts.sh [path/to/vexa_bench_more_read]
#
# Needs: the built driver (scripts/build), python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
more="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_more_read}"
. "$root/bench/measure.sh"
[ -x "$more" ] || { echo "no driver at $more (run scripts/build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

python3 - "$work" <<'PY'
import random, sys
random.seed(7)
n = 50000
points = [(random.uniform(-180, 180), random.uniform(-85, 85), "Point %05d Caf\u00e9" % i) for i in range(n)]
with open(sys.argv[1] + "/route.rte", "wb") as f:
    for lon, lat, name in points:
        f.write(("[%s|][0][10]|||%.5f|%.5f||\r\n" % (name, lon, lat)).encode("cp1252"))
trip = "Data Version:2.14.6.1\r\nStart Trip=x\r\nCreator=\r\nTollClosed=0\r\nEnd Trip\r\n\r\n"
blocks = []
for k, (lon, lat, name) in enumerate(points):
    blocks.append("Start Stop=Stop %d\r\nLongitude=%d\r\nLatitude=%d\r\nAddress=%s\r\nCity=\r\nShow=%d\r\n"
                  "Sequence=%d\r\nEnd Stop\r\n\r\nStart StopOpt=Stop %d\r\nLoaded=1\r\nEnd StopOpt\r\n\r\n"
                  % (k, lon * 1e6, lat * 1e6, name, k % 2, k, k))
with open(sys.argv[1] + "/trip.trp", "wb") as f:
    f.write(b"\xff\xfe" + (trip + "".join(blocks)).encode("utf-16-le"))
PY

printf '[A|][0][10]|||1|2||\r\n' >"$work/start.rte"
printf '%-22s %-8s | %10s %10s\n' file MiB "Vexa s" "peak MiB"
# The first row is the driver's start with a one-point file: the time to
# take off the others to get the reading alone.
for file in start.rte route.rte trip.trp; do
  read -r s mb < <(measure "$more" "$work/$file")
  size=$(awk -v b="$(stat -c %s "$work/$file")" 'BEGIN { printf "%.1f", b / 1048576 }')
  printf '%-22s %-8s | %10s %10s\n' "$file" "$size" "$s" "$mb"
done
