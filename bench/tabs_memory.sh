#!/usr/bin/env bash
# The memory of the route planner with ten files open, each in a tab of its
# own, beside QMapShack with the same ten files, in one run on the same
# cores, under one virtual X server; and the time the route planner takes to
# show again a tab whose page it let go, beside one whose page it kept.
#
# The files are ten GPX tracks of about 2,000 points (bench/make_gpx.py, each
# a different log; VEXA_BENCH_POINTS sets another number). Both programs draw the same map: web-mercator tiles of a
# local tile server on the loopback (bench/tile_server.py), the route
# planner's as its OpenStreetMap tile address (handed out by the stand-in
# data server; its map provider and routing never answer), QMapShack's as
# the active TMS map of its view, centred on the first track at 70 m a pixel
# (as bench/startup_drawn.sh does). Windows of the screen's size.
#
# The route planner is a user past the first run; its home is warmed by one
# start first. It starts with the first file and is handed the other nine by
# second starts, as a user who opens them from the file manager; it counts as
# ready once each of the ten tabs reported its map loaded (its stage log).
# QMapShack starts with the ten files on its command line in a private home
# and counts as ready once the screen stayed the same for two seconds. Then,
# for both, the memory of the process and all its descendants (the browser
# engine's helper processes for the route planner) is read once it has
# settled (the summed resident memory changed less than 1 % over two
# seconds, at most 30 s):
#   RSS       resident set size, summed as each process counts it;
#   distinct  the resident pages of the whole tree, each physical page
#             counted once however many of its processes map it
#             (/proc/PID/pagemap);
#   PSS       proportional set size (shared pages divided among all the
#             processes of the machine that share them; it depends on what
#             else runs, so it is only printed beside the others).
# The two programs take turns (one pair a run, the first of the pair
# alternating); each pair gives its ratios, and the script prints the
# median of the pair-by-pair ratios with their spread (lowest-highest).
#
# After its memory, each run of the route planner switches tabs with the
# keyboard, ten times, each timed from the key to the last change of the
# map area before it stayed the same for a second; the stage log says which
# of them had its page let go and rebuilt ("tab N page rebuilt"). The first
# switch, Ctrl+Shift+Tab to the tab shown before the last one, is left out
# of the figures: it carries the one-time redraw of that page for the
# settings the start's downloads changed after it was shown. Then Ctrl+Tab
# back, and three times over: Ctrl+Tab on to the next tab (its page was let
# go: rebuilt), Ctrl+Shift+Tab back to the tab just left (kept), Ctrl+Tab
# again (kept). Each switch to a rebuilt tab and the switch to a kept one
# that follows it make a pair; the script prints the median time of the
# switches to a kept tab and of those to a rebuilt one, and the median of
# the pair-by-pair ratios (rebuilt over kept) with their spread.
#
#   taskset -c 6,7 bench/tabs_memory.sh [runs] [path/to/vexa]
#
# Bars: ten tabs <= 1.0 x QMapShack's memory by summed RSS and by distinct
# pages (the medians of the run-by-run ratios); a switch to a rebuilt tab
# <= 2 x a switch to a kept one (the median of the pairs' ratios). The script
# holds its figures against the bars and ends with status 1 when one is
# missed. A side that did not run (no QMapShack, a start that ended early, a
# map that never loaded, a tree with no memory, a switch that changed
# nothing, no switch to a rebuilt tab) ends the script with status 1 and no
# ratio.
#
# VEXA_BENCH_LOG=FILE adds the route planner's stage log of each run to the
# file.
# VEXA_BENCH_DETAIL=1 also prints each process of the route planner's tree
# (its kind, PSS, RSS and private dirty memory) once it has settled.
#
# Needs: a built vexa (scripts/build), qmapshack, python3, Xvfb, xdotool,
# xprop; root (or CAP_SYS_ADMIN) for the physical page numbers of pagemap.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs="${1:-5}"
vexa="${2:-${VEXA_BUILD_DIR:-$root/build}/src/mainwindow/vexa}"
[ -x "$vexa" ] || { echo "no vexa at $vexa (run scripts/build)" >&2; exit 1; }
command -v qmapshack >/dev/null || { echo "QMapShack is not installed: no comparison" >&2; exit 1; }
wait_s="${VEXA_BENCH_WAIT:-180}"
files=10
points="${VEXA_BENCH_POINTS:-2000}"

work=$(mktemp -d)
. "$root/bench/stand_in.sh"
. "$root/bench/xvfb.sh"
. "$root/bench/qmapshack.sh"
peer_pid=""
stop_peer() {
  [ -n "$peer_pid" ] || return 0
  kill "$peer_pid" 2>/dev/null || true
  for _ in $(seq 1 100); do kill -0 "$peer_pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" 2>/dev/null || true
  peer_pid=""
}
trap 'stop_vexa; stop_peer; stop_stand_in; stop_xvfb; rm -rf "$work"' EXIT
# fail WHAT: a side did not run; the script ends without a ratio.
fail() {
  echo "FAILED: $*; no ratio" >&2
  exit 1
}

start_xvfb
start_local_map
answer_boxes_start
mkdir -p "$work/files"
for i in $(seq 1 "$files"); do
  python3 "$root/bench/make_gpx.py" track $((points + i)) "$work/files/Track$i.gpx"
done

# descendants PID: the process and all its descendants, one a line.
descendants() {
  local child
  echo "$1"
  for child in $(pgrep -P "$1"); do descendants "$child"; done
}

# tree_memory PID: "processes RSS-MiB distinct-MiB PSS-MiB" of the process
# and all its descendants (a process that ended meanwhile counts nothing).
# Distinct: the physical pages present in any of their mappings, each once
# (pagemap entries of the mappings that have resident pages).
tree_memory() {
  descendants "$1" | python3 -c '
import array, sys
PRESENT, PFN = 1 << 63, (1 << 55) - 1
rss = pss = 0
count = 0
pages = set()
unknown = False
for pid in sys.stdin.read().split():
    try:
        rollup = open("/proc/%s/smaps_rollup" % pid).read().splitlines()
        smaps = open("/proc/%s/smaps" % pid).read().splitlines()
        pagemap = open("/proc/%s/pagemap" % pid, "rb")
    except OSError:
        continue
    count += 1
    for line in rollup:
        key, _, value = line.partition(":")
        if key == "Rss":
            rss += int(value.split()[0])
        elif key == "Pss":
            pss += int(value.split()[0])
    ranges = []
    for line in smaps:
        head = line.split(None, 1)[0]
        if "-" in head and not head.endswith(":"):
            start, end = (int(x, 16) for x in head.split("-"))
        elif head == "Rss:" and int(line.split()[1]) > 0:
            ranges.append((start, end))
    with pagemap:
        for start, end in ranges:
            try:
                pagemap.seek(start // 4096 * 8)
                entries = array.array("Q", pagemap.read((end - start) // 4096 * 8))
            except (OSError, OverflowError):
                continue
            for e in entries:
                if e & PRESENT:
                    frame = e & PFN
                    if frame == 0:
                        unknown = True
                    pages.add(frame)
if unknown:
    sys.exit("pagemap gives no page frame numbers (needs root): no distinct pages")
print("%d %.0f %.0f %.0f" % (count, rss / 1024, len(pages) * 4 / 1024, pss / 1024))'
}

# settled_memory PID: tree_memory once the summed RSS changed less than 1 %
# over two seconds (at most 30 s).
settled_memory() {
  local before now
  before=$(tree_memory "$1")
  for _ in $(seq 1 15); do
    sleep 2
    now=$(tree_memory "$1")
    python3 -c 'import sys; a, b = float(sys.argv[1]), float(sys.argv[2])
sys.exit(0 if abs(a - b) <= 0.01 * max(a, b) else 1)' "$(echo "$before" | cut -d' ' -f2)" \
      "$(echo "$now" | cut -d' ' -f2)" && break
    before="$now"
  done
  echo "$now"
}

# tree_detail PID: each process of the tree, one a line: kind, PSS, RSS and
# private dirty memory.
tree_detail() {
  descendants "$1" | python3 -c '
import sys
for pid in sys.stdin.read().split():
    try:
        lines = open("/proc/%s/smaps_rollup" % pid).read().splitlines()
        argv = open("/proc/%s/cmdline" % pid, "rb").read().split(b"\0")
    except OSError:
        continue
    values = {}
    for line in lines:
        key, _, value = line.partition(":")
        if key in ("Pss", "Rss", "Private_Dirty"):
            values[key] = int(value.split()[0]) / 1024
    kind = "main"
    for arg in argv:
        if arg.startswith(b"--type="):
            kind = arg[7:].decode()
        if arg.startswith(b"--utility-sub-type="):
            kind += " " + arg[19:].decode().rsplit(".", 1)[-1]
    print("  %-8s %-28s PSS %6.0f  RSS %6.0f  private dirty %6.0f" % (pid, kind, values.get("Pss", 0), values.get("Rss", 0), values.get("Private_Dirty", 0)))'
}

load1() { cut -d' ' -f1 /proc/loadavg; }

# row NAME READY-SECONDS MEMORY [SWITCHES]: one line of the table.
row() {
  local mem=($3)
  printf '%-10s | %7s | %5s | %7s %8s %7s | %5s | %s\n' "$1" "$2" "${mem[0]}" "${mem[1]}" "${mem[2]}" \
    "${mem[3]}" "$(load1)" "${4:-}"
}

# The route planner's map area on this screen, as X,Y,W,H (as in
# bench/startup_drawn.sh).
vexa_map=662,126,618,896
# switch_time KEYS: sends the keys to the route planner's window and prints
# the seconds from the key to the last change of its map area before the
# area stayed the same for a second ("-" when nothing changed within 30 s).
switch_time() {
  local window
  window=$(xdotool search --onlyvisible --pid "$vexa_pid" --name . 2>/dev/null | tail -n 1)
  [ -n "$window" ] || { echo "-"; return; }
  python3 - "$vexa_map" "$screen" "$window" "$1" <<'PY'
import struct, subprocess, sys, time, zlib
left, top, w, h = map(int, sys.argv[1].split(","))
path, window, keys = sys.argv[2], sys.argv[3], sys.argv[4]
def frame():
    try:
        with open(path, "rb") as f:
            data = f.read()
        header = struct.unpack(">25I", data[:100])
        first, line = header[0] + header[19] * 12, header[12]
        return zlib.crc32(b"".join(data[first + y * line + 4 * left: first + y * line + 4 * (left + w)]
                                   for y in range(top, top + h)))
    except (OSError, struct.error):
        return None
subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
last = frame()
start = time.time()
subprocess.run(["xdotool", "key", "--clearmodifiers", keys], capture_output=True, timeout=10)
changed = None
while time.time() - start < 30:
    now = frame()
    if now != last:
        last, changed = now, time.time()
    elif changed is not None and time.time() - changed >= 1.0:
        break
    time.sleep(0.01)
print("-" if changed is None else "%.3f" % (changed - start))
PY
}

# vexa_run: the route planner with the ten files; prints its row and sets
# vexa_memory, kept_times and rebuilt_times.
vexa_run() {
  local log="$work/vexa.log" start i tabs=0 ready
  rm -f "$mark"
  start=$(date +%s.%N)
  VEXA_STAGE_LOG=1 "$vexa" "$work/files/Track1.gpx" >/dev/null 2>"$log" &
  vexa_pid=$!
  for _ in $(seq 1 600); do [ -s "$mark" ] && break; sleep 0.1; done
  [ -s "$mark" ] || fail "the route planner did not start"
  for i in $(seq 2 "$files"); do
    "$vexa" "$work/files/Track$i.gpx" >/dev/null 2>&1
  done
  for _ in $(seq 1 $((wait_s * 10))); do
    tabs=$({ grep -o "^vexa-stage [0-9]* tab [0-9]* mapLoaded" "$log" || true; } | awk '{print $4}' | sort -u | wc -l)
    [ "$tabs" -ge "$files" ] && break
    kill -0 "$vexa_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$vexa_pid" 2>/dev/null || fail "the route planner ended early"
  [ "$tabs" -ge "$files" ] || fail "only $tabs of the route planner's $files tabs loaded their map"
  ready=$(python3 -c 'import sys, time; print("%.1f" % (time.time() - float(sys.argv[1])))' "$start")
  vexa_memory=$(settled_memory "$vexa_pid")
  [ "$(echo "$vexa_memory" | cut -d' ' -f1)" -gt 0 ] || fail "the route planner's tree has no memory"
  [ -z "${VEXA_BENCH_DETAIL:-}" ] || tree_detail "$vexa_pid"
  # The switches: each one's time, "kept" or "rebuilt" by the stage log;
  # the first is left out of the figures.
  local keys time kind before switches="" n=0 pending=""
  for keys in ctrl+shift+Tab ctrl+Tab ctrl+Tab ctrl+shift+Tab ctrl+Tab ctrl+Tab ctrl+shift+Tab ctrl+Tab \
    ctrl+Tab ctrl+shift+Tab; do
    before=$(grep -c " page rebuilt" "$log" || true)
    time=$(switch_time "$keys")
    [ "$time" != "-" ] || fail "a tab switch of the route planner changed nothing on its map"
    kind=kept
    [ "$(grep -c " page rebuilt" "$log" || true)" -eq "$before" ] || kind=rebuilt
    n=$((n + 1))
    if [ "$n" -eq 1 ]; then
      switches="first $time $kind;"
      continue
    fi
    switches="$switches $time $kind;"
    if [ "$kind" = kept ]; then
      kept_times+=("$time")
      # A rebuilt switch and the kept one after it: a pair.
      [ -z "$pending" ] || pair_ratios+=("$(python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$pending" "$time")")
      pending=""
    else
      rebuilt_times+=("$time")
      pending=$time
    fi
  done
  row Vexa "$ready" "$vexa_memory" "$switches"
  stop_vexa
  [ -z "${VEXA_BENCH_LOG:-}" ] || cat "$log" >>"$VEXA_BENCH_LOG"
}

# qmapshack_run: QMapShack with the ten files; prints its row and sets
# peer_memory.
qmapshack_run() {
  local start ready
  rm -rf "$work/qhome" "$work/qmaps"
  qmapshack_settings "$work/files/Track1.gpx"
  start=$(date +%s.%N)
  "${qmapshack_home[@]}" qmapshack "$work"/files/Track*.gpx >/dev/null 2>"$work/qmapshack.log" &
  peer_pid=$!
  # Ready: the screen stayed the same for two seconds.
  ready=$(python3 - "$screen" "$wait_s" "$start" <<'PY'
import sys, time, zlib
path, wait, start = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
def crc():
    try:
        with open(path, "rb") as f:
            return zlib.crc32(f.read())
    except OSError:
        return None
last, changed = crc(), None
while time.time() - start < wait:
    now = crc()
    if now != last:
        last, changed = now, time.time()
    elif changed is not None and time.time() - changed >= 2.0:
        break
    time.sleep(0.05)
print("-" if changed is None else "%.1f" % (changed - start))
PY
)
  if ! kill -0 "$peer_pid" 2>/dev/null || [ "$ready" = "-" ]; then
    tail -n 5 "$work/qmapshack.log" "$work/xvfb.log" >&2 || true
    fail "QMapShack did not run (ended early or drew nothing)"
  fi
  peer_memory=$(settled_memory "$peer_pid")
  kill -0 "$peer_pid" 2>/dev/null || fail "QMapShack ended while its memory was read"
  [ "$(echo "$peer_memory" | cut -d' ' -f1)" -gt 0 ] || fail "QMapShack's tree has no memory"
  row QMapShack "$ready" "$peer_memory"
  stop_peer
}

# The warming starts: the route planner sets up its data folder, QMapShack's
# tiles of the first track are drawn once (it keeps them in its tile cache
# under its home, which each run starts afresh, so this only warms the
# server).
rm -f "$mark"
"$vexa" >/dev/null 2>&1 &
vexa_pid=$!
for _ in $(seq 1 600); do [ -f "$data/Vexa_1.html" ] && break; sleep 0.1; done
sleep 2
stop_vexa

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(taskset -pc $$ | sed 's/.*: //'); $files files of about $points points; $runs runs"
echo "Vexa: $vexa"
printf '%-10s | %7s | %5s | %7s %8s %7s | %5s | %s\n' program "ready s" procs "RSS MiB" "distinct" "PSS" load \
  "tab switches (s)"
rss_ratios=() distinct_ratios=() pss_ratios=() kept_times=() rebuilt_times=() pair_ratios=()
for run in $(seq 1 "$runs"); do
  if [ $((run % 2)) -eq 1 ]; then
    qmapshack_run
    vexa_run
  else
    vexa_run
    qmapshack_run
  fi
  ours=($vexa_memory) theirs=($peer_memory)
  rss_ratios+=("$(python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "${ours[1]}" "${theirs[1]}")")
  distinct_ratios+=("$(python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "${ours[2]}" "${theirs[2]}")")
  pss_ratios+=("$(python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "${ours[3]}" "${theirs[3]}")")
done

# summary NAME VALUES...: the median of the values with their spread.
summary() {
  local name="$1"
  shift
  python3 -c 'import statistics, sys
name, v = sys.argv[1], sorted(map(float, sys.argv[2:]))
print("%-34s median %.2f  (%.2f-%.2f, %d values)" % (name, statistics.median(v), v[0], v[-1], len(v)) if v
      else "%-34s none" % name)' "$name" "$@"
}
# bar NAME LIMIT VALUES...: the median of the values held against the bar;
# returns 1 when it is missed.
bar() {
  python3 -c 'import statistics, sys
name, limit, v = sys.argv[1], float(sys.argv[2]), list(map(float, sys.argv[3:]))
m = statistics.median(v)
print("bar: %-29s %.2f x, at most %.2f x: %s" % (name, m, limit, "met" if m <= limit else "missed"))
sys.exit(0 if m <= limit else 1)' "$@"
}
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ ${#pair_ratios[@]} -gt 0 ] || fail "no switch to a rebuilt tab was followed by one to a kept tab"
summary "Vexa / QMapShack, summed RSS" "${rss_ratios[@]}"
summary "Vexa / QMapShack, distinct pages" "${distinct_ratios[@]}"
summary "Vexa / QMapShack, PSS (beside)" "${pss_ratios[@]}"
summary "switch to a kept tab (s)" "${kept_times[@]}"
summary "switch to a rebuilt tab (s)" "${rebuilt_times[@]}"
summary "rebuilt / kept, pair by pair" "${pair_ratios[@]}"
status=0
bar "summed RSS" 1.0 "${rss_ratios[@]}" || status=1
bar "distinct pages" 1.0 "${distinct_ratios[@]}" || status=1
bar "rebuilt / kept switch" 2.0 "${pair_ratios[@]}" || status=1
exit "$status"
