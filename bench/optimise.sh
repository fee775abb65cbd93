#!/bin/sh
# The optimiser's speed and quality (bench/OptimiseBench.cpp), then its
# tours against networkx's greedy and Christofides tours.
set -e
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/vexa_bench_optimise" "$work"
python3 "$(dirname "$0")/optimise_peers.py" "$work"
