#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Whole-process times of a few commands run in turns: one run of each in every round, so
that a drift of the machine's speed (a virtual machine's, which moves by a third within
minutes) falls on all of them alike, where hyperfine's runs of one command after another
would take it for a difference between them. Each run is spawned directly (no shell) with
its output thrown away, and timed from the spawn to the end of the wait.

    bench/interleaved.py [--warmup=K] ROUNDS COMMAND [COMMAND ...]
        each COMMAND one quoted string; K rounds first, not timed (default 20)

Prints a JSON object: for each command in order, its median and least time in seconds. Stops
at the first run that cannot start or fails, with one line naming the command and its exit
status or signal.
"""
import json
import os
import shlex
import statistics
import sys
import time


USAGE = "usage: bench/interleaved.py [--warmup=K] ROUNDS COMMAND [COMMAND ...]"


def run(argv, null):
    start = time.perf_counter()
    try:
        pid = os.posix_spawnp(argv[0], argv, os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
    except OSError as error:
        sys.exit("interleaved.py: cannot run %s: %s" % (shlex.join(argv), error.strerror))
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        how = "exit status %d" % code if code > 0 else "signal %d" % -code
        sys.exit("interleaved.py: %s failed (%s)" % (shlex.join(argv), how))
    return elapsed


def main():
    arguments = sys.argv[1:]
    warmup = 20
    try:
        if arguments and arguments[0].startswith("--warmup="):
            warmup = int(arguments.pop(0).split("=", 1)[1])
        rounds = int(arguments[0])
        commands = [shlex.split(command) for command in arguments[1:]]
    except (IndexError, ValueError):
        sys.exit(USAGE)
    if warmup < 0 or rounds < 1 or not commands or not all(commands):
        sys.exit(USAGE)
    null = os.open(os.devnull, os.O_WRONLY)
    times = [[] for _ in commands]
    for turn in range(warmup + rounds):
        for k, argv in enumerate(commands):
            elapsed = run(argv, null)
            if turn >= warmup:  # the first rounds warm the caches
                times[k].append(elapsed)
    json.dump({"results": [{"command": shlex.join(argv), "median": statistics.median(t), "min": min(t)}
                           for argv, t in zip(commands, times)]}, sys.stdout)


main()
