#!/usr/bin/env bash
# Times writing a route of 100,000 points (or the count given): the program's
# writers, each in a headless driver that fills the document and writes it as
# Save as would (GPX 1.0 route, GPX 1.1 route with Garmin's extensions, a GPX
# track of a coordinate text, an itinerary), against GPSBabel reading and
# writing the same points (gpsbabel -i gpx -f FILE -o gpx -F OUT, with
# gpxver=1.1 for the 1.1 route; the itinerary through its transform filter).
# Prints wall time and peak memory side by side, the ratio of the times and
# of the peaks, and the machine's load average when it started.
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
peer_bench_setup "$driver"

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-8s %7s | %8s %8s | %10s %8s | %6s %6s\n' writer points "Vexa s" "peak MiB" "gpsbabel s" \
  "peak MiB" "time x" "peak x"
# writer, our output, GPSBabel's input (written by us), GPSBabel's arguments
row() {
  local kind="$1" ours="$2" input="$3"
  shift 3
  local vx_s vx_mb gb_s gb_mb
  read -r vx_s vx_mb < <(measure "$driver" "$kind" "$count" "$ours")
  read -r gb_s gb_mb < <(measure gpsbabel -i gpx -f "$input" "$@")
  awk -v k="$kind" -v n="$count" -v a="$vx_s" -v b="$vx_mb" -v c="$gb_s" -v d="$gb_mb" 'BEGIN {
    printf "%-8s %7d | %8.2f %8.1f | %10.2f %8.1f | %6.2f %6.2f\n", k, n, a, b, c, d,
      (c > 0 ? a / c : 0), (d > 0 ? b / d : 0) }'
}
row gpx10 "$work/route10.gpx" "$work/route10.gpx" -o gpx -F "$work/babel10.gpx"
row gpx11 "$work/route11.gpx" "$work/route11.gpx" -o gpx,gpxver=1.1 -F "$work/babel11.gpx"
row track "$work/track.gpx" "$work/track.gpx" -o gpx -F "$work/babeltrack.gpx"
row itn "$work/route.itn" "$work/route10.gpx" -x transform,wpt=rte -o tomtom_itn -F "$work/babel.itn"
