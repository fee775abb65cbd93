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
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -fbdir "$work/fb" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
#   stage PATTERN  the program's stage log (standard error, VEXA_STAGE_LOG=1)
#                  has a line matching PATTERN (the stage's own time counts),
#   screen FILE    the screen in FILE last changed before it stayed the same
#                  for two seconds,
#   below ROWS FILE the same for the rows of the screen below the first
#                  ROWS (a window at the top of the screen without its menu
#                  and tool bar),
# or "-" when that does not happen within the wait; then it ends the program.
launch_timer='
import os, re, signal, struct, subprocess, sys, time, zlib
mode = sys.argv[1]
skip = 0
if mode == "below":
    mode, skip = "screen", int(sys.argv[2])
    del sys.argv[2]
what, wait = sys.argv[2], float(sys.argv[3])
command = sys.argv[sys.argv.index("--") + 1:]
def crc(path):
    # The screen file is an XWD image: a header (its size first), a colour
    # map of 12 bytes an entry, then the rows.
    try:
        with open(path, "rb") as f:
            data = f.read()
        if skip:
            header = struct.unpack(">25I", data[:100])
            first = header[0] + header[19] * 12 + header[12] * skip
            data = data[first:]
        return zlib.crc32(data)
    except (OSError, struct.error):
        return None
before = crc(what) if mode == "screen" else None
start = time.time()
program = subprocess.Popen(command, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE if mode == "stage" else subprocess.DEVNULL,
                           start_new_session=True)
found = None
if mode == "stage":
    pattern = re.compile(what)
    os.set_blocking(program.stderr.fileno(), False)
    pending = b""
    while found is None and time.time() - start < wait and program.poll() is None:
        chunk = program.stderr.read() or b""
        pending += chunk
        lines = pending.split(b"\n")
        pending = lines.pop()
        for line in lines:
            text = line.decode("utf-8", "replace")
            if text.startswith("vexa-stage ") and pattern.search(text):
                found = int(text.split(" ")[1]) / 1000.0 - start
                break
        if not chunk:
            time.sleep(0.02)
else:
    last, changed = before, None
    while time.time() - start < wait:
        now = crc(what)
        if now != last:
            last, changed = now, time.time()
        elif changed is not None and time.time() - changed >= 2.0:
            found = changed - start
            break
        time.sleep(0.05)
os.killpg(program.pid, signal.SIGTERM)
try:
    program.wait(10)
except subprocess.TimeoutExpired:
    os.killpg(program.pid, signal.SIGKILL)
    program.wait()
print("-" if found is None else "%.2f" % found)
'
