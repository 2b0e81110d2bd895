#!/usr/bin/env python3
"""Writes the data folder for the flight-run screenshots: a roster of three
planes (no wallet: the game makes a fresh one on first use).

usage: run-data.py DATA_DIR

  item#0  a new pointed jet, as the hangar adds it, with one earlier flight
  item#1  a yellow wing-engine plane with all 17 upgrades bought
          (7 on speed: 1.7, 10 on the tank: 840)
  item#2  the same plane with a tank of 3000, so that the autopilot surely
          flies it to the end of the route for the won panel
"""
import json
import os
import sys


def plane(pid, model, pname, url, name, color, speed, nenghao, nenghaoguaiwai, guaiwaispeed, tank,
          total=0.0, best=0.0, levels=0):
    return {"id": pid, "leixing": model, "name": name, "pname": pname, "colorstring": color, "url": url,
            "speed": speed, "nenghao": nenghao, "nenghaoguaiwai": nenghaoguaiwai, "guaiwaispeed": guaiwaispeed,
            "maxnengliang": tank, "currentnengliang": 0, "leijilicheng": total, "maxlicheng": best,
            "levelcount": levels}


def main():
    data_dir = sys.argv[1]
    os.makedirs(data_dir, exist_ok=True)
    for name in os.listdir(data_dir):
        if name.endswith(".tq"):
            os.remove(os.path.join(data_dir, name))
    roster = [
        plane(1, 1, "FeiJi1", "FeiJi1/feiji1", "尖头飞机", "White", 1.2, 1.3, 0.8, 1.3, 110, 1320, 1320),
        plane(2, 4, "FeiJi4", "FeiJi4/feiji4", "翼式飞机", "Yellow", 1.7, 1.3, 0.7, 1.7, 840, 12480, 6120, 17),
        plane(3, 4, "FeiJi4", "FeiJi4/feiji4", "翼式飞机", "Yellow", 1.7, 1.3, 0.7, 1.7, 3000, 12480, 6120, 17),
    ]
    with open(os.path.join(data_dir, "tPlaenFor333.tq"), "w", encoding="utf-8") as f:
        f.write(json.dumps(roster, separators=(",", ":"), ensure_ascii=False))


if __name__ == "__main__":
    main()
