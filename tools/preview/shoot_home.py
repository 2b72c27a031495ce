#!/usr/bin/env python3
"""Pictures of the splash, the home scene's modes and pages in docs/pages/ (needs a display:
run under xvfb-run). The home pages are reached by tapping through the simulator; the
failed and completed modes are drawn by the preview tool from a copy of the home scene
that opens in that mode (ResultPreview).
Run:  xvfb-run -a python3 tools/preview/shoot_home.py BUILD_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "docs", "pages")
SIZES = {"16x9": (1280, 720), "4x3": (1280, 960), "21x9": (1680, 720)}


def sim(build, scene, script, saves=(), size=(1280, 720)):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "script.json")
        json.dump(script, open(path, "w"))
        secs = max(a["t"] for a in script) + 0.5
        cmd = [os.path.join(build, "twinroll-sim"), "--scene", scene, "--script", path, "--seconds", str(secs),
               "--width", str(size[0]), "--height", str(size[1]), "--report", os.path.join(d, "r.json")]
        for s in saves:
            cmd += ["--save", s]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def shot(name):
    return os.path.join(OUT, name + ".png")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    os.makedirs(OUT, exist_ok=True)
    saves = ["LevelUnlocked=12", "CurrentLevel=13", "Coin=1250"]
    sim(build, "Splash", [{"t": 0.9, "shot": shot("splash")}])
    for tag, size in SIZES.items():
        sim(build, "Home", [{"t": 1.5, "shot": shot("home_" + tag)}], saves, size)
    sim(build, "Home", [
        {"t": 1.0, "tap": "PlayHintOk"},
        {"t": 1.5, "shot": shot("home_map_hint")},
        {"t": 1.6, "tap": "MapHintOk"},
        {"t": 1.8, "tap": "SettingsButton"}, {"t": 2.4, "shot": shot("settings")},
        {"t": 2.5, "tap": "SettingClose"},
        {"t": 2.8, "tap": "MapButton"}, {"t": 3.4, "shot": shot("map_choice")},
        {"t": 3.5, "tap": "JungleCard"}, {"t": 4.1, "shot": shot("map_jungle")},
        {"t": 4.2, "tap": "Map1Exit"},
        {"t": 4.5, "tap": "FactoryCard"}, {"t": 5.1, "shot": shot("map_factory")},
        {"t": 5.2, "tap": "Map2Exit"}, {"t": 5.4, "tap": "MapChoiceClose"},
        {"t": 5.8, "tap": "ShopButton"}, {"t": 6.3, "shot": shot("slot_skinshop")},
    ], saves)
    sim(build, "Home", [{"t": 0.5, "tap": "SettingsButton"}, {"t": 1.2, "shot": shot("settings_4x3")}], saves, SIZES["4x3"])
    sim(build, "Home", [{"t": 0.5, "tap": "MapButton"}, {"t": 0.8, "tap": "JungleCard"}, {"t": 1.4, "shot": shot("map_jungle_21x9")}],
        saves, SIZES["21x9"])
    home = json.load(open(os.path.join(ROOT, "assets", "scenes", "Home.json")))
    for mode, (is_home, is_lose, coins) in {"failed": (False, True, 0), "completed": (False, False, 240)}.items():
        scene = json.loads(json.dumps(home))
        scene["objects"].insert(0, {"name": "ResultPreview", "components": [
            {"type": "ResultPreview", "isHome": is_home, "isLose": is_lose, "coinCollectOfLevel": coins}]})
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(scene, f)
        subprocess.run([os.path.join(build, "twinroll-preview"), "--file", f.name, "--out", shot("home_" + mode),
                        "--width", "1280", "--height", "720", "--seconds", "3.5"], check=True, stdout=subprocess.DEVNULL)
        os.unlink(f.name)
    print("ok")


if __name__ == "__main__":
    main()
