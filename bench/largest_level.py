#!/usr/bin/env python3
"""Writes a content folder whose first level is the largest the content limits allow.

A copy of content/ with one level of 10,000 floors in all (a player tower of 1,000 floors and
nine enemy towers of 1,000), each unit of health 1. With --padded, the block and unit templates
also get plain child objects up to the objects a template may hold, so that every floor costs
what the limits let it cost.

  bench/largest_level.py OUT [--padded] [--floors=N]   (N floors a tower, default 1,000)
  /usr/bin/time -f '%e s %M KB' build/release/bin/stacksiege --headless --content OUT \\
      --frames 1 --data-dir /tmp/largest-data --log /tmp/largest.log

docs/RELIABILITY.md gives the load time, frame time and peak memory it was measured at.
"""
import json
import pathlib
import shutil
import sys

FLOORS_PER_TOWER = 1000
ENEMY_TOWERS = 9
OBJECTS_PER_TEMPLATE = 64  # kMaxTemplateObjects


def tower(side, floors):
    unit = {"unitSide": side, "unitType": "SOLDIER", "startingHealth": 1}
    return {"side": side, "towerBlocks": [{"initialUnitInfo": unit} for _ in range(floors)]}


def count_objects(obj):
    return 1 + sum(count_objects(child) for child in obj.get("children", []))


def pad(template_file):
    template = json.loads(template_file.read_text())
    spare = OBJECTS_PER_TEMPLATE - count_objects(template)
    filler = [{"name": f"pad{i}", "position": [0, 0, 0]} for i in range(spare)]
    template.setdefault("children", []).extend(filler)
    template_file.write_text(json.dumps(template))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    padded = "--padded" in sys.argv[2:]
    floors = FLOORS_PER_TOWER
    for arg in sys.argv[2:]:
        if arg.startswith("--floors="):
            floors = int(arg.split("=", 1)[1])
    source = pathlib.Path(__file__).resolve().parent.parent / "content"
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(source, out)

    level = {
        "playerTower": tower("PLAYER", floors),
        "enemyTowers": [tower("ENEMY", floors) for _ in range(ENEMY_TOWERS)],
    }
    (out / "levels" / "largest.json").write_text(json.dumps(level))
    content = json.loads((out / "content.json").read_text())
    content["levels"] = ["levels/largest.json"]
    (out / "content.json").write_text(json.dumps(content, indent=2))

    if padded:
        templates = set(content["tower"]["towerBlockPrefabs"]) | set(content["units"].values())
        for name in sorted(templates):
            pad(out / name)


if __name__ == "__main__":
    main()
