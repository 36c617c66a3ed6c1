#!/usr/bin/env python3
"""Writes the shipped level templates from the hand-written layouts in layouts.py.

    python3 tools/levels/make_levels.py           # writes content/prefabs/levels/level_NN.json
                                                  # and the level list of content/scenes/Game.json
    python3 tools/levels/make_levels.py --check   # exits 1 if a written file would change

Each layout names the level, its finish line, its end section and its rows of track objects (see
layouts.py). Everything else a template needs (the track surface, the lane lines, the start, the
finish line with its stripe and arch, the prefab instances and their ids) is the same for every
level and is made here, so a designer edits only the rows. Standard library only.
"""

import argparse
import json
import os
import sys

import layouts

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
LEVELS = os.path.join(CONTENT, "prefabs", "levels")
GAME = os.path.join(CONTENT, "scenes", "Game.json")

PICTURES = [
    "textures/post_sunset",
    "textures/post_mountains",
    "textures/post_cat",
    "textures/post_pizza",
    "textures/post_skyline",
    "textures/post_hearts",
]

END_SECTIONS = {name: "prefabs/levels/end/end_%s.json" % name for name in ("short", "long", "tall")}
END_TILES = {
    "short": (10, "The shared end section (ten tiles, up to X2.8 at 280 likes) with the levels' "
                  "end-post tuning."),
    "long": (12, "The shared end section with two more tiles (X3 and X3.2, 320 and 370 likes)."),
    "tall": (15, "The shared end section with five more tiles (up to X3.8 and 570 likes)."),
}

# PlayerController._ForwardMaxSpeed in scenes/Game.json, metres a second.
RUNNER_SPEED = 8

GATE_TYPES = {
    "R+": "IncreaseRange",
    "R-": "DecreaseRange",
    "F+": "IncreaseFireRate",
    "F-": "DecreaseFireRate",
}


def renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "sharedMaterials": [material]}}


def fmt(v):
    """A position number as the files write it: whole numbers without a decimal point."""
    return int(v) if float(v).is_integer() else round(v, 3)


class Level:
    def __init__(self):
        self.next_id = 100
        self.children = []
        self.names = set()

    def name(self, base):
        n, i = base, 2
        while n in self.names:
            n, i = "%s_%d" % (base, i), i + 1
        self.names.add(n)
        return n

    def add(self, obj):
        obj["id"] = self.next_id
        self.next_id += 1
        self.children.append(obj)
        return obj


def like_item(level, x, z, count):
    word = "Plus" if count >= 0 else "Minus"
    return {
        "name": level.name("%s%d" % (word, abs(count))),
        "prefab": "prefabs/track/like_item.json",
        "position": [fmt(x), 0, fmt(z)],
        "components": [{"type": "LikeItem", "fields": {"_Count": count}}],
    }


def gate(level, x, z, kind, value):
    gate_type = GATE_TYPES[kind]
    word = {"R+": "RangeUp", "R-": "RangeDown", "F+": "FireUp", "F-": "FireDown"}[kind]
    return {
        "name": level.name("%s%s" % (word, fmt(value))),
        "prefab": "prefabs/track/gate.json",
        "position": [fmt(x), 0, fmt(z)],
        "components": [{"type": "Gate", "fields": {"type": gate_type, "value": value}}],
    }


def post(level, x, z, likes, picture, mode):
    fields = {"_LikeNumber": likes, "isRunningPost": False, "useLimbs": False,
              "_PostContent": picture}
    obj = {"name": None, "prefab": "prefabs/track/post.json", "position": [fmt(x), 0, fmt(z)],
           "components": [{"type": "PostItem", "fields": fields}]}
    kind = mode[0]
    if kind == "still":
        obj["name"] = level.name("Post%d" % likes)
        return obj
    if kind == "slide":
        # The post enables its own Mover in the first frame of play and slides down the track;
        # it starts so far out that a runner at full speed meets it at the row's z.
        fields["isRunningPost"] = True
        obj["position"][2] = fmt(round(z * (RUNNER_SPEED + mode[1]) / RUNNER_SPEED, 1))
        obj["name"] = level.name("SlidingPost%d" % likes)
        obj["components"].append(
            {"type": "Mover", "enabled": False, "fields": {"_Speed": mode[1], "_Dir": [0, 0, -1]}})
        return obj
    # On legs: the legs run, and a walker above the post carries it from side to side. The walk is
    # on the walker, not the post, because a hit pulse stops every tween of the post's own node.
    fields["isRunningPost"] = True
    fields["useLimbs"] = True
    to_x, seconds = mode[1], mode[2]
    obj["name"] = "Post"
    obj["position"] = [0, 0, 0]
    return {
        "name": level.name("LeggedPost%d" % likes),
        "position": [fmt(x), 0, fmt(z)],
        "components": [{"type": "AnimateObj", "fields": {"_Steps": [
            {"_Ease": "InOutSine", "time": seconds, "pos": [fmt(to_x), 0, fmt(z)]},
            {"_Ease": "InOutSine", "time": seconds, "pos": [fmt(x), 0, fmt(z)]}]}}],
        "children": [obj],
    }


def sliding_item(level, x, to_x, z, count, seconds):
    item = like_item(level, 0, 0, count)
    item["position"] = [0, 0, 0]
    name = item["name"]
    item["name"] = "Item"
    return {
        "name": "Sliding" + name,
        "position": [fmt(x), 0, fmt(z)],
        "components": [{"type": "AnimateObj", "fields": {"_Steps": [
            {"_Ease": "InOutSine", "time": seconds, "pos": [fmt(to_x), 0, fmt(z)]},
            {"_Ease": "InOutSine", "time": seconds, "pos": [fmt(x), 0, fmt(z)]}]}}],
        "children": [item],
    }


def money(level, x, z):
    return {
        "name": level.name("Coin"),
        "tag": "Money",
        "position": [fmt(x), 0, fmt(z)],
        "components": [{"type": "BoxCollider",
                        "fields": {"isTrigger": True, "size": [0.8, 1.6, 0.5],
                                   "center": [0, 0.9, 0]}}],
        "children": [{"name": "Coin", "position": [0, 0.9, 0], "scale": [0.7, 0.7, 0.7],
                      "components": [renderer("meshes/coin", "materials/coin"),
                                     {"type": "Rotator", "fields": {"_Speed": [0, 180, 0]}}]}],
    }


def build(number, layout):
    level = Level()
    finish = layout["finish"]
    pictures = iter(PICTURES * 10)
    for z, entries in layout["rows"]:
        for e in entries:
            kind = e[0]
            if kind == "i":
                level.add(like_item(level, e[1], z, e[2]))
            elif kind == "g":
                level.add(gate(level, e[1], z, e[2], e[3]))
            elif kind == "p":
                mode = e[3] if len(e) > 3 else ("still",)
                obj = level.add(post(level, e[1], z, e[2], next(pictures), mode))
                if obj["position"][2] > finish - 4:
                    raise ValueError("level %d: the post of row %s starts past the finish line"
                                     % (number, z))
            elif kind == "s":
                level.add(sliding_item(level, e[1], e[2], z, e[3], e[4]))
            elif kind == "$":
                level.add(money(level, e[1], z))
            else:
                raise ValueError("level %d: unknown entry %r" % (number, e))
    name = layout["name"]
    fixed = [
        {"id": 2, "name": "Track", "position": [0, -0.1, fmt(finish / 2)],
         "scale": [6, 0.2, fmt(finish)],
         "components": [renderer("meshes/cube", "materials/track")]},
        {"name": "LaneLines", "position": [0, 0, 0], "scale": [1, 1, round(finish / 300, 4)],
         "components": [renderer("meshes/track_lines", "materials/track_line")],
         "comment": "dashed lines along the track's length"},
        {"id": 4, "name": "Start", "position": [0, 0, 0],
         "comment": "the start line: the runner waits here until the level starts"},
    ]
    finish_line = {
        "id": 3, "name": "FinishLine", "tag": "FinishLine", "position": [0, 0, fmt(finish)],
        "components": [{"type": "BoxCollider",
                        "fields": {"isTrigger": True, "size": [6, 3, 0.5], "center": [0, 1, 0]}}],
        "children": [
            {"name": "Stripe", "position": [0, 0.01, 0], "scale": [6, 0.02, 0.8],
             "components": [renderer("meshes/cube", "materials/finish_line")]},
            {"name": "Arch", "position": [0, 0, 0], "scale": [2.56, 1.4, 1],
             "components": [renderer("meshes/gate_frame", "materials/finish_line")]},
        ],
    }
    root = {
        "id": 1,
        "name": "Level_%d_%s" % (number, name),
        "comment": "Written by tools/levels/make_levels.py from its layout in "
                   "tools/levels/layouts.py; edit the layout and run it again.",
        "components": [{"type": "LevelDetailScript", "fields": {
            "_Name": name,
            "_FinishLine": {"ref": 3},
            "_EndSystem": {"prefab": END_SECTIONS[layout.get("end", "short")]},
            "_Contents": PICTURES,
        }}],
        "children": fixed + level.children + [finish_line],
    }
    return {"root": root}


def end_section(tiles, comment, holder):
    """The shared end section with tiles added after its ten, in the same pattern, and the
    holder's end-post tuning."""
    extra = []
    for k in range(10, tiles):
        posts = [("EndPost L", -3.2), ("EndPost R", 3.2)] if k % 2 == 0 else [("EndPost R", 3.2)]
        extra.append({
            "name": "Tile %d" % (k + 1),
            "prefab": "prefabs/track/bonus_tile.json",
            "children": [{"name": "Slab", "position": [0, 0.005, 3], "scale": [6, 1, 5.9],
                          "components": [renderer("meshes/tile", "materials/tile_%d" % (k % 5))]}]
            + [{"prefab": "prefabs/track/end_system_post.json", "name": n, "position": [x, 0, 3]}
               for n, x in posts],
        })
    root = {"prefab": "prefabs/end_system.json", "name": "EndSystem", "comment": comment,
            "components": [{"type": "TileChilds", "fields": holder}]}
    if extra:
        root["children"] = extra
    return {"root": root}


def dump(doc):
    return json.dumps(doc, indent=2, ensure_ascii=False) + "\n"


def game_scene(paths):
    with open(GAME, encoding="utf-8") as f:
        scene = json.load(f)

    def walk(objs):
        for o in objs:
            yield o
            yield from walk(o.get("children", []))

    for o in walk(scene["objects"]):
        for c in o.get("components", []):
            if c["type"] not in ("LevelManager", "EnvManager", "PathManager"):
                continue
            fields = c.setdefault("fields", {})
            if c["type"] == "LevelManager":
                fields["_Levels"] = [{"prefab": p} for p in paths]
            elif c["type"] == "EnvManager":
                fields["_EnvGroups"] = [{"_LevelsCount": n, "_Env": {"prefab": p}}
                                        for p, n in layouts.ENV_GROUPS]
            elif c["type"] == "PathManager":
                fields["_PathGroups"] = [{"_LevelsCount": n, "_Path": {"prefab": p}}
                                         for p, n in layouts.PATH_GROUPS]
    return dump(scene)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 if a file is not what the layouts give")
    args = parser.parse_args()
    outputs = {}
    paths = []
    for i, layout in enumerate(layouts.LEVELS, start=1):
        rel = "prefabs/levels/level_%02d.json" % i
        paths.append(rel)
        outputs[os.path.join(CONTENT, rel)] = dump(build(i, layout))
    for name, (tiles, what) in END_TILES.items():
        outputs[os.path.join(LEVELS, "end", "end_%s.json" % name)] = dump(end_section(
            tiles, what + " Written by tools/levels/make_levels.py.", layouts.END_POSTS[name]))
    outputs[GAME] = game_scene(paths)
    stale = []
    for path, text in outputs.items():
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        stale.append(os.path.relpath(path, ROOT))
        if not args.check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for s in stale:
        print(("stale: " if args.check else "written: ") + s)
    return 1 if args.check and stale else 0


if __name__ == "__main__":
    sys.exit(main())
