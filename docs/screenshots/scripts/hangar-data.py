#!/usr/bin/env python3
"""Writes a data folder for the hangar screenshots: a roster and a wallet.

usage: hangar-data.py BUILD_DIR DATA_DIR PRESET

The wallet is sealed the way the game seals it (scrambled with the build's
wallet key, read from BUILD_DIR/CMakeCache.txt, and an MD5-16 digest), so the
game reads it as genuine. Presets:
  empty   no planes, no wallet
  five    five planes with some flying behind them, 5000 stars
  one     one new plane (as the hangar adds it), 5000 stars
  fresh   one new plane (no best distance yet), 5000 stars and 3 ad points
"""
import hashlib
import json
import os
import re
import sys

MODELS = {
    1: ("尖头飞机", "FeiJi1", "FeiJi1/feiji1", 1.2, 1.3, 0.8, 1.3, 110),
    2: ("平头飞机", "FeiJi2", "FeiJi2/feiji2", 0.8, 1.5, 0.9, 1.1, 200),
    3: ("燕式飞机", "FeiJi3", "FeiJi3/feiji3", 0.9, 1.0, 0.4, 2.2, 100),
    4: ("翼式飞机", "FeiJi4", "FeiJi4/feiji4", 1.0, 1.3, 0.7, 1.7, 120),
}


def plane(pid, model, color="White", total=0.0, best=0.0, levels=0, speed=None):
    name, pname, url, sp, nh, nhg, gw, mx = MODELS[model]
    return {"id": pid, "leixing": model, "name": name, "pname": pname, "colorstring": color, "url": url,
            "speed": sp if speed is None else speed, "nenghao": nh, "nenghaoguaiwai": nhg,
            "guaiwaispeed": gw, "maxnengliang": mx, "currentnengliang": 0, "leijilicheng": total,
            "maxlicheng": best, "levelcount": levels}


def wallet_key(build_dir):
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        m = re.search(r"^VENTALOFT_WALLET_KEY:STRING=(.*)$", f.read(), re.M)
    return m.group(1)


def scramble(text, key):
    units = text.encode("utf-16-le")
    k = key.encode("utf-16-le")
    n = len(k) // 2
    out = bytearray()
    for i in range(0, len(units), 2):
        u = int.from_bytes(units[i:i + 2], "little") ^ int.from_bytes(k[(i // 2 % n) * 2:(i // 2 % n) * 2 + 2], "little")
        out += u.to_bytes(2, "little")
    return out.decode("utf-16-le")


def write_wallet(build_dir, data_dir, adcount, starcount):
    plain = json.dumps({"adtime": "", "adcount": adcount, "starcount": starcount}, separators=(",", ":"))
    envelope = {"key": hashlib.md5(plain.encode()).hexdigest()[:16], "usedkey": [],
                "adlibao": scramble(plain, wallet_key(build_dir)),
                "adlibaomodel": {"adtime": "", "adcount": 0, "starcount": 0}}
    with open(os.path.join(data_dir, "tAdLiBaoSettingFeiJiFor668.tq"), "w", encoding="utf-8") as f:
        f.write(json.dumps(envelope, separators=(",", ":"), ensure_ascii=False))


def main():
    build_dir, data_dir, preset = sys.argv[1:4]
    os.makedirs(data_dir, exist_ok=True)
    for name in os.listdir(data_dir):
        if name.endswith(".tq"):
            os.remove(os.path.join(data_dir, name))
    roster = []
    if preset == "five":
        roster = [plane(1, 1, "Blue", 5230.4, 1864.25, 6, speed=1.5),
                  plane(2, 2, "Green", 2480, 930.5, 2),
                  plane(3, 3, "Fen", 812.75, 402),
                  plane(4, 4, "Yellow", 96.5, 96.5),
                  plane(5, 1, "Mi")]
        write_wallet(build_dir, data_dir, 3, 5000)
    elif preset == "fresh":
        roster = [plane(1, 1, "Mi")]
        write_wallet(build_dir, data_dir, 3, 5000)
    elif preset == "one":
        roster = [plane(1, 1)]
        write_wallet(build_dir, data_dir, 0, 5000)
    with open(os.path.join(data_dir, "tPlaenFor333.tq"), "w", encoding="utf-8") as f:
        f.write(json.dumps(roster, separators=(",", ":"), ensure_ascii=False))


if __name__ == "__main__":
    main()
