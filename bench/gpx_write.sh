#!/usr/bin/env bash
# Times writing a route of 100,000 points (or the count given): the program's
# writers, each in a headless driver that fills the document and writes it as
# Save as would (GPX 1.0 route, GPX 1.1 route with Garmin's extensions, a GPX
# track of a coordinate text, an itinerary), against GPSBabel reading and
# writing the same points (gpsbabel -i gpx -f FILE -o gpx -F OUT, with
# gpxver=1.1 for the 1.1 route; the itinerary through its transform filter).
# The two run in turn (bench/pairs.sh: 5 runs unless VEXA_BENCH_RUNS says
# more); prints the median wall time and peak memory of each, the median
# ratios of the times and of the peaks, run by run, with their spread, and
# the machine's load average before and after. A run that fails ends the
# script with an error and no ratio.
#
#   bench/gpx_write.sh [path/to/vexa_bench_gpx_write] [points]
#
# Bars on a quiet machine: GPX 1.0 at most 1.0 x GPSBabel's whole process,
# GPX 1.1 at most 1.5 x, peak memory at most 2 x GPSBabel's.
#
# Needs: a built driver (scripts/build), gpsbabel, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpx_write}"
count="${2:-100000}"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver"

bench_load before
pair_table header writer Vexa GPSB -- s MiB
# writer, our output, GPSBabel's input (written by us), GPSBabel's arguments.
# GPSBabel's input is the file our first run wrote, so ours runs once first.
row() {
  local kind="$1" ours="$2" input="$3"
  shift 3
  [ -f "$input" ] || measure "$driver" "$kind" "$count" "$ours" >/dev/null
  compare "$kind $count" "$driver" "$kind" "$count" "$ours" -- gpsbabel -i gpx -f "$input" "$@"
}
row gpx10 "$work/route10.gpx" "$work/route10.gpx" -o gpx -F "$work/babel10.gpx"
row gpx11 "$work/route11.gpx" "$work/route11.gpx" -o gpx,gpxver=1.1 -F "$work/babel11.gpx"
row track "$work/track.gpx" "$work/track.gpx" -o gpx -F "$work/babeltrack.gpx"
row itn "$work/route.itn" "$work/route10.gpx" -x transform,wpt=rte -o tomtom_itn -F "$work/babel.itn"
bench_load after
