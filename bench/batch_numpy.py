#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The yardstick of the batch benchmark: what `kelm-cli batch DIR` does, in one Python
process with numpy. Every .cry file of DIR (name order) is read, unscrambled, parsed,
completed and analysed with numpy's eig; one JSON line per file goes to stdout.

    batch_numpy.py [--stacked] DIR

With --stacked the matrices of each order are stacked into one array and decomposed by one
call of numpy's eig, the fastest way numpy offers; the lines are the same.

The key is KELM_SCRAMBLE_KEY (default "matrix"); fields use "." as the decimal separator.
"""
import json
import os
import sys

import numpy

RANDOM_INDEX = [0.0, 0.0, 0.58, 0.9, 1.12, 1.24, 1.32, 1.41, 1.45, 1.49, 1.51, 1.48, 1.56,
                1.57, 1.59]
KEY = os.environ.get("KELM_SCRAMBLE_KEY") or "matrix"


def unscramble(data, key=KEY.encode("ascii")):
    data = data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").replace(b"\n", b"\r\n")
    data = data.split(b"\0", 1)[0]
    mask = (key * (len(data) // len(key) + 1))[:len(data)]
    plain = bytes(a ^ b for a, b in zip(data, mask))
    return plain.split(b"\0", 1)[0].decode("cp1251", errors="replace")


def complete(m):
    n = len(m)
    for i in range(n):
        for j in range(i, n):
            x = m[i][j]
            if not x >= 1:
                m[j][i] = x * 10
                m[i][j] = 1 / m[j][i]
    for i in range(n):
        for j in range(i, n):
            if m[j][i] == 0:
                m[j][i] = 1 / m[i][j]
    return m


def read(path):
    with open(path, "rb") as f:
        lines = unscramble(f.read()).split("\r\n")
    n = int(lines[0])
    rows = [[float(line[5 * j:5 * j + 5]) for j in range(n)] for line in lines[1:n + 1]]
    return lines, n, complete(rows)


def analyse(path):
    lines, n, matrix = read(path)
    values, vectors = numpy.linalg.eig(numpy.array(matrix))
    return result(path, lines, n, matrix, values, vectors)


def result(path, lines, n, matrix, values, vectors):
    principal = int(numpy.argmax(values.real))
    lambda_max = float(values.real[principal])
    vector = vectors[:, principal].real
    priorities = vector / vector.sum()
    ci = 0.0 if n == 1 else (lambda_max - n) / (n - 1)
    cr = None if n > 15 else (0.0 if n <= 2 else ci / RANDOM_INDEX[n - 1])
    names = lines[n + 2:2 * n + 2]
    order = sorted(range(n), key=lambda k: -priorities[k])
    return {
        "kelm": 1, "command": "matrix", "file": path, "goal": lines[n + 1], "order": n,
        "names": names, "matrix": matrix,
        "reciprocal": all(abs(matrix[i][j] * matrix[j][i] - 1) <= 1e-9
                          for i in range(n) for j in range(n)),
        "converged": True,
        "eigenvalues": [{"re": float(v.real), "im": float(v.imag)} for v in values],
        "lambda_max": lambda_max, "priorities": priorities.tolist(), "ci": ci, "cr": cr,
        "ranking": [{"rank": r + 1, "item": k + 1, "label": "O.%d" % (k + 1), "name": names[k],
                     "priority": float(priorities[k])} for r, k in enumerate(order)],
    }


def main():
    stacked = sys.argv[1] == "--stacked"
    folder = sys.argv[-1]
    out = sys.stdout
    paths = [os.path.join(folder, name) for name in sorted(os.listdir(folder), key=str.lower)
             if name.lower().endswith(".cry")]
    if not stacked:
        for path in paths:
            out.write(json.dumps(analyse(path), ensure_ascii=False))
            out.write("\n")
        return
    read_files = [read(path) for path in paths]
    by_order = {}
    for k, (_, n, matrix) in enumerate(read_files):
        by_order.setdefault(n, []).append(k)
    decomposed = {}
    for n, ks in by_order.items():
        values, vectors = numpy.linalg.eig(numpy.array([read_files[k][2] for k in ks]))
        for index, k in enumerate(ks):
            decomposed[k] = (values[index], vectors[index])
    for k, path in enumerate(paths):
        lines, n, matrix = read_files[k]
        values, vectors = decomposed[k]
        out.write(json.dumps(result(path, lines, n, matrix, values, vectors), ensure_ascii=False))
        out.write("\n")


if __name__ == "__main__":
    main()
