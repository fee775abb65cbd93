#!/usr/bin/env bash
# Times the readers and writers of the itinerary and of the exchange formats
# against GPSBabel on the same points, each a whole process, in one run:
#   itn read   an itinerary of 50,000 points (as bench/open_itn.sh makes them),
#              read as opening it in a tab reads it (vexa_bench_gpx_read)
#              against gpsbabel -i tomtom_itn -f FILE;
#   csv read   a Garmin CSV POI file of 50,000 lines (as bench/formats_read.sh
#              makes it) against GPSBabel's bare read of it (gpsbabel -i
#              garmin_poi -f FILE, no listing written);
#   kmz read   50,000 placemarks that GPSBabel writes (gpsbabel -w -o kml),
#              zipped as doc.kml into a KMZ archive, against GPSBabel's bare
#              read of the KML itself (GPSBabel reads no KMZ);
#   wpt read   an OziExplorer waypoint file of 50,000 waypoints that GPSBabel
#              writes, against GPSBabel's bare read of it (gpsbabel -w -i ozi
#              -f FILE);
#   ozi, ov2, csv write   a route of 100,000 points written as an OziExplorer
#              route, a TomTom POI file and a Garmin CSV POI file
#              (vexa_bench_more_write), against GPSBabel reading the same
#              points from GPX and writing them: the route (-r ... -o ozi),
#              and the route's points as waypoints (made by its transform
#              filter before the clock runs) to -o tomtom and -o garmin_poi.
# Each read is timed twice on our side: by the lean driver, which loads only
# what reading needs ("Vexa"), and by the same driver linked and started as
# the route planner ("program": every library the program loads, its
# application object and browser-engine set-up), the start a user gets with
# the file. Each row runs the sides in turn (bench/pairs.sh: 5 runs unless
# VEXA_BENCH_RUNS says more) and gives the median time and peak memory of
# each, and the median ratio of each of ours to GPSBabel's with its spread,
# run by run; the machine's load before and after. A side that fails ends
# the script with an error. The bars: time at most 1.0 x and peak memory at
# most 1.5 x GPSBabel's; the script only prints them. Run it on the cores
# both programs share, e.g.
#   taskset -c 6,7 bench/formats_peer.sh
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
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$read_core" "$read_more" "${read_core}_as_program" "${read_more}_as_program" \
  "$write_gpx" "$write_more"
export QT_QPA_PLATFORM=offscreen
command -v zip >/dev/null || { echo "zip is not installed" >&2; exit 1; }

# read LABEL DRIVER FILE -- GPSBABEL ARGUMENTS...: a read by the lean
# driver, the driver as the program, and GPSBabel.
read_row() {
  local label=$1 driver=$2 file=$3
  shift 4
  compare "$label" "$driver" "$file" -- "${driver}_as_program" "$file" -- gpsbabel "$@"
}
# write_row LABEL -- VEXA COMMAND... -- GPSBABEL ARGUMENTS...
write_row() {
  local label=$1
  shift 2
  local ours=()
  while [ "$1" != -- ]; do ours+=("$1"); shift; done
  shift
  compare "$label" "${ours[@]}" -- gpsbabel "$@"
}

bench_load before
pair_table header reads Vexa program GPSB -- s MiB
itn="$work/points-50000.itn"
awk -v n=50000 -f "$root/bench/make_itn.awk" >"$itn"
read_row "itn 50000" "$read_core" "$itn" -- -i tomtom_itn -f "$itn"

csv="$work/pois-50000.csv"
python3 "$root/bench/make_poi_csv.py" 50000 "$csv"
read_row "csv 50000" "$read_more" "$csv" -- -i garmin_poi -f "$csv"

python3 "$root/bench/make_gpx.py" waypoints 50000 "$work/waypoints-50000.gpx"
gpsbabel -w -i gpx -f "$work/waypoints-50000.gpx" -o kml -F "$work/doc.kml"
(cd "$work" && zip -q placemarks-50000.kmz doc.kml)
read_row "kmz 50000" "$read_more" "$work/placemarks-50000.kmz" -- -i kml -f "$work/doc.kml"

gpsbabel -w -i gpx -f "$work/waypoints-50000.gpx" -o ozi -F "$work/waypoints-50000.wpt"
read_row "wpt 50000" "$read_more" "$work/waypoints-50000.wpt" -- -w -i ozi -f "$work/waypoints-50000.wpt"
echo
pair_table header writes Vexa GPSB -- s MiB

route="$work/route-100000.gpx"
"$write_gpx" gpx10 100000 "$route" >/dev/null
write_row "ozi 100000" -- "$write_more" ozi 100000 "$work/route.rte" -- -r -i gpx -f "$route" -o ozi \
  -F "$work/babel.rte"
# The POI writers' peer reads the same points as waypoints (made before the
# clock runs), as a POI file holds them.
gpsbabel -i gpx -f "$route" -x transform,wpt=rte,del -o gpx -F "$work/points-100000.gpx"
write_row "ov2 100000" -- "$write_more" ov2 100000 "$work/route.ov2" -- -i gpx -f "$work/points-100000.gpx" \
  -o tomtom -F "$work/babel.ov2"
write_row "csv 100000" -- "$write_more" csv 100000 "$work/route.csv" -- -i gpx -f "$work/points-100000.gpx" \
  -o garmin_poi -F "$work/babel.csv"
bench_load after
