#!/usr/bin/env bash
# Times the alphabetical sort of a 100,000-point POI list with notes under
# German collation (model only) against what a user would otherwise run:
# GPSBabel's sort of the same list, read and written as unicsv, in the same
# run, with the ratio of the two.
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

# The benchmark writes the list it sorts; the median of five runs counts.
VEXA_SORT_BENCH_CSV="$work/pois.csv" "$bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/bench.csv" 2>/dev/null
vexa_ms=$(awk -F, '/_median"?,/ { printf "%.0f", $3 }' "$work/bench.csv")
read -r babel_s babel_mb < <(measure gpsbabel -i unicsv -f "$work/pois.csv" -x sort,shortname \
  -o unicsv -F "$work/sorted.csv")
babel_ms=$(awk -v s="$babel_s" 'BEGIN { printf "%.0f", s * 1000 }')

printf '%-28s %10s\n' "sort of 100,000 POIs" "ms"
printf '%-28s %10s\n' "Vexa (median of 5)" "$vexa_ms"
printf '%-28s %10s\n' "gpsbabel -x sort,shortname" "$babel_ms"
printf '%-28s %10s\n' "Vexa / gpsbabel" "$(ratio "$vexa_ms" "$babel_ms")"
