#!/usr/bin/env bash
# How reading grows with the file: every reader that has a peer in
# bench/formats_read.sh and bench/formats_peer.sh, on a file of 100,000 and
# one of 1,000,000 points of its kind, read by the program's reader (the
# lean read drivers) and by GPSBabel's pure read of the same file (gpsbabel
# [-w|-t|-r] -i FORMAT -f FILE -x nuketypes,waypoints,tracks,routes; for the
# KMZ archive, of the KML inside it: the filter leaves nothing to list, so
# GPSBabel only reads, where without an output format it would list every
# waypoint; bench/measure.sh says what the filter costs): TomTom POI
# (ov2), KML placemarks (kml) and a KML track (kmltrack), KMZ placemarks
# (kmz), GPX waypoints (gpx) and a GPX track (gpxtrack), an itinerary (itn),
# a Garmin CSV POI file (csv), OziExplorer waypoints, track and route (wpt,
# plt, rte), a planner database track (gdb) and a Garmin POI file (gpi); not
# the Marco Polo route, whose read by GPSBabel grows with the square of its
# points. Each figure is the processor
# time (user and system) of a run, less the same program's with a file of
# 10 points, per point (microseconds): on a loaded machine the wall time
# mostly measures the other processes. The two programs run in turn
# (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says more; a run of a side
# reads the three files); "growth" is the time a point takes at 1,000,000
# over the time it takes at 100,000 (1.00 is linear), "ratio" Vexa's time a
# point over GPSBabel's at 1,000,000, each the median of the runs with its
# spread. Before the clock runs, each file is read once by each side to
# count its points (ours as the drivers print the points read, GPSBabel's
# through its unicsv writer); a read that fails or a count that differs ends
# the script with an error. The files' points
# grow a little longer with their numbers (GPX and KML: 1.02 and 1.01 times
# the bytes a point at 1,000,000). VEXA_GROWTH_POINTS sets the smaller
# file's points (100000; the larger has ten times as many). The KMZ archive
# reads a tenth of those points (a KML inside a KMZ may hold 32 MiB, about
# 120,000 placemarks). With
# VEXA_GROWTH_BEFORE naming a folder
# that holds drivers of the same names built earlier, their figures follow
# in rows of their own ("before"), on the same files. VEXA_GROWTH_KINDS
# chooses the kinds (all unless it names some).
#
# Each row also gives the peak resident memory of our read over GPSBabel's
# at 10 points (the two programs' starts), at the smaller and at the larger
# file. Bar: at most 1.25 x at both of the larger sizes; a row over it is
# marked "over" and the script ends with status 1 after all rows.
#
#   bench/growth.sh [path/to/vexa_bench_gpx_read [path/to/vexa_bench_more_read]]
#
# (KMZ archives are read by vexa_bench_kmz_read beside the second driver.)
#
# Needs: built drivers (scripts/build), gpsbabel, python3, zip, GNU time.
# Makes up to about 300 MB of files in a scratch folder at a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpx_read}"
more="${2:-$(dirname "$driver")/vexa_bench_more_read}"
kmz="$(dirname "$more")/vexa_bench_kmz_read"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver" "$more" "$kmz"
command -v zip >/dev/null || { echo "zip is not installed" >&2; exit 1; }
small="${VEXA_GROWTH_POINTS:-100000}"
[[ "$small" =~ ^[0-9]+$ ]] && [ "$small" -ge 1000 ] ||
  { echo "VEXA_GROWTH_POINTS must be a number of at least 1000" >&2; exit 1; }
large=$((small * 10))
# The bar of the peak memory, at both sizes: at most this times GPSBabel's.
peak_bar=1.25
peaks_over=0

# cpu COMMAND...: the processor time (user and system) of one run, in
# seconds, and its peak resident memory in KiB.
cpu() {
  /usr/bin/time -f '%U %S %M' -o "$work/cpu.log" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
  awk '{ print $1 + $2, $3 }' "$work/cpu.log"
}

# gpx KIND COUNT: the generated GPX file of COUNT points (make_gpx.py's
# KIND), made once.
gpx() {
  [ -f "$work/$1-$2.gpx" ] || python3 "$root/bench/make_gpx.py" "$1" "$2" "$work/$1-$2.gpx"
  echo "$work/$1-$2.gpx"
}

# make_file KIND COUNT: the file of COUNT points of the kind; prints its path.
make_file() {
  local kind=$1 count=$2 f="$work/$1-$2"
  case "$kind" in
    ov2) python3 "$root/bench/make_ov2.py" "$count" "$f.ov2"; echo "$f.ov2" ;;
    gpx) gpx waypoints "$count" ;;
    gpxtrack) gpx track "$count" ;;
    itn) awk -v n="$count" -f "$root/bench/make_itn.awk" >"$f.itn"; echo "$f.itn" ;;
    csv) python3 "$root/bench/make_poi_csv.py" "$count" "$f.csv"; echo "$f.csv" ;;
    kml) gpsbabel -w -i gpx -f "$(gpx waypoints "$count")" -o kml -F "$f.kml"; echo "$f.kml" ;;
    kmltrack) gpsbabel -t -i gpx -f "$(gpx track "$count")" -o kml,points=0 -F "$f.kml"; echo "$f.kml" ;;
    kmz)
      mkdir -p "$f"
      gpsbabel -w -i gpx -f "$(gpx waypoints "$count")" -o kml -F "$f/doc.kml"
      (cd "$f" && zip -q "../$kind-$count.kmz" doc.kml)
      echo "$f.kmz" ;;
    wpt) gpsbabel -w -i gpx -f "$(gpx waypoints "$count")" -o ozi -F "$f.wpt"; echo "$f.wpt" ;;
    plt) gpsbabel -t -i gpx -f "$(gpx track "$count")" -o ozi -F "$f.plt"; echo "$f.plt" ;;
    rte) gpsbabel -r -i gpx -f "$(gpx route "$count")" -o ozi -F "$f.rte"; echo "$f.rte" ;;
    gdb) gpsbabel -t -i gpx -f "$(gpx track "$count")" -o gdb,ver=3 -F "$f.gdb"; echo "$f.gdb" ;;
    gpi) gpsbabel -w -i gpx -f "$(gpx waypoints "$count")" -o garmin_gpi -F "$f.gpi"; echo "$f.gpi" ;;
  esac
}

# The sides of a kind: each reads the three files ($files: 10, $base and
# ten times as many points; GPSBabel's $peer_files, the KML inside a KMZ archive)
# and prints the three processor times, then the three peaks.
side_figures() {
  local run times=() peaks=()
  while read -r run; do times+=("${run% *}") peaks+=("${run#* }"); done
  echo "${times[*]} ${peaks[*]}"
}
ours_side() {
  local f
  for f in "${files[@]}"; do cpu "$reader" "$f" || return 1; done | side_figures
}
theirs_side() {
  local f
  for f in "${peer_files[@]}"; do cpu gpsbabel "${babel[@]}" "$f" "${babel_pure[@]}" || return 1; done | side_figures
}

# growth_row LABEL: the row of $work/pairs.txt (ours | GPSBabel's, three
# times and three peaks a run): microseconds a point at $base and ten times
# as many, the growth and the ratio, medians of the runs, with the spread of
# the growths and ratios; then the ratios of the peak memory at the three
# sizes (medians; they hardly move from run to run), followed by "over" when
# the one at $base or at ten times as many is over the bar ($peak_bar), and
# then it returns 1.
growth_row() {
  python3 - "$work/pairs.txt" "$1" "$base" "$peak_bar" <<'EOF'
import statistics, sys
runs = [[list(map(float, side.split())) for side in line.split("|")] for line in open(sys.argv[1]) if line.strip()]
small = int(sys.argv[3])
def per_point(t):
    # microseconds a point in the smaller and in the larger file, the start
    # taken off
    return (t[1] - t[0]) * 1e6 / small, (t[2] - t[0]) * 1e6 / (10 * small)
def ratio(a, b):
    return a / b if b > 0 else float("inf")
rows = []
for ours, theirs in runs:
    (v1, v2), (g1, g2) = per_point(ours), per_point(theirs)
    rows.append((v1, v2, ratio(v2, v1), g1, g2, ratio(g2, g1), ratio(v2, g2)))
def med(k):
    return statistics.median(r[k] for r in rows)
def spread(k):
    v = sorted(r[k] for r in rows)
    return "%.2f (%.2f-%.2f)" % (statistics.median(v), v[0], v[-1])
peaks = [statistics.median(ratio(ours[3 + k], theirs[3 + k]) for ours, theirs in runs) for k in range(3)]
over = max(peaks[1:]) > float(sys.argv[4])
print("%-22s | %9.3f %9.3f %-18s | %9.3f %9.3f %-18s | %-18s | %.2f %.2f %.2f%s" % (
    sys.argv[2], med(0), med(1), spread(2), med(3), med(4), spread(5), spread(6),
    peaks[0], peaks[1], peaks[2], " over" if over else ""))
sys.exit(1 if over else 0)
EOF
}

bench_load before
printf '%-22s | %9s %9s %-18s | %9s %9s %-18s | %-18s | %s\n' "cpu us a point" "Vexa $small" "at $large" growth \
  "GPSB $small" "at $large" growth "ratio at $large" "peak x at 10 / $small / $large"
for kind in ${VEXA_GROWTH_KINDS:-ov2 kml kmltrack kmz gpx gpxtrack itn csv wpt plt rte gdb gpi}; do
  case "$kind" in
    ov2) reader=$driver babel=(-w -i tomtom -f) label="OV2 POIs" ;;
    kml) reader=$more babel=(-w -i kml -f) label="KML placemarks" ;;
    kmltrack) reader=$more babel=(-t -i kml -f) label="KML track" ;;
    kmz) reader=$kmz babel=(-w -i kml -f) label="KMZ placemarks" ;;
    gpx) reader=$driver babel=(-w -i gpx -f) label="GPX waypoints" ;;
    gpxtrack) reader=$driver babel=(-t -i gpx -f) label="GPX track" ;;
    itn) reader=$driver babel=(-r -i tomtom_itn -f) label="ITN itinerary" ;;
    csv) reader=$more babel=(-w -i garmin_poi -f) label="CSV POIs" ;;
    wpt) reader=$more babel=(-w -i ozi -f) label="Ozi waypoints" ;;
    plt) reader=$more babel=(-t -i ozi -f) label="Ozi track" ;;
    rte) reader=$more babel=(-r -i ozi -f) label="Ozi route" ;;
    gdb) reader=$more babel=(-t -i gdb -f) label="GDB track" ;;
    gpi) reader=$more babel=(-w -i garmin_gpi -f) label="Garmin POIs" ;;
    *) echo "no kind $kind" >&2; exit 1 ;;
  esac
  base=$small
  [ "$kind" != kmz ] || { base=$((small / 10)); label="$label at $base"; }
  files=() peer_files=()
  # A KML track is thinned as it is read: the count keeps every point.
  option=""
  [ "$kind" != kmltrack ] || option=--all
  for count in 10 "$base" "$((base * 10))"; do
    files+=("$(make_file "$kind" "$count")")
    if [ "$kind" = kmz ]; then peer_files+=("$work/kmz-$count/doc.kml"); else peer_files+=("${files[-1]}"); fi
    theirs=$(babel_points "${babel[@]}" "${peer_files[-1]}")
    ours=$(our_points "$reader" "${files[-1]}" $option)
    same_points "$label, $count points" "$ours" "$theirs"
  done
  ours_reader=$reader
  for folder in "$(dirname "$driver")" ${VEXA_GROWTH_BEFORE:+"$VEXA_GROWTH_BEFORE"}; do
    [ "$folder" = "$(dirname "$driver")" ] && name=$label || name="$label (before)"
    reader="$folder/$(basename "$ours_reader")"
    pairs "$name" ours_side theirs_side
    growth_row "$name" || [ "$name" != "$label" ] || peaks_over=1
  done
  rm -rf "$work"/*-"$base"* "$work"/*-"$((base * 10))"*
done
bench_load after
[ "$peaks_over" = 0 ] || { echo "a reader's peak memory is over $peak_bar x GPSBabel's (rows marked over)" >&2; exit 1; }
