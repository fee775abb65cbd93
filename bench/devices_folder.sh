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

echo "listing 20,000 objects: $("$bench" list "$work/devices" "$id" itn) ms (target < 500)"

head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/local/big.bin"
sync
start=$(date +%s%N); cp "$work/local/big.bin" "$work/cp-copy.bin"; sync; cp_ms=$(ms "$start")
rm -f "$work/cp-copy.bin"
start=$(date +%s%N); "$bench" to "$work/devices" "$id" "$work/local/big.bin" '\Internal Storage\big.bin' >/dev/null; sync; to_ms=$(ms "$start")
start=$(date +%s%N); "$bench" from "$work/devices" "$id" '\Internal Storage\big.bin' "$work/local/back.bin" >/dev/null; sync; from_ms=$(ms "$start")
cmp -s "$work/local/big.bin" "$work/local/back.bin" || { echo "the copied file differs" >&2; exit 1; }
echo "200 MB: cp ${cp_ms} ms, to the device ${to_ms} ms, from the device ${from_ms} ms (target: within 20% of cp)"
