#!/usr/bin/env python3
"""Writes the mini-game scenes and their content, one module per game.

Usage: tools/make_minigames.py [--assets DIR]

Every module tools/minigames/<Scene>.py (modules whose name starts with "_" are helpers) defines
  SCENE                        the scene name
  scene(sprites, sounds)       the scene as a dict (written to assets/Scenes/<SCENE>.json); it may
                               add placeholder rows {"path", "size", "color", ...} to `sprites` and
                               {"path", "seconds", "tone"} to `sounds`
  write(res)                   optional: writes the game's own resources under assets/Resources
                               (`res` is that folder): tables, vector pieces, drawn pictures
  sound_table()                optional: the rows (name, abPath) of "Data/SoundData/Game/<SCENE>Data"
Then the placeholder manifest tools/placeholders_minigames.json is written and
tools/make_placeholders.py is run on it (existing files are kept). Only the standard library is
used. A new game is a new module; nothing here needs to change for it.
"""
import argparse
import importlib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from objects_common import write_json  # noqa: E402


def game_modules():
    folder = os.path.join(HERE, "minigames")
    names = sorted(f[:-3] for f in os.listdir(folder) if f.endswith(".py") and not f.startswith("_"))
    return [importlib.import_module("minigames." + n) for n in names]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "assets"))
    args = ap.parse_args()
    res = os.path.join(args.assets, "Resources")
    sprites, sounds = [], []
    modules = game_modules()
    for m in modules:
        write_json(os.path.join(args.assets, "Scenes", m.SCENE + ".json"), m.scene(sprites, sounds))
        if hasattr(m, "write"):
            m.write(res)
        if hasattr(m, "sound_table"):
            infos = [{"name": n, "index": i, "abPath": p, "loadFinish": False, "isCommon": False}
                     for i, (n, p) in enumerate(m.sound_table())]
            write_json(os.path.join(res, "Data", "SoundData", "Game", m.SCENE + "Data.asset"), {"infos": infos})
    manifest = os.path.join(HERE, "placeholders_minigames.json")
    write_json(manifest, {"sprites": sprites, "sounds": sounds})
    subprocess.run([sys.executable, os.path.join(HERE, "make_placeholders.py"), manifest, "--assets", args.assets],
                   check=True)
    print("make_minigames: %s" % ", ".join(m.SCENE for m in modules))


if __name__ == "__main__":
    main()
