#!/usr/bin/env bash
# Times the readers and writers of the itinerary and of the exchange formats
# against GPSBabel on the same points, each a whole process, in one run:
#   itn read   an itinerary of 50,000 points (as bench/open_itn.sh makes them),
#              read as opening it in a tab reads it (vexa_bench_gpx_read)
#              against GPSBabel's pure read of it (-r -i tomtom_itn -f FILE);
#   csv read   a Garmin CSV POI file of 50,000 lines (as bench/formats_read.sh
#              makes it) against GPSBabel's pure read of it (-i garmin_poi);
#   kmz read   50,000 placemarks that GPSBabel writes (gpsbabel -w -o kml),
#              zipped as doc.kml into a KMZ archive, against GPSBabel's pure
#              read of the KML itself (GPSBabel reads no KMZ);
#   wpt read   an OziExplorer waypoint file of 50,000 waypoints that GPSBabel
#              writes, against GPSBabel's pure read of it (-w -i ozi);
#   ozi, ov2, csv write   a route of 100,000 points written as an OziExplorer
#              route, a TomTom POI file and a Garmin CSV POI file
#              (vexa_bench_more_write), against GPSBabel reading the same
#              points from GPX and writing them: the route (-r ... -o ozi),
#              and the route's points as waypoints (made by its transform
#              filter before the clock runs) to -o tomtom and -o garmin_poi.
# GPSBabel's pure read ends with the filter that removes everything read
# (-x nuketypes,waypoints,tracks,routes): without an output format GPSBabel
# would list every waypoint on its output, work our readers do not do; with
# the filter it lists nothing and only reads (bench/measure.sh says what the
# filter costs).
# Each read is timed twice on our side: by the lean driver, which loads only
# what reading needs ("Vexa"), and by the same driver linked and started as
# the route planner ("program": every library the program loads, its
# application object and browser-engine set-up), the start a user gets with
# the file. Before the clock runs, each file is read once by each side to
# count its points (ours as the drivers print the points read, GPSBabel's
# through its unicsv writer), and our writers write once for GPSBabel to
# count the points of the file against the points it writes from; a count
# that differs ends the script with an error before that row's ratio. Each row runs the sides in
# turn (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says more) and gives
# the median time and peak memory of each, and the median ratio of each of
# ours to GPSBabel's with its spread, run by run; the machine's load before
# and after. A side that fails ends the script with an error. The bars:
# time at most 1.0 x and peak memory at most 1.5 x GPSBabel's; the script
# only prints them. Run it on the cores both programs share, e.g.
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
read_kmz="$build/bench/vexa_bench_kmz_read"
write_gpx="$build/bench/vexa_bench_gpx_write"
write_more="$build/bench/vexa_bench_more_write"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$read_core" "$read_more" "$read_kmz" "${read_core}_as_program" "${read_more}_as_program" \
  "${read_kmz}_as_program" "$write_gpx" "$write_more"
export QT_QPA_PLATFORM=offscreen
command -v zip >/dev/null || { echo "zip is not installed" >&2; exit 1; }

# read_row LABEL DRIVER FILE -- GPSBABEL ARGUMENTS...: a read by the lean
# driver, the driver as the program, and GPSBabel's pure read, the counts
# checked first.
read_row() {
  local label=$1 driver=$2 file=$3 theirs lean program
  shift 4
  theirs=$(babel_points "$@")
  lean=$(our_points "$driver" "$file")
  program=$(our_points "${driver}_as_program" "$file")
  same_points "$label" "$lean" "$theirs"
  same_points "$label (as the program)" "$program" "$theirs"
  compare "$label" "$driver" "$file" -- "${driver}_as_program" "$file" -- gpsbabel "$@" "${babel_pure[@]}"
}
# write_row LABEL FORMAT OURS -- VEXA COMMAND... -- GPSBABEL ARGUMENTS...:
# our writer writes once, and GPSBabel reads our file OURS back (as FORMAT:
# its format and kind, e.g. "-r -i ozi"), which must hold as many points as
# GPSBabel reads from its own input (its arguments before -o); then the
# timed writes. (GPSBabel's own file is not counted: its OziExplorer route
# breaks a description of two lines into two records, which its reader then
# takes for two points.)
write_row() {
  local label=$1 mine=$3 ours=() input=() arg written given
  local format=($2)
  shift 4
  while [ "$1" != -- ]; do ours+=("$1"); shift; done
  shift
  for arg in "$@"; do
    [ "$arg" != -o ] || break
    input+=("$arg")
  done
  "${ours[@]}" >/dev/null || { echo "$label: failed: ${ours[*]}; no ratio" >&2; exit 1; }
  written=$(babel_points "${format[@]}" -f "$mine")
  given=$(babel_points "${input[@]}")
  same_points "$label (points written)" "$written" "$given"
  compare "$label" "${ours[@]}" -- gpsbabel "$@"
}

bench_load before
pair_table header reads Vexa program GPSB -- s MiB
itn="$work/points-50000.itn"
awk -v n=50000 -f "$root/bench/make_itn.awk" >"$itn"
read_row "itn 50000" "$read_core" "$itn" -- -r -i tomtom_itn -f "$itn"

csv="$work/pois-50000.csv"
python3 "$root/bench/make_poi_csv.py" 50000 "$csv"
read_row "csv 50000" "$read_more" "$csv" -- -w -i garmin_poi -f "$csv"

python3 "$root/bench/make_gpx.py" waypoints 50000 "$work/waypoints-50000.gpx"
gpsbabel -w -i gpx -f "$work/waypoints-50000.gpx" -o kml -F "$work/doc.kml"
(cd "$work" && zip -q placemarks-50000.kmz doc.kml)
read_row "kmz 50000" "$read_kmz" "$work/placemarks-50000.kmz" -- -w -i kml -f "$work/doc.kml"

gpsbabel -w -i gpx -f "$work/waypoints-50000.gpx" -o ozi -F "$work/waypoints-50000.wpt"
read_row "wpt 50000" "$read_more" "$work/waypoints-50000.wpt" -- -w -i ozi -f "$work/waypoints-50000.wpt"
echo
pair_table header writes Vexa GPSB -- s MiB

route="$work/route-100000.gpx"
"$write_gpx" gpx10 100000 "$route" >/dev/null
write_row "ozi 100000" "-r -i ozi" "$work/route.rte" -- "$write_more" ozi 100000 "$work/route.rte" \
  -- -r -i gpx -f "$route" -o ozi -F "$work/babel.rte"
# The POI writers' peer reads the same points as waypoints (made before the
# clock runs), as a POI file holds them.
gpsbabel -i gpx -f "$route" -x transform,wpt=rte,del -o gpx -F "$work/points-100000.gpx"
write_row "ov2 100000" "-w -i tomtom" "$work/route.ov2" -- "$write_more" ov2 100000 "$work/route.ov2" \
  -- -i gpx -f "$work/points-100000.gpx" -o tomtom -F "$work/babel.ov2"
write_row "csv 100000" "-w -i garmin_poi" "$work/route.csv" -- "$write_more" csv 100000 "$work/route.csv" \
  -- -i gpx -f "$work/points-100000.gpx" -o garmin_poi -F "$work/babel.csv"
bench_load after
