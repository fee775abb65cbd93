#!/usr/bin/env bash
# Times the route library's computer scan over a generated tree of 100,000
# files (2,000 of them route files of the seven endings, in 1,000 folders)
# against one `find` with the seven masks over the same tree. Target: the
# scan takes no longer than find. Best of three runs each, warm cache.
#
#   bench/library_scan.sh [path/to/vexa_bench_library_scan]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_library_scan}"
[ -x "$bench" ] || { echo "no vexa_bench_library_scan at $bench (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/vexa-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

python3 - "$work/tree" <<'PY'
import os, sys
base = sys.argv[1]
endings = ["vxr", "vxp", "itn", "gpx", "ov2", "gpi", "kml"]
made = 0
for d in range(1000):
    folder = os.path.join(base, "a%02d" % (d // 100), "b%03d" % d)
    os.makedirs(folder)
    for f in range(100):
        if f < 2:
            name = "route%03d_%d.%s" % (d, f, endings[(d * 2 + f) % 7])
        else:
            name = "file%03d.txt" % f
        open(os.path.join(folder, name), "w").close()
        made += 1
print("tree: %d files" % made)
PY

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
find_ms= scan_ms=
for _ in 1 2 3; do
  start=$(date +%s%N)
  found=$(find "$work/tree" -type f \( -iname '*.vxr' -o -iname '*.vxp' -o -iname '*.itn' -o -iname '*.gpx' \
    -o -iname '*.ov2' -o -iname '*.gpi' -o -iname '*.kml' \) | wc -l)
  took=$(ms "$start")
  if [ -z "$find_ms" ] || [ "$took" -lt "$find_ms" ]; then find_ms=$took; fi
  out=$("$bench" "$work/tree")
  took=${out##* files }
  took=${took% ms}
  if [ -z "$scan_ms" ] || [ "$took" -lt "$scan_ms" ]; then scan_ms=$took; fi
done
echo "find: $found files in $find_ms ms"
echo "scan: ${out% files*} files in $scan_ms ms (target: <= find)"
