#!/usr/bin/env bash
# Runs a benchmark under load: one busy loop pinned to each of the cores in
# VEXA_BUSY_CORES ("6 7" unless it says others; the cores the benchmark runs
# on), for as long as the command runs, then ends the loops. The benchmark's
# status is this script's.
#
#   bench/loaded.sh taskset -c 6,7 bench/formats_peer.sh
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: bench/loaded.sh COMMAND..." >&2; exit 2; }
busy=()
stop_busy() {
  local pid
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  busy=()
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
for core in ${VEXA_BUSY_CORES:-6 7}; do
  taskset -c "$core" sh -c 'while :; do :; done' &
  busy+=($!)
done
echo "busy loops on cores ${VEXA_BUSY_CORES:-6 7}"
"$@"
