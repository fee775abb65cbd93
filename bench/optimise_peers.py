#!/usr/bin/env python3
"""Compares the optimiser's mode-3 tours with the Christofides and greedy TSP
tours of networkx on the same distance matrices (written by
vexa_bench_optimise <folder>). Usage: optimise_peers.py <folder>"""
import glob
import sys

import networkx as nx
from networkx.algorithms import approximation as approx


def tour_length(d, tour):
    return sum(d[a][b] for a, b in zip(tour, tour[1:]))


def main(folder):
    for name in sorted(glob.glob(folder + "/instance*.txt")):
        with open(name) as f:
            ours = int(f.readline())
            d = [[int(v) for v in line.split()] for line in f if line.strip()]
        g = nx.Graph()
        for a in range(len(d)):
            for b in range(a + 1, len(d)):
                g.add_edge(a, b, weight=d[a][b])
        greedy = tour_length(d, approx.greedy_tsp(g, source=0))
        christofides = tour_length(d, approx.christofides(g))
        print(f"{len(d):4d} points: ours {ours} m, greedy {greedy} m ({ours / greedy:.3f}), "
              f"christofides {christofides} m ({ours / christofides:.3f})")


if __name__ == "__main__":
    main(sys.argv[1])
