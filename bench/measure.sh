# Sourced by the benchmark scripts; measure needs $work, a scratch folder.
# measure COMMAND...: prints "seconds peak-MiB" of one run under GNU time,
# the seconds to the millisecond (GNU time's own clock counts hundredths,
# too coarse for a read of 60 ms).
measure() {
  local log="$work/time.log" start end
  start=${EPOCHREALTIME/,/.}
  /usr/bin/time -v -o "$log" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; cat "$log" >&2; exit 1; }
  end=${EPOCHREALTIME/,/.}
  awk -F': ' -v start="$start" -v end="$end" '
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.3f %.1f\n", end - start, kb / 1024 }' "$log"
}

# ratio A B: A / B with two decimals ("-" when B is zero): the figures of a
# benchmark are compared with the peer's of the same run, never with a fixed
# time.
ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "-"; else printf "%.2f\n", a / b }'
}

# peer_bench_setup DRIVER...: stops unless the drivers are built and GPSBabel and
# GNU time are installed; then makes $work (removed at exit) and a home of its
# own under it, from which the driver reads its settings.
peer_bench_setup() {
  local d
  for d in "$@"; do
    [ -x "$d" ] || { echo "no driver at $d (run scripts/build)" >&2; exit 1; }
  done
  command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed" >&2; exit 1; }
  [ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 1; }
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  mkdir -p "$HOME"
}

# GPSBabel's pure read. Without an output format GPSBabel lists every
# waypoint it read on standard output (`gpsbabel -i gpx -f FILE` prints a
# line a waypoint), work our readers do not do: 22 % more instructions on a
# CSV POI file of 50,000 lines, 10 % on a KML file of 50,000 placemarks. Its
# read beside ours therefore ends with a filter that removes everything read
# (`gpsbabel [-w|-t|-r] -i FORMAT -f FILE -x nuketypes,waypoints,tracks,routes`):
# nothing is left to list, and nothing is written. The filter adds nothing
# worth counting to the read: the same read handed to a writer that writes
# none of its points (-o igc for waypoints, -o tomtom for a route or a track,
# into /dev/null) runs the same instructions within 0.1 % (callgrind, the
# CSV, KML and itinerary files of 50,000 points), and a route, which GPSBabel
# does not list, reads with the filter in 0.13 % more instructions than
# without it.
babel_pure=(-x nuketypes,waypoints,tracks,routes)

# babel_points ARGUMENTS...: the number of points GPSBabel reads with
# ARGUMENTS ([-w|-t|-r] -i FORMAT -f FILE: the points of that kind,
# waypoints unless one is named), counted once outside the timed runs by
# its unicsv writer (a heading, then a line a point), after checking that
# its pure read with the same arguments writes nothing. A read that fails
# or writes, or no point, ends the script with an error (call it as
# n=$(babel_points ...)).
babel_points() {
  local out count
  out=$(gpsbabel "$@" "${babel_pure[@]}" 2>"$work/babel.err") ||
    { echo "GPSBabel failed: gpsbabel $*; no ratio" >&2; cat "$work/babel.err" >&2; exit 1; }
  [ -z "$out" ] || { echo "GPSBabel's pure read wrote on its output: gpsbabel $* ${babel_pure[*]}" >&2; exit 1; }
  gpsbabel "$@" -o unicsv -F "$work/babel-count.csv" 2>"$work/babel.err" ||
    { echo "GPSBabel failed: gpsbabel $* -o unicsv; no ratio" >&2; cat "$work/babel.err" >&2; exit 1; }
  count=$(($(wc -l <"$work/babel-count.csv") - 1))
  [ "$count" -gt 0 ] || { echo "GPSBabel read no point: gpsbabel $*" >&2; exit 1; }
  echo "$count"
}

# our_points COMMAND...: the number of points a read driver reads, from the
# first line it prints ("N points ..." or, where the reading keeps fewer
# than it read, "N points, M read": then M), once outside the timed runs. A
# read that fails or prints no number ends the script with an error (call it
# as n=$(our_points ...)).
our_points() {
  local out
  out=$("$@" 2>"$work/ours.err") || { echo "failed: $*; no ratio" >&2; cat "$work/ours.err" >&2; exit 1; }
  python3 -c '
import re, sys
m = re.match(r"(\d+) points(?:, (\d+) read)?", sys.argv[1])
if not m:
    sys.exit("the driver printed no number of points: %r" % sys.argv[1][:200])
print(m.group(2) or m.group(1))' "$(head -n 1 <<<"$out")"
}

# same_points LABEL OURS GPSBABEL: ends the script with an error, before any
# ratio, when the two programs read different numbers of points.
same_points() {
  [ "$2" = "$3" ] || { echo "$1: Vexa read $2 points, GPSBabel $3; no ratio" >&2; exit 1; }
}
