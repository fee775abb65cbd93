# Sourced by the benchmark scripts that compare the route planner with a peer
# (GPSBabel, QMapShack). A comparison runs its sides in turn, RUNS times
# (VEXA_BENCH_RUNS, at least 5; 5 unless it says more), the side that starts
# a run moving on by one from run to run (A B, B A, A B, ...), so that
# neither side always runs first or on the other's warm caches. It gives
# each side's median figures and, for each side against the peer (the last
# side), the median of the run-by-run ratios with their spread (the lowest
# and the highest ratio): a load that comes and goes falls on both sides of
# a pair. A side that fails or gives no figure ends the script with an
# error, and no ratio is printed. Needs $work, a scratch folder.

bench_runs="${VEXA_BENCH_RUNS:-5}"
[[ "$bench_runs" =~ ^[0-9]+$ ]] && [ "$bench_runs" -ge 5 ] ||
  { echo "VEXA_BENCH_RUNS must be a number of at least 5 (is $bench_runs)" >&2; exit 1; }

# pairs LABEL SIDE...: runs the shell functions SIDE... (each runs its side
# once and prints that run's figures, numbers on one line, the same number
# of them for every side) in turn, $bench_runs times, into $work/pairs.txt:
# a line a run, the sides' figures joined by "|". Call it in the script's
# own shell (not in a command substitution), so that a failure ends the
# script.
pairs() {
  local label=$1
  shift
  local sides=("$@") n=$# run k i out
  : >"$work/pairs.txt"
  for ((run = 0; run < bench_runs; run++)); do
    local figures=()
    for ((k = 0; k < n; k++)); do
      i=$(((run + k) % n))
      out=$("${sides[i]}") ||
        { echo "$label: ${sides[i]} failed in run $((run + 1)); no ratio" >&2; exit 1; }
      [[ "$out" =~ ^[[:space:]]*[0-9.]+([[:space:]]+[0-9.]+)*[[:space:]]*$ ]] ||
        { echo "$label: ${sides[i]} gave no figure in run $((run + 1)) (\"$out\"); no ratio" >&2; exit 1; }
      figures[i]=$out
    done
    (IFS='|'; echo "${figures[*]}") >>"$work/pairs.txt"
  done
}

# pair_table header|row LABEL SIDE... -- COLUMN...: a line of the table of
# $work/pairs.txt (row) or its heading (header, LABEL is then the first
# column's title): the median of each column of each side, then for each
# side but the last (the peer) and each column the median ratio to the
# peer's with its spread, "0.87 (0.80-0.95)".
pair_table() {
  python3 - "$work/pairs.txt" "$@" <<'PY'
import statistics, sys
path, mode, label = sys.argv[1:4]
rest = sys.argv[4:]
sides, columns = rest[:rest.index("--")], rest[rest.index("--") + 1:]
cells = []
if mode == "header":
    cells = ["%11s" % ("%s %s" % (s, c)) for s in sides for c in columns]
    cells += ["%-18s" % ("%s/%s %s" % (s, sides[-1], c)) for s in sides[:-1] for c in columns]
    print("%-20s | %s" % (label, " ".join(cells)))
    sys.exit(0)
runs = [[list(map(float, side.split())) for side in line.split("|")] for line in open(path) if line.strip()]
def ratio(a, b):
    return a / b if b > 0 else float("inf")
for s in range(len(sides)):
    for c in range(len(columns)):
        m = statistics.median(r[s][c] for r in runs)
        cells.append("%11.3f" % m if m < 10 else "%11.1f" % m)
peer = len(sides) - 1
for s in range(peer):
    for c in range(len(columns)):
        ratios = sorted(ratio(r[s][c], r[peer][c]) for r in runs)
        cells.append("%-18s" % ("%.2f (%.2f-%.2f)" % (statistics.median(ratios), ratios[0], ratios[-1])))
print("%-20s | %s" % (label, " ".join(cells)))
PY
}

# bench_load WHEN: the machine's load average and the cores this script may
# use, for the figures' context.
bench_load() {
  echo "load average $1: $(cut -d' ' -f1-3 /proc/loadavg); cores: $(taskset -pc $$ | sed 's/.*: //')"
}

# compare LABEL COMMAND -- COMMAND [-- COMMAND]: one row of whole processes
# (bench/measure.sh's seconds and peak MiB), the peer's command last, in turn
# as pairs runs them; prints the row of pair_table.
compare_side_0() { measure "${compare_0[@]}"; }
compare_side_1() { measure "${compare_1[@]}"; }
compare_side_2() { measure "${compare_2[@]}"; }
compare() {
  local label=$1 n=0
  shift
  compare_0=() compare_1=() compare_2=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then
      n=$((n + 1))
    else
      eval "compare_$n+=(\"\$1\")"
    fi
    shift
  done
  local sides=() names=() i
  for ((i = 0; i <= n; i++)); do sides+=("compare_side_$i"); names+=("$i"); done
  pairs "$label" "${sides[@]}"
  pair_table row "$label" "${names[@]}" -- s MiB
}

# measure_ms COMMAND...: the wall time of one run of COMMAND (bench/
# measure.sh), in milliseconds, for a side whose peer times itself.
measure_ms() {
  local s
  s=$(measure "$@") || return 1
  awk -v s="${s%% *}" 'BEGIN { printf "%.0f\n", s * 1000 }'
}

# pair_bar WHAT COLUMN BAR: the median run-by-run ratio of the first side's
# figure COLUMN (0 the first of a side's figures) to the peer's (the last
# side) in $work/pairs.txt, held against the bar: prints "WHAT 0.57 x (bar
# 0.80 x): met" or "... missed", and returns 1 when it is missed.
pair_bar() {
  python3 - "$work/pairs.txt" "$@" <<'PY'
import statistics, sys
path, what, column, bar = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
runs = [[list(map(float, side.split())) for side in line.split("|")] for line in open(path) if line.strip()]
ratio = statistics.median(r[0][column] / r[-1][column] if r[-1][column] > 0 else float("inf") for r in runs)
met = ratio <= bar
print("%s %.2f x (bar %.2f x): %s" % (what, ratio, bar, "met" if met else "missed"))
sys.exit(0 if met else 1)
PY
}
