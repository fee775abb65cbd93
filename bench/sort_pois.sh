#!/usr/bin/env bash
# Times the alphabetical sort of a 100,000-point POI list with notes under
# German collation (model only) against what a user would otherwise run:
# GPSBabel's sort of the same list, read and written as unicsv, in the same
# run, in milliseconds. The two run in turn (bench/pairs.sh: 5 runs unless
# VEXA_BENCH_RUNS says more; ours the benchmark's median of 5 repetitions
# each run): the median of each and the median of the run-by-run ratios with
# their spread; a run that fails ends the script with an error and no ratio.
#
#   bench/sort_pois.sh [path/to/vexa_bench_sort_pois]
#
# Needs: a built benchmark (scripts/build), gpsbabel, GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_sort_pois}"
[ -x "$bench" ] || { echo "no benchmark at $bench (run scripts/build)" >&2; exit 1; }
command -v gpsbabel >/dev/null || { echo "gpsbabel is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$root/bench/measure.sh"
. "$root/bench/pairs.sh"

# The two sides in milliseconds; the benchmark writes the list it sorts (the
# peer's input).
ours() {
  VEXA_SORT_BENCH_CSV="$work/pois.csv" "$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/bench.csv" 2>/dev/null || return 1
  awk -F, '/_median"?,/ { printf "%.0f\n", $3 }' "$work/bench.csv"
}
theirs() { measure_ms gpsbabel -i unicsv -f "$work/pois.csv" -x sort,shortname -o unicsv -F "$work/sorted.csv"; }
ours >/dev/null
bench_load before
pair_table header "sort 100,000 POIs" Vexa GPSB -- ms
pairs "sort" ours theirs
pair_table row "sort 100000" Vexa GPSB -- ms
bench_load after
