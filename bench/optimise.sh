#!/bin/sh
# The optimiser's speed and quality (bench/OptimiseBench.cpp), its tours
# checked against the recorded ones (bench/optimise_tours.txt: speed work must
# not change one tour), then its tours against networkx's greedy and
# Christofides tours.
set -e
build=${1:-build}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/vexa_bench_optimise" "$work"
if diff -u "$here/optimise_tours.txt" "$work/tours.txt"; then
  echo "tours: identical to bench/optimise_tours.txt"
else
  echo "tours: CHANGED (see the lines above)"
  exit 1
fi
python3 "$here/optimise_peers.py" "$work"
