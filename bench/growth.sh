#!/usr/bin/env bash
# How reading grows with the file: a TomTom POI file, KML placemarks and GPX
# waypoints of 100,000 and 1,000,000 points, each read by the program's
# reader (the lean read drivers of bench/formats_read.sh) and by GPSBabel's
# bare read (gpsbabel -i tomtom|kml|gpx -f FILE) in the same run. Each figure
# is the processor time (user and system) of the best of three runs, less the
# same program's with a file of 10 points, per point (microseconds): on a
# loaded machine the wall time mostly measures the other processes. "growth"
# is the time a point takes at 1,000,000 over the time it takes at 100,000
# (1.00 is linear), and the ratios are Vexa's time a point over GPSBabel's.
# The files' points grow a little longer with their numbers (GPX and KML:
# 1.02 and 1.01 times the bytes a point at 1,000,000). With VEXA_GROWTH_BEFORE
# naming a folder that holds drivers of the same names built earlier, their
# figures follow in rows of their own ("before"), on the same files.
#
#   bench/growth.sh [path/to/vexa_bench_gpx_read [path/to/vexa_bench_more_read]]
#
# Needs: built drivers (scripts/build), gpsbabel, python3, GNU time. Makes
# about 600 MB of files in a scratch folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpx_read}"
more="${2:-$(dirname "$driver")/vexa_bench_more_read}"
. "$root/bench/measure.sh"
peer_bench_setup "$driver" "$more"

# best COMMAND...: the least processor time (user and system) of three runs,
# in seconds.
best() {
  local s b=""
  for _ in 1 2 3; do
    /usr/bin/time -f '%U %S' -o "$work/cpu.log" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    s=$(awk '{ print $1 + $2 }' "$work/cpu.log")
    b=$(awk -v a="$s" -v b="$b" 'BEGIN { print (b == "" || a < b) ? a : b }')
  done
  echo "$b"
}

# waypoints COUNT: the GPX file of COUNT waypoints, made once.
waypoints() {
  [ -f "$work/waypoints-$1.gpx" ] || python3 "$root/bench/make_gpx.py" waypoints "$1" "$work/waypoints-$1.gpx"
  echo "$work/waypoints-$1.gpx"
}

# make_file KIND COUNT: the file of COUNT points of the kind; prints its path.
make_file() {
  local kind=$1 count=$2
  case "$kind" in
    ov2)
      python3 "$root/bench/make_ov2.py" "$count" "$work/pois-$count.ov2"
      echo "$work/pois-$count.ov2" ;;
    gpx) waypoints "$count" ;;
    kml)
      gpsbabel -w -i gpx -f "$(waypoints "$count")" -o kml -F "$work/placemarks-$count.kml"
      echo "$work/placemarks-$count.kml" ;;
  esac
}

# per_point START FILE100K FILE1M COMMAND...: microseconds per point at
# 100,000 and at 1,000,000 points (COMMAND FILE, less COMMAND START).
per_point() {
  local start=$1 f1=$2 f2=$3
  shift 3
  local s t1 t2
  s=$(best "$@" "$start")
  t1=$(best "$@" "$f1")
  t2=$(best "$@" "$f2")
  awk -v s="$s" -v a="$t1" -v b="$t2" 'BEGIN { printf "%.3f %.3f\n", (a - s) * 10, (b - s) }'
}

printf '%-22s | %12s %12s %7s | %12s %12s %7s | %7s %7s\n' "cpu us a point" "Vexa 100k" "at 1M" growth \
  "gpsbabel" "at 1M" growth "ratio" "at 1M"
for kind in ov2 kml gpx; do
  case "$kind" in
    ov2) reader=$(basename "$driver") babel=tomtom label="OV2 POIs" ;;
    kml) reader=$(basename "$more") babel=kml label="KML placemarks" ;;
    gpx) reader=$(basename "$driver") babel=gpx label="GPX waypoints" ;;
  esac
  small=$(make_file "$kind" 10)
  f1=$(make_file "$kind" 100000)
  f2=$(make_file "$kind" 1000000)
  read -r g1 g2 < <(per_point "$small" "$f1" "$f2" gpsbabel -i "$babel" -f)
  for folder in "$(dirname "$driver")" ${VEXA_GROWTH_BEFORE:+"$VEXA_GROWTH_BEFORE"}; do
    read -r v1 v2 < <(per_point "$small" "$f1" "$f2" "$folder/$reader")
    [ "$folder" = "$(dirname "$driver")" ] && name=$label || name="$label (before)"
    printf '%-22s | %12s %12s %7s | %12s %12s %7s | %7s %7s\n' "$name" "$v1" "$v2" "$(ratio "$v2" "$v1")" \
      "$g1" "$g2" "$(ratio "$g2" "$g1")" "$(ratio "$v1" "$g1")" "$(ratio "$v2" "$g2")"
  done
  rm -f "$f1" "$f2"
done
