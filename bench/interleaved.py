#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-process times of a few commands run in turns: one run of each in every round, so
that a drift of the machine's speed (a virtual machine's, which moves by a third within
minutes) falls on all of them alike, where hyperfine's runs of one command after another
would take it for a difference between them. Each run is spawned directly (no shell) with
its output thrown away, and timed from the spawn to the end of the wait.

    bench/interleaved.py [--warmup=K] ROUNDS COMMAND [COMMAND ...]
        each COMMAND one quoted string; K rounds first, not timed (default 20)

Prints a JSON object: for each command in order, its median and least time in seconds.
"""
import json
import os
import shlex
import statistics
import sys
import time


def run(argv, null):
    start = time.perf_counter()
    pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("interleaved.py: %s failed" % shlex.join(argv))
    return elapsed


def main():
    arguments = sys.argv[1:]
    warmup = 20
    if arguments and arguments[0].startswith("--warmup="):
        warmup = int(arguments.pop(0).split("=", 1)[1])
    rounds = int(arguments[0])
    commands = [shlex.split(command) for command in arguments[1:]]
    null = os.open(os.devnull, os.O_WRONLY)
    times = [[] for _ in commands]
    for round in range(warmup + rounds):
        for k, argv in enumerate(commands):
            elapsed = run(argv, null)
            if round >= warmup:  # the first rounds warm the caches
                times[k].append(elapsed)
    json.dump({"results": [{"command": shlex.join(argv), "median": statistics.median(t), "min": min(t)}
                           for argv, t in zip(commands, times)]}, sys.stdout)


main()
