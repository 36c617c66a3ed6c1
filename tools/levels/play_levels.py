#!/usr/bin/env python3
"""Plays shipped levels one at a time with the bot, headless, and prints a line per level.

    python3 tools/levels/play_levels.py                       # every level of the game's list
    python3 tools/levels/play_levels.py 3 7-9                 # only those levels
    python3 tools/levels/play_levels.py --upgrades 4,6,5      # with income, shoot count and post
                                                              # count bought up to those levels
    python3 tools/levels/play_levels.py --program build/dev/viralrush --jobs 3

Each level runs in a fresh data folder of its own, picked by a script that turns on the level
override at 0 s, so it starts as a player would start it after a fresh install (or, with
--upgrades, with those upgrade levels bought). Per level: the outcome, the multiplier, the seconds
from the start of play to the result, the count at the finish line, what the runner took (gains,
losses, gates, posts), the push backs and the viral posts. Exits 1 when a level was not completed.
For tuning a layout; the every_level test checks the same from the test suite. Standard library
only.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def level_count():
    with open(os.path.join(ROOT, "content", "scenes", "Game.json"), encoding="utf-8") as f:
        scene = json.load(f)
    stack = list(scene["objects"])
    while stack:
        o = stack.pop()
        stack.extend(o.get("children", []))
        for c in o.get("components", []):
            if c["type"] == "LevelManager":
                return len(c["fields"]["_Levels"])
    return 0


def parse_levels(specs, count):
    if not specs:
        return list(range(1, count + 1))
    out = []
    for s in specs:
        a, _, b = s.partition("-")
        out.extend(range(int(a), int(b or a) + 1))
    return out


def play(program, level, upgrades, seed):
    with tempfile.TemporaryDirectory(prefix="vr-level-") as tmp:
        events = [
            {"at": 0, "do": "set", "object": "LevelManager", "component": "LevelManager",
             "field": "_OverrideLevel", "value": True},
            {"at": 0, "do": "set", "object": "LevelManager", "component": "LevelManager",
             "field": "levelToOverride", "value": level},
        ]
        if upgrades:
            # The upgrade steps themselves, as a purchase runs them, before the start: each
            # raises the saved level by one and saves.
            steps = ("IncrementIncomeFunction", "IncrementShootCountFunction",
                     "IncrementPostCountFunction")
            for operation, bought in zip(steps, upgrades):
                for _ in range(bought - 1):
                    events.append({"at": 0.1, "do": "call", "object": "IncrementalSystem",
                                   "component": "IncrementalSystem", "operation": operation})
        script = os.path.join(tmp, "level.json")
        with open(script, "w", encoding="utf-8") as f:
            json.dump({"events": events}, f)
        trace = os.path.join(tmp, "trace.jsonl")
        cmd = [program, "--headless", "--bot", "--levels", "1", "--seed", str(seed),
               "--content", os.path.join(ROOT, "content"), "--data-dir",
               os.path.join(tmp, "data"), "--script", script, "--trace", trace]
        run = subprocess.run(cmd, capture_output=True, text=True)
        lines = []
        if os.path.exists(trace):
            with open(trace, encoding="utf-8") as f:
                lines = [json.loads(line) for line in f if line.strip()]
    r = {"level": level, "template": "?", "outcome": "none", "multiplier": 0, "seconds": 0,
         "finish_count": None, "taken": [], "push_backs": 0, "viral": 0, "exit": run.returncode,
         "stderr": run.stderr.strip()[-300:]}
    start = None
    counts = []
    for e in lines:
        ev = e.get("ev")
        if ev == "level" and r["template"] == "?":
            r["template"] = e["template"]
        elif ev == "state" and e.get("to") == "Gameplay" and start is None:
            start = e["t"]
        elif ev == "count":
            counts.append(e["value"])
        elif ev == "contact":
            if e["tag"] == "FinishLine" and r["finish_count"] is None:
                r["finish_count"] = counts[-1] if counts else None
            elif e["tag"] in ("NumberItem", "Multiplier", "PostItem", "Money"):
                r["taken"].append(e["object"])
        elif ev == "push_back":
            r["push_backs"] += 1
        elif ev == "viral":
            r["viral"] += 1
        elif ev == "result" and r["outcome"] == "none":
            r["outcome"] = e["outcome"]
            r["multiplier"] = e.get("multiplier", 0)
            r["seconds"] = e["t"] - (start if start is not None else 0)
    return r


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("levels", nargs="*", help="level numbers or ranges (default: all)")
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "release", "viralrush"))
    parser.add_argument("--upgrades", default="", help="income,shoot,post upgrade levels")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--jobs", type=int, default=3)
    args = parser.parse_args()
    upgrades = [int(v) for v in args.upgrades.split(",")] if args.upgrades else []
    levels = parse_levels(args.levels, level_count())
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = pool.map(lambda n: play(args.program, n, upgrades, args.seed), levels)
        for r in results:
            ok = r["outcome"] == "complete"
            failed += 0 if ok else 1
            print("level %2d %-24s %-8s x%-4s %5.1f s  finish %-5s pushed %d  viral %d  took %s%s"
                  % (r["level"], r["template"], r["outcome"], r["multiplier"], r["seconds"],
                     r["finish_count"], r["push_backs"], r["viral"], " ".join(r["taken"]),
                     "" if r["exit"] == 0 else "  [exit %d: %s]" % (r["exit"], r["stderr"])))
            sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
