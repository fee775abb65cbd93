#!/usr/bin/env bash
# Times the POI set chooser's queries over a generated catalogue of 20,000
# entries on 50 maps: the maps query from the catalogue's lines, a sets query
# of one map, and the maps query from the file (read as well) beside what a
# user would otherwise run to find one map's sets, in the same run, with the
# ratio of the last two:
#   xmllint --xpath 'count(//poi[map="Region 17"])' catalogue.xml
#
#   bench/catalogue.sh [path/to/vexa_bench_catalogue]
#
# Needs: a built benchmark (scripts/build), xmllint (libxml2-utils), GNU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_catalogue}"
[ -x "$bench" ] || { echo "no benchmark at $bench (run scripts/build)" >&2; exit 1; }
command -v xmllint >/dev/null || { echo "xmllint is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The benchmark's settings go to a home of its own.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
. "$root/bench/measure.sh"

# The medians of five runs count.
VEXA_CATALOGUE_BENCH_XML="$work/catalogue.xml" "$bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/bench.csv" 2>/dev/null
median() { awk -F, -v name="\"$1_median\"" '$1 == name { printf "%.1f", $3 }' "$work/bench.csv"; }
maps_ms=$(median BM_MapsQuery)
file_ms=$(median BM_MapsQueryFromTheFile)
sets_ms=$(median BM_SetsQueryOfOneMap)
for figure in "$maps_ms" "$file_ms" "$sets_ms"; do
  [ -n "$figure" ] || { echo "a query of the benchmark failed or gave no figure" >&2; exit 1; }
done
count=$(xmllint --xpath 'count(//poi[map="Region 17"])' "$work/catalogue.xml")
[ "$count" = 400 ] || { echo "xmllint counted $count entries of the map, not 400" >&2; exit 1; }
read -r lint_s lint_mb < <(measure xmllint --xpath 'count(//poi[map="Region 17"])' "$work/catalogue.xml")
lint_ms=$(awk -v s="$lint_s" 'BEGIN { printf "%.0f", s * 1000 }')

printf '%-44s %10s\n' "catalogue of 20,000 entries, 50 maps" "ms"
printf '%-44s %10s\n' "maps query (median of 5)" "$maps_ms"
printf '%-44s %10s\n' "sets query of one map (median of 5)" "$sets_ms"
printf '%-44s %10s\n' "maps query from the file (median of 5)" "$file_ms"
printf '%-44s %10s\n' "xmllint --xpath count of one map" "$lint_ms"
printf '%-44s %10s\n' "maps query from the file / xmllint" "$(ratio "$file_ms" "$lint_ms")"
