# Sourced by the benchmark scripts that show windows: a virtual X server of
# their own whose screen lies in a file ($screen), so that a script can tell
# when a program has finished drawing. Needs $work; the script's exit trap
# calls stop_xvfb.

xvfb_pid=""

stop_xvfb() {
  answer_boxes_stop
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
}

# start_xvfb: the server on a free display, exported as DISPLAY.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
  mkdir -p "$work/fb"
  # -noreset: the server stays as it is when its last client goes, so that
  # the next program of a script finds it (a reset meanwhile refuses it).
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
  screen="$work/fb/Xvfb_screen0"
}

# answer_boxes_start / answer_boxes_stop: while running, a user who answers
# each dialog box the program shows once, at once (Return on its default
# button), so that a start whose file brings a message box (a thinned track,
# say) is timed through to its drawn window. A box is a shown window that
# names the window it belongs to and is modal; a window that is not (a
# progress window, the splash) gets no keys, as a user types nothing into
# them. Needs xdotool and xprop.
answer_boxes_pid=""
answer_boxes_start() {
  command -v xdotool >/dev/null && command -v xprop >/dev/null ||
    { echo "xdotool and xprop are not installed (scripts/setup)" >&2; exit 1; }
  (
    answered=" "
    while sleep 0.1; do
      for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        properties=$(xprop -id "$w" WM_TRANSIENT_FOR _NET_WM_STATE _NET_WM_PID 2>/dev/null) || continue
        case "$properties" in *"window id"*) ;; *) continue ;; esac
        case "$properties" in *_NET_WM_STATE_MODAL*) ;; *) continue ;; esac
        # A window number comes again in a later program: the box is the
        # number within its process.
        box="$w/${properties##*= }"
        case "$answered" in *" $box "*) continue ;; esac
        answered="$answered$box "
        [ -z "${answer_boxes_log:-}" ] ||
          echo "$(date +%s.%N) $box $(xdotool getwindowname "$w" 2>/dev/null)" >>"$answer_boxes_log"
        # The key goes to the box once it holds the keyboard.
        timeout 2 xdotool windowfocus --sync "$w" 2>/dev/null || true
        xdotool key Return 2>/dev/null || true
      done
    done
  ) &
  answer_boxes_pid=$!
}
answer_boxes_stop() {
  if [ -n "$answer_boxes_pid" ]; then
    kill "$answer_boxes_pid" 2>/dev/null || true
    wait "$answer_boxes_pid" 2>/dev/null || true
    answer_boxes_pid=""
  fi
}

# A timer of program starts, as python3 code for "python3 -c": it starts the
# command after "--" and prints the seconds from the start until
#   stage PATTERN WAIT   the program's stage log (standard error,
#                        VEXA_STAGE_LOG=1) has a line matching PATTERN (the
#                        stage's own time counts),
#   area X,Y,W,H FILE WAIT [SHOT] [PATTERN]
#                        the rectangle of the screen in FILE (the window's
#                        map area) last changed before it stayed the same for
#                        two seconds, once the start's placeholders had gone;
#                        SHOT (or "") receives that screen as a PNG picture;
#                        PATTERN (for the route planner, whose map area shows
#                        a loading cover until its page is drawn) is a stage
#                        of its log that says its cover has gone,
# or "-" when that does not happen within WAIT seconds; then it ends the
# program. A placeholder that stands still is no drawn window: while a
# window of the splash type or a message box (a modal window) is shown,
# while the rectangle shows the bare screen (no window), and until PATTERN
# has come, the clock goes on (needs xdotool and xprop).
launch_timer='
import os, re, signal, struct, subprocess, sys, time, zlib
mode, what = sys.argv[1], sys.argv[2]
command = sys.argv[sys.argv.index("--") + 1:]
def frame():
    # The screen file is an XWD image: a header (its size first), a colour
    # map of 12 bytes an entry, then the rows of 32-bit pixels.
    try:
        with open(screen_file, "rb") as f:
            data = f.read()
        header = struct.unpack(">25I", data[:100])
        first, line = header[0] + header[19] * 12, header[12]
        return data, zlib.crc32(b"".join(data[first + y * line + 4 * left: first + y * line + 4 * (left + w)]
                                         for y in range(top, top + h)))
    except (OSError, struct.error):
        return None, None
def placeholder_shown():
    def run(*args):
        try:
            return subprocess.run(args, capture_output=True, text=True, timeout=10).stdout
        except (OSError, subprocess.TimeoutExpired):
            return ""
    return any(re.search("_NET_WM_WINDOW_TYPE_SPLASH|_NET_WM_STATE_MODAL",
                         run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"))
               for window in run("xdotool", "search", "--onlyvisible", "--class", ".").split())
def stage_seen(pattern):
    # Reads what the program wrote to its stage log so far.
    global pending
    chunk = program.stderr.read() or b""
    pending += chunk
    lines = pending.split(b"\n")
    pending = lines.pop()
    for line in lines:
        text = line.decode("utf-8", "replace")
        if text.startswith("vexa-stage ") and pattern.search(text):
            return int(text.split(" ")[1]) / 1000.0, chunk
    return None, chunk
pending = b""
def png(data, path):
    header = struct.unpack(">25I", data[:100])
    width, height, line, first = header[4], header[5], header[12], header[0] + header[19] * 12
    rows = []
    for y in range(height):
        row = data[first + y * line: first + y * line + 4 * width]
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
        rows.append(b"\0" + bytes(rgb))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows), 1)) + chunk(b"IEND", b""))
if mode == "area":
    left, top, w, h = map(int, what.split(","))
    screen_file, wait = sys.argv[3], float(sys.argv[4])
    shot = sys.argv[5] if sys.argv.index("--") > 5 else ""
    cover = re.compile(sys.argv[6]) if sys.argv.index("--") > 6 else None
    before = frame()[1]
    # The bare screen (no window over the area) is no drawn window either,
    # as between a splash and the main window.
    bare = zlib.crc32(bytes(4 * w * h))
else:
    wait = float(sys.argv[3])
start = time.time()
logged = mode == "stage" or cover is not None
program = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE if logged else subprocess.DEVNULL,
                           start_new_session=True)
if logged:
    os.set_blocking(program.stderr.fileno(), False)
found = None
if mode == "stage":
    pattern = re.compile(what)
    while found is None and time.time() - start < wait and program.poll() is None:
        seen, chunk = stage_seen(pattern)
        if seen is not None:
            found = seen - start
        elif not chunk:
            time.sleep(0.02)
else:
    last, changed, shown, placeholder = before, None, None, None
    uncovered = cover is None
    while time.time() - start < wait:
        data, now = frame()
        if not uncovered:
            uncovered = stage_seen(cover)[0] is not None
        elif logged:
            program.stderr.read()  # so that the program never waits on a full pipe
        if now != last:
            last, changed, shown = now, time.time(), data
        elif changed is not None and uncovered and last != bare \
                and time.time() - max(changed, placeholder or 0) >= 2.0:
            if not placeholder_shown():
                # A placeholder that went without changing the rectangle
                # went after it was last seen.
                found = max(changed, placeholder or 0) - start
                break
            placeholder = time.time()
        time.sleep(0.05)
    if found is not None and shot:
        png(shown, shot)
os.killpg(program.pid, signal.SIGTERM)
try:
    program.wait(10)
except subprocess.TimeoutExpired:
    os.killpg(program.pid, signal.SIGKILL)
    program.wait()
print("-" if found is None else "%.2f" % found)
'
