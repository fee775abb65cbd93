#!/usr/bin/env bash
# Times every reader that has a GPSBabel peer on files of its kind, each
# against GPSBabel's pure read of the same file: GPSBabel reads with the
# filter that removes everything read (gpsbabel [-w|-t|-r] -i FORMAT -f FILE
# -x nuketypes,waypoints,tracks,routes), so that it lists nothing and only
# reads, as our drivers only read (without an output format GPSBabel would
# list every waypoint; bench/measure.sh says what the filter costs). Files:
#   track, waypoints, route   GPX: a track of 200,000 points (about 19 MB),
#             20,000 waypoints and a GPX 1.1 route of 5,000 points with
#             Garmin shaping points (gpsbabel -i gpx);
#   pois      a TomTom POI file of 100,000 records (-i tomtom);
#   itn       an itinerary of 50,000 points (bench/make_itn.awk; -i tomtom_itn);
#   csv       a Garmin CSV POI file of 50,000 lines (-i garmin_poi);
# and files that GPSBabel writes from generated GPX:
#   plt, rte, wpt   OziExplorer: a track of 100,000 points, a route of
#             20,000 points and 50,000 waypoints (-i ozi);
#   gdb       a planner database of a 100,000-point track (-o gdb,ver=3);
#   kml-track, kml  KML: a 100,000-point track (-o kml,points=0; read as
#             track points, thinned to the limit) and 50,000 placemarks;
#   kmz       the 50,000 placemarks zipped as doc.kml into a KMZ archive,
#             against GPSBabel's read of the KML itself (GPSBabel reads no
#             KMZ);
#   gpi       a Garmin POI file of 20,000 waypoints (-i garmin_gpi);
#   bcr       a Marco Polo route of 2,000 points (-i bcr; GPSBabel's time
#             grows with the square of the points, 0.5 s at 2,000 and about
#             a minute at 20,000).
# (GPSBabel writes Navigon route texts but reads none: no peer.)
# The drivers call the readers themselves and load only the libraries
# reading needs (bench/CMakeLists.txt); each file is also read by the same
# driver linked and started as the route planner (the "_as_program" drivers:
# every library the program loads, its application object and browser-engine
# set-up), which is the start a user gets: the "program" columns.
# Before the clock runs, the three read each file once to count its points:
# ours as the drivers print the points read (the GPX driver also the points
# kept, the further formats' driver with --all where a KML track would be
# thinned), GPSBabel's through its unicsv writer; a reading that fails or a
# count that differs ends the script with an error before that file's ratio.
# The three run in turn for each file (bench/pairs.sh: 5 runs unless
# VEXA_BENCH_RUNS says more); prints the median wall time and peak memory of
# each, with the median ratios of both Vexa figures to GPSBabel's, run by
# run, and their spread. VEXA_FORMATS_KINDS chooses the rows (all unless it
# names some, e.g. "itn gpi").
#
#   bench/formats_read.sh [path/to/vexa_bench_gpx_read [path/to/vexa_bench_more_read]]
#
# (KMZ archives are read by vexa_bench_kmz_read beside the second driver.)
#
# Needs: built drivers (scripts/build), gpsbabel, python3, zip, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpx_read}"
more="${2:-$(dirname "$driver")/vexa_bench_more_read}"
kmz="$(dirname "$more")/vexa_bench_kmz_read"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver" "$more" "$kmz" "${driver}_as_program" "${more}_as_program" "${kmz}_as_program"
export QT_QPA_PLATFORM=offscreen
command -v zip >/dev/null || { echo "zip is not installed" >&2; exit 1; }
kinds=" ${VEXA_FORMATS_KINDS:-track waypoints route pois itn csv plt rte wpt gdb kml-track kml kmz gpi bcr} "

# row LABEL FILE DRIVER COUNT-OPTION -- GPSBABEL-ARGUMENTS...: one file read
# by the lean driver, the driver as the program, and GPSBabel's pure read;
# the counts checked first (COUNT-OPTION, "" or --all, is given to our
# drivers for their count). One line of the table, the label followed by
# the file's size in MiB.
row() {
  local label=$1 file=$2 reader=$3 option=$4 size theirs lean program
  shift 5
  theirs=$(babel_points "$@")
  lean=$(our_points "$reader" "$file" $option)
  program=$(our_points "${reader}_as_program" "$file" $option)
  same_points "$label" "$lean" "$theirs"
  same_points "$label (as the program)" "$program" "$theirs"
  size=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", b / 1048576 }')
  compare "$label $size" "$reader" "$file" -- "${reader}_as_program" "$file" -- gpsbabel "$@" "${babel_pure[@]}"
}
# wanted KIND: whether the row of the kind is run.
wanted() { [[ "$kinds" == *" $1 "* ]]; }
# gpx KIND COUNT: the generated GPX file of COUNT points (make_gpx.py's
# KIND), made once.
gpx() {
  [ -f "$work/$1-$2.gpx" ] || python3 "$root/bench/make_gpx.py" "$1" "$2" "$work/$1-$2.gpx"
  echo "$work/$1-$2.gpx"
}

bench_load before
pair_table header "file MiB" Vexa program GPSB -- s MiB
for sample in "track 200000 -t" "waypoints 20000 -w" "route 5000 -r"; do
  read -r kind count switch <<<"$sample"
  wanted "$kind" || continue
  file=$(gpx "$kind" "$count")
  row "$kind $count" "$file" "$driver" "" -- "$switch" -i gpx -f "$file"
done
if wanted pois; then
  ov2="$work/pois-100000.ov2"
  python3 "$root/bench/make_ov2.py" 100000 "$ov2"
  row "pois 100000" "$ov2" "$driver" "" -- -w -i tomtom -f "$ov2"
fi
if wanted itn; then
  itn="$work/points-50000.itn"
  awk -v n=50000 -f "$root/bench/make_itn.awk" >"$itn"
  row "itn 50000" "$itn" "$driver" "" -- -r -i tomtom_itn -f "$itn"
fi
if wanted csv; then
  csv="$work/pois-50000.csv"
  python3 "$root/bench/make_poi_csv.py" 50000 "$csv"
  row "csv 50000" "$csv" "$more" "" -- -w -i garmin_poi -f "$csv"
fi
for sample in "plt 100000 -t track" "rte 20000 -r route" "wpt 50000 -w waypoints"; do
  read -r ending count switch kind <<<"$sample"
  wanted "$ending" || continue
  ozi="$work/$kind-$count.$ending"
  gpsbabel "$switch" -i gpx -f "$(gpx "$kind" "$count")" -o ozi -F "$ozi"
  row "$ending $count" "$ozi" "$more" "" -- "$switch" -i ozi -f "$ozi"
done
if wanted gdb; then
  gdb="$work/track-100000.gdb"
  gpsbabel -t -i gpx -f "$(gpx track 100000)" -o gdb,ver=3 -F "$gdb"
  row "gdb 100000" "$gdb" "$more" "" -- -t -i gdb -f "$gdb"
fi
if wanted kml-track; then
  kml="$work/track-100000.kml"
  gpsbabel -t -i gpx -f "$(gpx track 100000)" -o kml,points=0 -F "$kml"
  row "kml-track 100000" "$kml" "$more" --all -- -t -i kml -f "$kml"
fi
if wanted kml || wanted kmz; then
  mkdir -p "$work/kmz"
  gpsbabel -w -i gpx -f "$(gpx waypoints 50000)" -o kml -F "$work/kmz/doc.kml"
  ! wanted kml || row "kml 50000" "$work/kmz/doc.kml" "$more" "" -- -w -i kml -f "$work/kmz/doc.kml"
  if wanted kmz; then
    (cd "$work/kmz" && zip -q ../placemarks-50000.kmz doc.kml)
    row "kmz 50000" "$work/placemarks-50000.kmz" "$kmz" "" -- -w -i kml -f "$work/kmz/doc.kml"
  fi
fi
if wanted gpi; then
  gpi="$work/pois-20000.gpi"
  gpsbabel -w -i gpx -f "$(gpx waypoints 20000)" -o garmin_gpi -F "$gpi"
  row "gpi 20000" "$gpi" "$more" "" -- -w -i garmin_gpi -f "$gpi"
fi
if wanted bcr; then
  bcr="$work/route-2000.bcr"
  gpsbabel -r -i gpx -f "$(gpx route 2000)" -o bcr -F "$bcr"
  row "bcr 2000" "$bcr" "$more" "" -- -r -i bcr -f "$bcr"
fi
bench_load after
