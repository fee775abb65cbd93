#!/usr/bin/env bash
# Times the portable-device layer on its folder back end (simulated devices):
#  - WPD_FindAllFilesWithExt over 20,000 objects (target: under 0.5 s);
#  - a 200 MB file copied to and from a device, against cp on the same disk
#    (target: within 20%).
# With a real device the same copy is compared by hand with mtp-sendfile and
# mtp-getfile (Debian package mtp-tools, installed only for that run).
#
#   bench/devices_folder.sh [path/to/vexa_bench_devices]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="${1:-${VEXA_BUILD_DIR:-$root/build}/bench/vexa_bench_devices}"
[ -x "$bench" ] || { echo "no vexa_bench_devices at $bench (run scripts/build)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/vexa-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
id='usb#vid_091e&pid_4cb4&mtp#bench#'
dev="$work/devices/nav"
mkdir -p "$dev/Internal Storage" "$work/local"
printf '[device]\r\nid=%s\r\nfriendly=Bench Nav\r\ndescription=Bench\r\n' "$id" >"$dev/device.ini"

# 20,000 objects: 200 folders of 99 files, one in nine an itinerary.
python3 - "$dev/Internal Storage" <<'PY'
import os, sys
base = sys.argv[1]
for d in range(200):
    folder = os.path.join(base, "folder%03d" % d)
    os.makedirs(folder)
    for f in range(99):
        ext = "itn" if f % 9 == 0 else "gpx"
        open(os.path.join(folder, "file%03d.%s" % (f, ext)), "w").close()
PY

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }

echo "listing 20,000 objects: $("$bench" list "$work/devices" "$id" itn) (target < 500 ms)"

head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/local/big.bin"
sync

# Best of three runs, each ending with its data on the disk (sync). Our
# operations are timed inside the program (it prints "<n> ms"), so that loading
# the program's libraries does not count; cp is timed from outside.
best() {
  local best_ms=
  for _ in 1 2 3; do
    [ "$1" = from ] || rm -f "$work/cp-copy.bin" "$dev/Internal Storage/big.bin"
    rm -f "$work/local/back.bin"
    sync
    local start took synced
    start=$(date +%s%N)
    if [ "$1" = cp ]; then
      "$@"
      took=$(ms "$start")
    else
      took=$("$bench" "$@" | sed 's/ ms.*//')
    fi
    start=$(date +%s%N); sync; synced=$(ms "$start")
    took=$((took + synced))
    if [ -z "$best_ms" ] || [ "$took" -lt "$best_ms" ]; then best_ms=$took; fi
  done
  echo "$best_ms"
}
cp_ms=$(best cp "$work/local/big.bin" "$work/cp-copy.bin")
to_ms=$(best to "$work/devices" "$id" "$work/local/big.bin" '\Internal Storage\big.bin')
# The copy from the device needs the file there.
"$bench" to "$work/devices" "$id" "$work/local/big.bin" '\Internal Storage\big.bin' >/dev/null
from_ms=$(best from "$work/devices" "$id" '\Internal Storage\big.bin' "$work/local/back.bin")
cmp -s "$work/local/big.bin" "$work/local/back.bin" || { echo "the copied file differs" >&2; exit 1; }
echo "200 MB, best of three: cp ${cp_ms} ms, to the device ${to_ms} ms, from the device ${from_ms} ms (target: within 20% of cp)"
