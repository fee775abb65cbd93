# Sourced by the benchmark scripts; needs $work, a scratch folder.
# measure COMMAND...: prints "seconds peak-MiB" of one run under GNU time.
measure() {
  local log="$work/time.log"
  /usr/bin/time -v -o "$log" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; cat "$log" >&2; exit 1; }
  awk -F': ' '
    /Elapsed \(wall clock\) time/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
    /Maximum resident set size/ { kb = $2 }
    END { printf "%.2f %.1f\n", s, kb / 1024 }' "$log"
}
