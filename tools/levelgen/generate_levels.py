#!/usr/bin/env python3
"""Writes the game's level files (assets/levels/level_*.json) and the level
list (assets/level_list.json).

The committed JSON is what the game reads and what the build's navigation
baker bakes; this script is only how the layouts were drawn. Run it from the
repository root after changing a layout: python3 tools/levelgen/generate_levels.py

Each layout is checked before it is written: every obstacle stands inside the
arena, spawn areas are clear, and the open ground (widened by a dasher's body
radius) is one connected region on the wrap-around square, so no dasher and
no food can end up in a closed pocket.
"""
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SIZES = (60, 70, 80, 90, 100)      # arena edge lengths the content has templates for
BODY_RADIUS = 1.0                  # a dasher's body radius
EDGE_ZONE = 8.0                    # obstacles this close to an edge are shown across it
NAV_MARGIN = 5.0                   # walkable ground the baker adds beyond each edge
WALL_HEIGHT = 1.5
CRATE_HEIGHT = 1.6
PILLAR_HEIGHT = 3.0

# Obstacle kinds: template name, navigation shape.
KINDS = {
    "wall": ("Wall", "box"),
    "crate": ("Crate", "box"),
    "pillar": ("Pillar", "cylinder"),
}


class Layout:
    def __init__(self, stem, title, size):
        assert size in SIZES, size
        self.stem, self.title, self.size = stem, title, size
        self.obstacles = []    # (kind, x, z, yaw, sx, sy, sz)
        self.spawns = []       # (x, z, w, d) dasher spawn areas
        self.food_delay = 1.0
        self.foods = ["FoodCube"]
        self.default_preset = (1, 4)
        self.presets = []      # (minQ, maxQ, min, max)

    # Obstacles --------------------------------------------------------------
    def wall(self, x, z, length, yaw=0.0, thickness=1.0, height=WALL_HEIGHT):
        self.obstacles.append(("wall", x, z, yaw, length, height, thickness))

    def crate(self, x, z, edge=2.0, yaw=0.0):
        self.obstacles.append(("crate", x, z, yaw, edge, CRATE_HEIGHT, edge))

    def pillar(self, x, z, diameter=2.0, height=PILLAR_HEIGHT):
        self.obstacles.append(("pillar", x, z, 0.0, diameter, height, diameter))

    def spawn(self, x, z, w=8.0, d=8.0):
        self.spawns.append((x, z, w, d))

    # Geometry ---------------------------------------------------------------
    @staticmethod
    def footprint(o):
        """Corners (boxes) or centre and radius (cylinders) on the ground."""
        kind, x, z, yaw, sx, _, sz = o
        if KINDS[kind][1] == "cylinder":
            return ("circle", x, z, max(sx, sz) / 2.0)
        a = math.radians(yaw)
        # Left-handed, y up: yaw turns forward (+z) towards right (+x).
        right = (math.cos(a), -math.sin(a))
        fwd = (math.sin(a), math.cos(a))
        pts = []
        for u, v in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            px = x + right[0] * u * sx / 2 + fwd[0] * v * sz / 2
            pz = z + right[1] * u * sx / 2 + fwd[1] * v * sz / 2
            pts.append((px, pz))
        return ("poly", pts)

    @staticmethod
    def extent(o):
        fp = Layout.footprint(o)
        if fp[0] == "circle":
            _, x, z, r = fp
            return (x - r, z - r, x + r, z + r)
        xs = [p[0] for p in fp[1]]
        zs = [p[1] for p in fp[1]]
        return (min(xs), min(zs), max(xs), max(zs))

    @staticmethod
    def distance(o, px, pz):
        """Ground distance from a point to the obstacle (0 inside)."""
        fp = Layout.footprint(o)
        if fp[0] == "circle":
            _, x, z, r = fp
            return max(0.0, math.hypot(px - x, pz - z) - r)
        kind, x, z, yaw, sx, _, sz = o
        a = math.radians(yaw)
        dx, dz = px - x, pz - z
        lu = dx * math.cos(a) - dz * math.sin(a)
        lv = dx * math.sin(a) + dz * math.cos(a)
        qx = max(abs(lu) - sx / 2, 0.0)
        qz = max(abs(lv) - sz / 2, 0.0)
        return math.hypot(qx, qz)

    def near_edge(self, o):
        h = self.size / 2.0
        x0, z0, x1, z1 = self.extent(o)
        return min(x0 + h, z0 + h, h - x1, h - z1) < EDGE_ZONE

    # Checks -----------------------------------------------------------------
    def check(self):
        h = self.size / 2.0
        problems = []
        for o in self.obstacles:
            x0, z0, x1, z1 = self.extent(o)
            if x0 < -h + 1.0 or z0 < -h + 1.0 or x1 > h - 1.0 or z1 > h - 1.0:
                problems.append("obstacle %s at (%.1f, %.1f) leaves the arena" % (o[0], o[1], o[2]))
        for (x, z, w, d) in self.spawns:
            if abs(x) + w / 2 > h - 2 or abs(z) + d / 2 > h - 2:
                problems.append("spawn area at (%.1f, %.1f) leaves the arena" % (x, z))
            for o in self.obstacles:
                # The spawner keeps 1 unit from anything; keep the area's
                # box a body radius clear of every obstacle.
                for cx in (x - w / 2, x, x + w / 2):
                    for cz in (z - d / 2, z, z + d / 2):
                        if self.distance(o, cx, cz) < 2.0:
                            problems.append("spawn area at (%.1f, %.1f) touches %s at (%.1f, %.1f)"
                                            % (x, z, o[0], o[1], o[2]))
                            break
                    else:
                        continue
                    break
        if len(self.spawns) < 4:
            problems.append("fewer than 4 spawn areas")
        problems += self.check_open_ground()
        return problems

    def check_open_ground(self):
        """Open ground, widened by the body radius, is one connected region
        on the torus (the arena wraps around), and enough of it is open."""
        step = 0.5
        n = int(self.size / step)
        h = self.size / 2.0
        blocked = [[False] * n for _ in range(n)]
        for i in range(n):
            px = -h + (i + 0.5) * step
            for j in range(n):
                pz = -h + (j + 0.5) * step
                for o in self.obstacles:
                    x0, z0, x1, z1 = self.extent(o)
                    if px < x0 - 2 or px > x1 + 2 or pz < z0 - 2 or pz > z1 + 2:
                        continue
                    if self.distance(o, px, pz) < BODY_RADIUS + 0.05:
                        blocked[i][j] = True
                        break
        free = [(i, j) for i in range(n) for j in range(n) if not blocked[i][j]]
        if not free:
            return ["no open ground"]
        seen = {free[0]}
        stack = [free[0]]
        while stack:
            i, j = stack.pop()
            for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                a, b = (i + di) % n, (j + dj) % n
                if not blocked[a][b] and (a, b) not in seen:
                    seen.add((a, b))
                    stack.append((a, b))
        problems = []
        if len(seen) != len(free):
            problems.append("%d of %d open ground cells are closed off" % (len(free) - len(seen), len(free)))
        open_share = len(free) / float(n * n)
        if open_share < 0.6:
            problems.append("only %.0f%% of the ground is open" % (100 * open_share))
        return problems

    # Output -----------------------------------------------------------------
    def element(self, template, x, y, z, yaw, sx, sy, sz):
        return {"template": template, "position": [r(x), r(y), r(z)], "rotation": [0, r(yaw), 0],
                "scale": [r(sx), r(sy), r(sz)]}

    def to_json(self):
        h = self.size / 2.0
        elements = [self.element("Arena/%d" % self.size, 0, 0, 0, 0, 1, 1, 1)]
        nav = []
        for o in self.obstacles:
            kind, x, z, yaw, sx, sy, sz = o
            template, shape = KINDS[kind]
            if self.near_edge(o):
                template += "/Wrapped"
            elements.append(self.element(template, x, sy / 2.0, z, yaw, sx, sy, sz))
            # The baker covers a margin beyond the edges: obstacles near an
            # edge are also where their copies stand across it.
            for ox in (-self.size, 0, self.size):
                for oz in (-self.size, 0, self.size):
                    x0, z0, x1, z1 = self.extent(o)
                    if x1 + ox < -h - NAV_MARGIN or x0 + ox > h + NAV_MARGIN:
                        continue
                    if z1 + oz < -h - NAV_MARGIN or z0 + oz > h + NAV_MARGIN:
                        continue
                    nav.append({"shape": shape, "position": [r(x + ox), r(sy / 2.0), r(z + oz)],
                                "rotation": [0, r(yaw), 0], "scale": [r(sx), r(sy), r(sz)]})
        for (x, z, w, d) in self.spawns:
            elements.append(self.element("DasherBounds", x, 0.5, z, 0, w, 1, d))
        elements.append(self.element("FoodBounds", 0, 0.5, 0, 0, self.size - 4, 1, self.size - 4))
        level = {
            "id": self.stem,
            "title": self.title,
            "foodSpawnDelay": self.food_delay,
            "foodTemplates": self.foods,
            "defaultOpponentPreset": {"min": self.default_preset[0], "max": self.default_preset[1]},
            "opponentPresets": [{"minQuantity": a, "maxQuantity": b, "min": c, "max": d}
                                for (a, b, c, d) in self.presets],
            "elements": elements,
            "navigation": {"arena": {"center": [0, 0, 0], "size": self.size}, "margin": NAV_MARGIN,
                           "obstacles": nav},
        }
        return level


def r(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


def ring_spawns(lay, radius, count=6, w=7.0, d=7.0, start=0.0):
    for k in range(count):
        a = math.radians(start + 360.0 * k / count)
        lay.spawn(radius * math.sin(a), radius * math.cos(a), w, d)


# Layouts ---------------------------------------------------------------------

def level_01():
    lay = Layout("level_01", "First Steps", 60)
    # Four corner brackets around an open middle: gentle cover, wide lanes.
    for sx in (-1, 1):
        for sz in (-1, 1):
            lay.wall(sx * 10, sz * 14, 8)
            lay.wall(sx * 14, sz * 10, 8, yaw=90)
    lay.crate(0, 0, 2.5, yaw=45)
    for x, z in ((22, 22), (-22, 22), (22, -22), (-22, -22), (0, 20), (0, -20)):
        lay.spawn(x, z, 6, 6)
    lay.foods = ["FoodCube"]
    lay.food_delay = 1.2
    lay.default_preset = (1, 4)
    return lay


def level_02():
    lay = Layout("level_02", "Pillar Garden", 70)
    # A loose grid of pillars: always a way through, cover everywhere.
    for i in range(-2, 3):
        for j in range(-2, 3):
            if (i + j) % 2 == 0 and not (i == 0 and j == 0):
                lay.pillar(i * 12, j * 12, 2.4)
    for x, z in ((0, 12), (12, 0), (0, -12), (-12, 0)):
        lay.crate(x, z, 2.0, yaw=45)
    for x, z in ((31, 0), (-31, 0), (0, 31), (0, -31)):
        lay.pillar(x, z, 2.0)
    for x, z in ((-6, -6), (6, 6), (-6, 18), (18, -6), (6, -18), (-18, 6)):
        lay.spawn(x, z, 5, 5)
    lay.foods = ["FoodCube", "FoodCube", "FoodGem"]
    lay.food_delay = 1.1
    lay.default_preset = (1, 6)
    lay.presets = [(1, 3, 4, 9)]
    return lay


def level_03():
    lay = Layout("level_03", "Crate Yard", 70)
    # Clusters of crates at odd angles, like a loading yard.
    clusters = ((-18, -16), (16, -18), (-16, 16), (18, 16), (0, 0))
    for k, (cx, cz) in enumerate(clusters):
        lay.crate(cx, cz, 3.0, yaw=15 * k)
        lay.crate(cx + 3.6, cz + 0.8, 2.0, yaw=30 + 10 * k)
        lay.crate(cx - 1.0, cz + 3.8, 2.2, yaw=-20)
    lay.wall(0, 29, 10)
    lay.wall(0, -29, 10)
    lay.wall(-29, 0, 10, yaw=90)
    for x, z in ((-10, 0), (10, 0), (0, 12), (0, -12), (24, 0), (-14, -28)):
        lay.spawn(x, z, 6, 6)
    lay.foods = ["FoodCube", "FoodGem"]
    lay.food_delay = 1.0
    lay.default_preset = (2, 7)
    lay.presets = [(1, 3, 5, 12)]
    return lay


def level_04():
    lay = Layout("level_04", "The Ring", 80)
    # A ring of wall segments with four wide gates; pillars outside.
    radius = 14.0
    for k in range(12):
        if k % 3 == 0:
            continue  # gates at 0, 90, 180 and 270 degrees
        a = 360.0 * k / 12
        x = radius * math.sin(math.radians(a))
        z = radius * math.cos(math.radians(a))
        lay.wall(x, z, 6.5, yaw=a + 90)
    for k in range(4):
        a = math.radians(45 + 90 * k)
        lay.pillar(26 * math.sin(a), 26 * math.cos(a), 3.0)
    lay.crate(0, 0, 3.0, yaw=45)
    for x, z in ((36, 0), (-36, 0), (0, 36), (0, -36)):
        lay.crate(x, z, 2.5, yaw=45)
    ring_spawns(lay, 28, count=4, start=0, w=6, d=6)
    lay.spawn(-7, 0, 4, 4)
    lay.spawn(7, 0, 4, 4)
    lay.foods = ["FoodCube", "FoodGem", "FoodWalker"]
    lay.food_delay = 1.0
    lay.default_preset = (2, 8)
    lay.presets = [(1, 3, 6, 14), (0, 2, 10, 18)]
    return lay


def level_05():
    lay = Layout("level_05", "Long Lanes", 80)
    # Broken walls across the whole width make lanes; the ends near the
    # edges are seen across the wrap.
    for row, z in enumerate((-24, -8, 8, 24)):
        shift = 8 if row % 2 else -8
        lay.wall(-22 + shift, z, 16)
        lay.wall(14 + shift, z, 16)
    lay.pillar(0, 0, 2.5)
    lay.pillar(-20, 16, 2.0)
    lay.pillar(20, -16, 2.0)
    for x, z in ((-20, 0), (20, 0), (0, 16), (0, -16), (-30, 32), (30, -32)):
        lay.spawn(x, z, 6, 5)
    lay.foods = ["FoodCube", "FoodGem"]
    lay.food_delay = 0.9
    lay.default_preset = (3, 9)
    lay.presets = [(1, 3, 8, 16)]
    return lay


def level_06():
    lay = Layout("level_06", "Zig Zag", 90)
    # Staggered diagonal walls: long sight lines, corners to hide behind.
    for i, x in enumerate((-30, -15, 0, 15, 30)):
        for j, z in enumerate((-25, 0, 25)):
            yaw = 45 if (i + j) % 2 == 0 else -45
            lay.wall(x, z, 11, yaw=yaw)
    for x, z in ((-22, -12), (22, 12), (-8, 12), (8, -12)):
        lay.crate(x, z, 2.4, yaw=20)
    for x, z in ((40, 40), (-40, -40), (40, -40), (-40, 40)):
        lay.pillar(x, z, 2.5)
    for x, z in ((-22, 12), (22, -12), (-8, -12), (8, 12), (0, 38), (0, -38)):
        lay.spawn(x, z, 6, 6)
    lay.foods = ["FoodCube", "FoodGem", "FoodWalker"]
    lay.food_delay = 0.9
    lay.default_preset = (3, 10)
    lay.presets = [(1, 4, 8, 18), (0, 2, 14, 24)]
    return lay


def level_07():
    lay = Layout("level_07", "Fortress", 90)
    # A keep in the middle with a gate on every side, towers at its corners
    # and a few outworks.
    h = 12.0
    for s in (-1, 1):
        lay.wall(-7.5, s * h, 9)
        lay.wall(7.5, s * h, 9)
        lay.wall(s * h, -7.5, 9, yaw=90)
        lay.wall(s * h, 7.5, 9, yaw=90)
    for sx in (-1, 1):
        for sz in (-1, 1):
            lay.pillar(sx * (h + 1.5), sz * (h + 1.5), 3.0)
            lay.crate(sx * 28, sz * 28, 3.0, yaw=45)
    lay.wall(0, 30, 12)
    lay.wall(0, -30, 12)
    lay.wall(30, 0, 12, yaw=90)
    lay.wall(-30, 0, 12, yaw=90)
    lay.spawn(0, 0, 6, 6)
    for x, z in ((-20, 0), (20, 0), (0, 20), (0, -20), (-38, 38)):
        lay.spawn(x, z, 5, 5)
    lay.foods = ["FoodCube", "FoodGem", "FoodWalker"]
    lay.food_delay = 0.8
    lay.default_preset = (4, 11)
    lay.presets = [(2, 4, 10, 20), (0, 2, 16, 28)]
    return lay


def level_08():
    lay = Layout("level_08", "Islands", 100)
    # Small islands of cover spread over a big open field.
    islands = ((-30, -28), (0, -32), (30, -26), (-32, 0), (30, 2), (-28, 30), (2, 30), (32, 30), (0, 0))
    for k, (x, z) in enumerate(islands):
        lay.pillar(x, z, 3.0)
        lay.crate(x + 4.5, z - 1.0, 2.4, yaw=10 * k)
        lay.wall(x - 1.0, z + 5.0, 7, yaw=5 * k)
    for x, z in ((46, 46), (-46, -46)):
        lay.crate(x, z, 3.0, yaw=30)
    for x, z in ((-15, -14), (15, -14), (-15, 14), (15, 14), (-42, 15), (42, -15), (15, 42), (-15, -42)):
        lay.spawn(x, z, 7, 7)
    lay.foods = ["FoodCube", "FoodGem", "FoodWalker", "FoodWalker"]
    lay.food_delay = 0.8
    lay.default_preset = (4, 12)
    lay.presets = [(2, 5, 10, 22), (1, 3, 18, 30)]
    return lay


def level_09():
    lay = Layout("level_09", "Pinwheel", 100)
    # Four arms turning around the centre, each made of two offset walls.
    for k in range(4):
        a = 90.0 * k
        for dist, length in ((12.0, 12.0), (30.0, 14.0)):
            rad = math.radians(a)
            x = dist * math.sin(rad) + 5.0 * math.cos(rad)
            z = dist * math.cos(rad) - 5.0 * math.sin(rad)
            lay.wall(x, z, length, yaw=a + (90 if dist < 20 else 60))
        b = math.radians(a + 45)
        lay.pillar(22 * math.sin(b), 22 * math.cos(b), 2.5)
        lay.crate(40 * math.sin(b), 40 * math.cos(b), 3.0, yaw=a)
    lay.pillar(0, 0, 3.5)
    ring_spawns(lay, 31, count=4, start=45, w=6, d=6)
    lay.spawn(-44, 0, 5, 6)
    lay.spawn(44, 0, 5, 6)
    lay.foods = ["FoodCube", "FoodGem", "FoodWalker"]
    lay.food_delay = 0.75
    lay.default_preset = (5, 13)
    lay.presets = [(2, 5, 12, 24), (1, 3, 20, 34)]
    return lay


def level_10():
    lay = Layout("level_10", "Crossfire", 80)
    # Two broken diagonals crossing at the centre, with crates in the bays.
    for k in range(-3, 4):
        if k == 0:
            continue
        d = k * 8.0
        lay.wall(d * 0.7071, d * 0.7071, 6.5, yaw=135)
        lay.wall(d * 0.7071, -d * 0.7071, 6.5, yaw=45)
    for x, z in ((0, 20), (20, 0), (0, -20), (-20, 0)):
        lay.crate(x, z, 3.0)
    lay.wall(0, 37, 12)
    lay.wall(37, 0, 12, yaw=90)
    for x, z in ((0, 10), (10, 0), (0, -10), (-10, 0), (-32, 32), (32, -32)):
        lay.spawn(x, z, 5, 5)
    lay.foods = ["FoodCube", "FoodGem"]
    lay.food_delay = 0.8
    lay.default_preset = (4, 12)
    lay.presets = [(2, 4, 10, 20), (1, 2, 18, 30)]
    return lay


def level_11():
    lay = Layout("level_11", "Edge Works", 70)
    # Open middle; the works are near the edges, so most of them are seen
    # again across the wrap.
    h = 35.0
    lay.wall(0, h - 4, 16)
    lay.wall(0, -h + 4, 16)
    lay.wall(h - 4, 0, 16, yaw=90)
    lay.wall(-h + 4, 0, 16, yaw=90)
    for sx in (-1, 1):
        for sz in (-1, 1):
            lay.pillar(sx * (h - 6), sz * (h - 6), 3.0)
            lay.crate(sx * (h - 12), sz * (h - 4.5), 2.2, yaw=30)
    lay.crate(0, 0, 2.0, yaw=45)
    for x, z in ((-12, -12), (12, 12), (-12, 12), (12, -12), (0, 16), (0, -16)):
        lay.spawn(x, z, 7, 7)
    lay.foods = ["FoodCube", "FoodGem", "FoodWalker"]
    lay.food_delay = 0.9
    lay.default_preset = (3, 10)
    lay.presets = [(1, 3, 8, 16)]
    return lay


def level_12():
    lay = Layout("level_12", "Checkerboard", 100)
    # A checkerboard of crates with a cross of open lanes through it.
    for i in range(-4, 5):
        for j in range(-4, 5):
            if (i + j) % 2 or i == 0 or j == 0:
                continue
            lay.crate(i * 10, j * 10, 3.2, yaw=(i * 7 + j * 11) % 45)
    for x, z in ((0, 15), (15, 0), (0, -15), (-15, 0), (0, 35), (35, 0), (0, -35), (-35, 0)):
        lay.spawn(x, z, 5, 5)
    lay.foods = ["FoodCube", "FoodGem", "FoodWalker"]
    lay.food_delay = 0.7
    lay.default_preset = (5, 14)
    lay.presets = [(3, 6, 12, 26), (1, 3, 22, 36)]
    return lay


LAYOUTS = (level_01, level_02, level_03, level_04, level_05, level_06, level_07, level_08, level_09,
           level_10, level_11, level_12)


def dump(obj):
    """Indented JSON with short number lists kept on one line."""
    text = json.dumps(obj, indent=2)
    out, buf, depth = [], None, 0
    for line in text.splitlines():
        s = line.strip()
        if buf is not None:
            buf.append(s)
            if s.startswith("]"):
                out.append(buf[0] + " ".join(x for x in buf[1:-1]) + s)
                buf = None
            continue
        if s.endswith("[") and not s.startswith("\"elements\"") and not s.startswith("\"obstacles\"") \
                and not s.startswith("\"opponentPresets\"") and not s.startswith("\"levels\""):
            buf = [line]
            continue
        out.append(line)
    return "\n".join(out) + "\n"


def main():
    ok = True
    stems = []
    for make in LAYOUTS:
        lay = make()
        problems = lay.check()
        if problems:
            ok = False
            for p in problems:
                print("%s: %s" % (lay.stem, p), file=sys.stderr)
            continue
        path = os.path.join(ROOT, "assets", "levels", lay.stem + ".json")
        with open(path, "w") as f:
            f.write(dump(lay.to_json()))
        wrapped = sum(1 for o in lay.obstacles if lay.near_edge(o))
        print("%s %-14s size %3d: %2d obstacles (%d near an edge), %d spawn areas"
              % (lay.stem, lay.title, lay.size, len(lay.obstacles), wrapped, len(lay.spawns)))
        stems.append(lay.stem)
    if not ok:
        return 1
    with open(os.path.join(ROOT, "assets", "level_list.json"), "w") as f:
        f.write(json.dumps({"levels": stems}, indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
