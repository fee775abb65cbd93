#!/usr/bin/env bash
# Times reading GPX files: the program's reader (a headless driver that reads
# one file as opening it in a tab would, thinning included) against GPSBabel
# reading the same file (gpsbabel -i gpx -f FILE, no output). Files: a track of
# 200,000 points (about 19 MB), 20,000 waypoints and a GPX 1.1 route of 5,000
# points with Garmin shaping points; and a TomTom POI file of 100,000 records
# (about 3.2 MB, gpsbabel -i tomtom). Then OziExplorer files that GPSBabel
# writes from generated GPX: a track of 100,000 points (".plt") and a route of
# 20,000 points (".rte"), read into a document by the further formats' driver
# against GPSBabel's bare read of the same file (gpsbabel -i ozi -f FILE).
# Then a planner database of a 100,000-point track (gpsbabel -t -o gdb,ver=3,
# against GPSBabel's bare read, gpsbabel -t -i gdb -f FILE), KML files that
# GPSBabel writes: a 100,000-point track (gpsbabel -t -o kml,points=0; read as
# track points, thinned to the limit) and 50,000 placemarks (gpsbabel -w -o
# kml), each against GPSBabel's bare read (gpsbabel -i kml -f FILE), and a
# Garmin CSV POI file of 50,000 lines (against gpsbabel -i garmin_poi -f
# FILE). GPSBabel writes no listing: both sides only read.
# The drivers call the readers themselves and load only the libraries reading
# needs (bench/CMakeLists.txt); each file is also read by the same driver
# linked and started as the route planner (the "_as_program" drivers: every
# library the program loads, its application object and browser-engine set-up),
# which is the start a user gets: the "program" columns. With --lines the
# further formats' driver prints every row read, to check that a faster reader
# reads the same points.
# The three run in turn for each file (bench/pairs.sh: 5 runs unless
# VEXA_BENCH_RUNS says more); prints the median wall time and peak memory of
# each, with the median ratios of both Vexa figures to GPSBabel's, run by
# run, and their spread. A read that fails ends the script with an error and
# no ratio.
#
#   bench/formats_read.sh [path/to/vexa_bench_gpx_read [path/to/vexa_bench_more_read]]
#
# Needs: built drivers (scripts/build), gpsbabel, python3, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpx_read}"
more="${2:-$(dirname "$driver")/vexa_bench_more_read}"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver" "$more" "${driver}_as_program" "${more}_as_program"
export QT_QPA_PLATFORM=offscreen

# row LABEL FILE DRIVER -- GPSBABEL-ARGUMENTS...: one file read by the lean
# driver, the driver as the program, and GPSBabel; one line of the table,
# the label followed by the file's size in MiB.
row() {
  local label=$1 file=$2 reader=$3 size
  shift 4
  size=$(awk -v b="$(stat -c %s "$file")" 'BEGIN { printf "%.1f", b / 1048576 }')
  compare "$label $size" "$reader" "$file" -- "${reader}_as_program" "$file" -- gpsbabel "$@"
}

bench_load before
pair_table header "file MiB" Vexa program GPSB -- s MiB
for sample in "track 200000" "waypoints 20000" "route 5000"; do
  read -r kind count <<<"$sample"
  gpx="$work/$kind-$count.gpx"
  python3 "$root/bench/make_gpx.py" "$kind" "$count" "$gpx"
  row "$kind $count" "$gpx" "$driver" -- -i gpx -f "$gpx"
done
ov2="$work/pois-100000.ov2"
python3 "$root/bench/make_ov2.py" 100000 "$ov2"
row "pois 100000" "$ov2" "$driver" -- -i tomtom -f "$ov2"
for sample in "track 100000 -t plt" "route 20000 -r rte"; do
  read -r kind count switch ending <<<"$sample"
  gpx="$work/$kind-$count.gpx"
  ozi="$work/$kind-$count.$ending"
  python3 "$root/bench/make_gpx.py" "$kind" "$count" "$gpx"
  gpsbabel "$switch" -i gpx -f "$gpx" -o ozi -F "$ozi"
  row "$ending $count" "$ozi" "$more" -- "$switch" -i ozi -f "$ozi"
done
gpx="$work/track-100000.gpx"
gdb="$work/track-100000.gdb"
python3 "$root/bench/make_gpx.py" track 100000 "$gpx"
gpsbabel -t -i gpx -f "$gpx" -o gdb,ver=3 -F "$gdb"
row "gdb 100000" "$gdb" "$more" -- -t -i gdb -f "$gdb"
python3 "$root/bench/make_gpx.py" waypoints 50000 "$work/waypoints-50000.gpx"
gpsbabel -t -i gpx -f "$gpx" -o kml,points=0 -F "$work/track-100000.kml"
gpsbabel -w -i gpx -f "$work/waypoints-50000.gpx" -o kml -F "$work/placemarks-50000.kml"
for sample in "track-100000 kml-track 100000" "placemarks-50000 kml 50000"; do
  read -r file label count <<<"$sample"
  kml="$work/$file.kml"
  row "$label $count" "$kml" "$more" -- -i kml -f "$kml"
done
csv="$work/pois-50000.csv"
python3 "$root/bench/make_poi_csv.py" 50000 "$csv"
row "csv 50000" "$csv" "$more" -- -i garmin_poi -f "$csv"
bench_load after
