#!/usr/bin/env bash
# The start a user gets before the file's first byte is read. The read
# driver as the program (bench/DriverStart.h: linked as the route planner,
# so its dynamic loader maps every library the program links, and started as
# the program's main starts) with an itinerary of one point, against
# GPSBabel's whole pure read of an itinerary of 50,000 points; then both
# with the 50,000 points (the whole read as the program). Under strace, the
# time from the driver's start to its opening of the file against GPSBabel's
# whole read under the same tracing (tracing slows the loading of libraries
# most, so this ratio is the harsher one). First it prints the number of
# libraries the driver as the program loads at its start (ldd).
# VEXA_START_PRELOAD (shared libraries, separated by blanks) adds a column:
# the driver with those libraries preloaded, for example the libraries the
# program loads only when a feature first needs them, which gives the start
# as it was when the program linked them.
#
#   bench/start_first_byte.sh [path/to/vexa_bench_gpx_read_as_program]
#
# Needs: a built driver (scripts/build), gpsbabel, GNU time, python3; strace
# for the first byte (its table is left out without it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
driver="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_gpx_read_as_program}"
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"
peer_bench_setup "$driver"
export QT_QPA_PLATFORM=offscreen

one="$work/points-1.itn"
many="$work/points-50000.itn"
awk -v n=1 -f "$root/bench/make_itn.awk" >"$one"
awk -v n=50000 -f "$root/bench/make_itn.awk" >"$many"
same_points "itn 50000" "$(our_points "$driver" "$many")" "$(babel_points -r -i tomtom_itn -f "$many")"
babel=(gpsbabel -r -i tomtom_itn -f "$many" "${babel_pure[@]}")

echo "libraries loaded at the start: $(ldd "$driver" | grep -c '=>')"
preload=${VEXA_START_PRELOAD:-}
columns=(program) preloaded=()
if [ -n "$preload" ]; then
  echo "preloaded: $preload ($(LD_PRELOAD="$preload" ldd "$driver" | grep -c '=>') libraries)"
  columns+=(preloaded)
  preloaded=(-- env LD_PRELOAD="$preload" "$driver")
fi
bench_load before
pair_table header "start" "${columns[@]}" GPSB -- s MiB
compare "1 point / 50000" "$driver" "$one" "${preloaded[@]}" ${preload:+"$one"} -- "${babel[@]}"
compare "50000 / 50000" "$driver" "$many" "${preloaded[@]}" ${preload:+"$many"} -- "${babel[@]}"

# The first byte: from the driver's exec to its opening of the file, against
# GPSBabel's exec to its exit, both traced alike (strace's own timestamps).
traced_ms() {
  local log="$work/strace.log"
  strace -f -ttt -e trace=execve,openat,exit_group -o "$log" "${strace_env[@]}" "$@" >/dev/null 2>&1 || return 1
  python3 - "$log" "$1" "$2" <<'PY'
import sys
path, program, file = sys.argv[1:4]
lines = [l.split(None, 2) for l in open(path) if l.strip()]
start = next(float(l[1]) for l in lines if l[2].startswith("execve("))
if program.endswith("gpsbabel"):
    end = max(float(l[1]) for l in lines)
else:
    end = next(float(l[1]) for l in lines if l[2].startswith("openat(") and '"%s"' % file in l[2])
print("%.0f" % ((end - start) * 1000))
PY
}
strace_env=()
first_byte() { traced_ms "$driver" "$one"; }
first_byte_preloaded() {
  local strace_env=(-E "LD_PRELOAD=$preload")
  traced_ms "$driver" "$one"
}
babel_traced() { traced_ms "${babel[@]}"; }
if command -v strace >/dev/null; then
  sides=(first_byte) names=("first byte")
  [ -z "$preload" ] || { sides+=(first_byte_preloaded); names+=(preloaded); }
  pairs "first byte" "${sides[@]}" babel_traced
  pair_table header "under strace" "${names[@]}" "GPSB" -- ms
  pair_table row "1 point / 50000" "${names[@]}" "GPSB" -- ms
fi
bench_load after
