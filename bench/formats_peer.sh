#!/usr/bin/env bash
# Times the readers and writers of the itinerary and of the exchange formats
# against GPSBabel on the same points, each a whole process, in one run:
#   itn read   an itinerary of 50,000 points (as bench/open_itn.sh makes them),
#              read as opening it in a tab reads it (vexa_bench_gpx_read)
#              against gpsbabel -i tomtom_itn -f FILE;
#   csv read   a Garmin CSV POI file of 50,000 lines (as bench/formats_read.sh
#              makes it) against gpsbabel -i garmin_poi to unicsv;
#   kmz read   50,000 placemarks that GPSBabel writes (gpsbabel -w -o kml),
#              zipped as doc.kml into a KMZ archive, against GPSBabel's bare
#              read of the KML itself (GPSBabel reads no KMZ);
#   wpt read   an OziExplorer waypoint file of 50,000 waypoints that GPSBabel
#              writes, against gpsbabel -w -i ozi to unicsv;
#   ozi, ov2, csv write   a route of 100,000 points written as an OziExplorer
#              route, a TomTom POI file and a Garmin CSV POI file
#              (vexa_bench_more_write), against GPSBabel reading the same
#              points from GPX and writing them: the route (-r ... -o ozi),
#              and the route's points as waypoints (made by its transform
#              filter before the clock runs) to -o tomtom and -o garmin_poi.
# Each row runs the two programs one after the other RUNS times (3 unless
# VEXA_BENCH_RUNS says) and gives the median time and peak memory of each,
# their ratios, and the machine's one-minute load when the row started. The
# bars: time at most 1.0 x and peak memory at most 1.5 x GPSBabel's; the
# script only prints them. Run it on the cores both programs share, e.g.
#   taskset -c 2-7 bench/formats_peer.sh
#
#   bench/formats_peer.sh [build folder]
#
# Needs: built drivers (scripts/build), gpsbabel, python3, zip, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-${VEXA_BUILD_DIR:-$root/build}}"
read_core="$build/bench/vexa_bench_gpx_read"
read_more="$build/bench/vexa_bench_more_read"
write_gpx="$build/bench/vexa_bench_gpx_write"
write_more="$build/bench/vexa_bench_more_write"
runs="${VEXA_BENCH_RUNS:-3}"
. "$root/bench/measure.sh"
peer_bench_setup "$read_core" "$read_more" "$write_gpx" "$write_more"
command -v zip >/dev/null || { echo "zip is not installed" >&2; exit 1; }

printf '%-10s %7s | %7s %8s | %7s %8s | %6s %6s | %5s\n' row points "Vexa s" "peak MiB" "GPSB s" \
  "peak MiB" "time x" "peak x" load
# row LABEL COUNT -- VEXA COMMAND... -- GPSBABEL ARGUMENTS...
row() {
  local label="$1" count="$2" load
  shift 3
  local ours=() theirs=()
  while [ "$1" != -- ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  load=$(cut -d' ' -f1 /proc/loadavg)
  local results=() i
  for ((i = 0; i < runs; i++)); do
    results+=("$(measure "${ours[@]}") $(measure gpsbabel "${theirs[@]}")")
  done
  printf '%s\n' "${results[@]}" | python3 -c '
import statistics, sys
rows = [list(map(float, l.split())) for l in sys.stdin if l.strip()]
a, b, c, d = (statistics.median(r[k] for r in rows) for k in range(4))
print("%-10s %7s | %7.2f %8.1f | %7.2f %8.1f | %6.2f %6.2f | %5s" % (
    sys.argv[1], sys.argv[2], a, b, c, d, a / c if c else 0, b / d if d else 0, sys.argv[3]))' \
    "$label" "$count" "$load"
}

itn="$work/points-50000.itn"
awk -v n=50000 -f "$root/bench/make_itn.awk" >"$itn"
row "itn read" 50000 -- "$read_core" "$itn" -- -i tomtom_itn -f "$itn"

csv="$work/pois-50000.csv"
python3 "$root/bench/make_poi_csv.py" 50000 "$csv"
row "csv read" 50000 -- "$read_more" "$csv" -- -i garmin_poi -f "$csv" -o unicsv -F "$work/out.csv"

python3 "$root/bench/make_gpx.py" waypoints 50000 "$work/waypoints-50000.gpx"
gpsbabel -w -i gpx -f "$work/waypoints-50000.gpx" -o kml -F "$work/doc.kml"
(cd "$work" && zip -q placemarks-50000.kmz doc.kml)
row "kmz read" 50000 -- "$read_more" "$work/placemarks-50000.kmz" -- -i kml -f "$work/doc.kml"

gpsbabel -w -i gpx -f "$work/waypoints-50000.gpx" -o ozi -F "$work/waypoints-50000.wpt"
row "wpt read" 50000 -- "$read_more" "$work/waypoints-50000.wpt" -- -w -i ozi -f "$work/waypoints-50000.wpt" \
  -o unicsv -F "$work/out.csv"

route="$work/route-100000.gpx"
"$write_gpx" gpx10 100000 "$route" >/dev/null
row "ozi write" 100000 -- "$write_more" ozi 100000 "$work/route.rte" -- -r -i gpx -f "$route" -o ozi \
  -F "$work/babel.rte"
# The POI writers' peer reads the same points as waypoints (made before the
# clock runs), as a POI file holds them.
gpsbabel -i gpx -f "$route" -x transform,wpt=rte,del -o gpx -F "$work/points-100000.gpx"
row "ov2 write" 100000 -- "$write_more" ov2 100000 "$work/route.ov2" -- -i gpx -f "$work/points-100000.gpx" \
  -o tomtom -F "$work/babel.ov2"
row "csv write" 100000 -- "$write_more" csv 100000 "$work/route.csv" -- -i gpx -f "$work/points-100000.gpx" \
  -o garmin_poi -F "$work/babel.csv"
