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
