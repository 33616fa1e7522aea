#!/usr/bin/env python3
"""Draws the night's figures as SVG: the five enemies standing (and Polly's other poses), their door
figures, broken bodies, full-screen jumpscares, and the shared presenter's pieces.

The enemies are built from one set of parts (legs, torso, arms, head) with each one's own features, so
they share a hand. Run it after changing a part; the results are committed under assets/images/.

    tools/gen_night_art.py            # writes Enemies/, Enemies/Door/, Jumpscares/
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "images")

# The palette of docs/art.md.
NIGHT, SOOT, SLATE_DEEP, SLATE, SLATE_LIGHT = "#0b0c0e", "#121519", "#16191d", "#1b1f24", "#23282e"
DUST, FOG, BONE, PAPER, EMBER, EMBER_DEEP = "#3a4048", "#5d646c", "#b9b4a8", "#d8d2c4", "#d2632a", "#8a3414"

# The office is lit by nothing but a weak lamp and the monitor: its art is washed over with this cold
# dark, as the camera rooms are by the monitor's cast.
COLD, COLD_LIGHT = "#0a1416", "#8fa6a8"


def cold_wash(width=1920, height=1080, opacity=0.45):
    return f'<rect width="{width}" height="{height}" fill="{COLD}" fill-opacity="{opacity}"/>'


# Each enemy's values: body, its shade, its light side, the muzzle or bill.
LOOKS = {
    "Bert": dict(body="#4a4a48", shade="#2e2f30", light="#6a6862", muzzle="#8f8a7e"),
    "Garry": dict(body="#55595c", shade="#33373b", light="#767a7c", muzzle="#9d998e"),
    "Ronald": dict(body="#5a5048", shade="#372f2a", light="#7c7066", muzzle="#a39a8c"),
    "Muskduck": dict(body="#474d52", shade="#2b3034", light="#646b70", muzzle="#8c8a80"),
    "Polly": dict(body="#5b5a60", shade="#37363b", light="#7d7b80", muzzle="#a8a397"),
}


# The office doors each can stand at.
DOORS = {"Bert": ("OfficeLeft", "OfficeRight"), "Garry": ("OfficeRight",), "Ronald": ("OfficeLeft", "OfficeRight"),
         "Muskduck": ("OfficeRight",)}


def darker(looks, k):
    """The same figure in the shadow of a doorway."""
    def scale(hexcolor):
        r, g, b = (int(hexcolor[i:i + 2], 16) for i in (1, 3, 5))
        return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))
    return {key: scale(value) for key, value in looks.items()}


def svg(width, height, comment, body, defs=""):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}">', f"  <!-- {comment} -->"]
    if defs:
        out.append("  <defs>")
        out.extend("    " + line for line in defs.strip().splitlines())
        out.append("  </defs>")
    out.extend("  " + line for line in body.strip().splitlines())
    out.append("</svg>")
    return "\n".join(out) + "\n"


def glow_defs(prefix):
    return (f'<radialGradient id="{prefix}Glow" cx="50%" cy="50%" r="50%">\n'
            f'  <stop offset="0" stop-color="{EMBER}" stop-opacity="1"/>\n'
            f'  <stop offset="0.35" stop-color="{EMBER}" stop-opacity="0.8"/>\n'
            f'  <stop offset="1" stop-color="{EMBER_DEEP}" stop-opacity="0"/>\n'
            f'</radialGradient>')


def eyes(cx, cy, gap, r, prefix, sockets=SOOT):
    """Two dark sockets with an ember point of light in each."""
    out = []
    for x in (cx - gap, cx + gap):
        out.append(f'<ellipse cx="{x}" cy="{cy}" rx="{r * 1.25:.1f}" ry="{r:.1f}" fill="{sockets}"/>')
        out.append(f'<circle cx="{x}" cy="{cy}" r="{r * 1.4:.1f}" fill="url(#{prefix}Glow)"/>')
        out.append(f'<circle cx="{x}" cy="{cy}" r="{r * 0.28:.1f}" fill="{PAPER}"/>')
    return "\n".join(out)


# ---- heads, drawn around (200, 210) in the 400 x 800 figure ----

def head(kind, c, prefix, mouth_open=False):
    parts = []
    if kind == "Bert":
        parts += [f'<circle cx="118" cy="112" r="44" fill="{c["shade"]}"/>',
                  f'<circle cx="118" cy="112" r="22" fill="{c["light"]}"/>',
                  # the right ear is torn half away
                  f'<path d="M258,96 A44,44 0 0 1 314,150 L282,132 Z" fill="{c["shade"]}"/>',
                  f'<ellipse cx="200" cy="205" rx="112" ry="100" fill="{c["body"]}"/>',
                  f'<path d="M110,170 Q200,110 290,170 Q250,140 200,140 Q150,140 110,170 Z" fill="{c["light"]}"/>',
                  f'<ellipse cx="200" cy="250" rx="62" ry="44" fill="{c["muzzle"]}"/>',
                  f'<ellipse cx="200" cy="226" rx="20" ry="13" fill="{NIGHT}"/>']
        eye_y, gap, r = 185, 44, 15
    elif kind == "Garry":
        parts += [f'<path d="M150,140 Q118,40 128,-40 Q160,-50 168,40 Q172,100 176,140 Z" fill="{c["body"]}"/>',
                  f'<path d="M146,120 Q130,40 138,-20 Q152,-24 156,40 Z" fill="{c["muzzle"]}"/>',
                  # the other ear is bent over at the middle
                  f'<path d="M226,140 Q236,60 262,20 Q300,30 330,72 Q300,70 270,60 Q252,100 250,140 Z" '
                  f'fill="{c["shade"]}"/>',
                  f'<ellipse cx="200" cy="210" rx="92" ry="104" fill="{c["body"]}"/>',
                  f'<path d="M118,190 Q200,120 282,190 Q250,150 200,150 Q150,150 118,190 Z" fill="{c["light"]}"/>',
                  f'<ellipse cx="200" cy="262" rx="50" ry="38" fill="{c["muzzle"]}"/>',
                  f'<ellipse cx="200" cy="240" rx="14" ry="9" fill="{NIGHT}"/>',
                  f'<rect x="186" y="276" width="13" height="24" fill="{BONE}"/>',
                  f'<rect x="202" y="276" width="13" height="24" fill="{BONE}"/>']
        eye_y, gap, r = 196, 38, 14
    elif kind == "Ronald":
        parts += [f'<polygon points="104,170 120,62 182,130" fill="{c["shade"]}"/>',
                  f'<polygon points="126,150 130,92 166,132" fill="{c["muzzle"]}"/>',
                  f'<polygon points="296,170 280,62 218,130" fill="{c["shade"]}"/>',
                  f'<ellipse cx="200" cy="200" rx="104" ry="92" fill="{c["body"]}"/>',
                  f'<path d="M120,196 L200,300 L280,196 Q240,226 200,226 Q160,226 120,196 Z" fill="{c["muzzle"]}"/>',
                  f'<ellipse cx="200" cy="292" rx="16" ry="11" fill="{NIGHT}"/>',
                  # a patch over the left eye, its stitching showing
                  f'<polygon points="126,160 190,150 186,196 132,204" fill="{SOOT}"/>',
                  f'<rect x="150" y="146" width="6" height="60" fill="{FOG}" transform="rotate(-20 153 176)"/>',
                  # the top hat, knocked askew
                  f'<g transform="rotate(-12 200 110)"><rect x="130" y="92" width="140" height="18" fill="{NIGHT}"/>'
                  f'<rect x="152" y="24" width="96" height="72" fill="{NIGHT}"/>'
                  f'<rect x="152" y="78" width="96" height="10" fill="{EMBER_DEEP}"/></g>']
        eye_y, gap, r = 182, 40, 14
    elif kind == "Muskduck":
        parts += [f'<ellipse cx="200" cy="200" rx="100" ry="96" fill="{c["body"]}"/>',
                  f'<path d="M118,176 Q200,112 282,176 Q240,140 200,140 Q160,140 118,176 Z" fill="{c["light"]}"/>',
                  # the broad flat bill, hanging a little open on one side
                  f'<path d="M96,236 Q200,206 304,236 Q320,262 296,276 Q200,292 104,276 Q80,262 96,236 Z" '
                  f'fill="{c["muzzle"]}"/>',
                  f'<path d="M110,282 Q200,300 292,284 Q280,318 200,326 Q124,318 110,282 Z" fill="{c["shade"]}"/>',
                  f'<rect x="180" y="92" width="8" height="36" fill="{c["shade"]}"/>',
                  f'<rect x="196" y="86" width="8" height="42" fill="{c["shade"]}"/>']
        eye_y, gap, r = 182, 42, 13
    elif kind == "Polly":
        parts += [  # the crest, three feathers, one snapped
                  f'<path d="M190,120 Q160,40 120,10 Q180,30 210,110 Z" fill="{c["light"]}"/>',
                  f'<path d="M204,116 Q204,30 230,-10 Q236,50 222,118 Z" fill="{c["body"]}"/>',
                  f'<path d="M216,122 Q250,80 276,74 L260,96 Q240,110 230,126 Z" fill="{c["shade"]}"/>',
                  f'<ellipse cx="200" cy="200" rx="96" ry="98" fill="{c["body"]}"/>',
                  f'<ellipse cx="200" cy="214" rx="70" ry="70" fill="{c["light"]}"/>',
                  # the hooked beak
                  f'<path d="M166,214 Q200,180 236,214 Q240,262 204,300 Q214,256 190,236 Q176,228 166,214 Z" '
                  f'fill="{c["muzzle"]}"/>',
                  f'<path d="M176,244 Q200,262 204,296 Q186,280 176,244 Z" fill="{c["shade"]}"/>']
        eye_y, gap, r = 186, 46, 13
    else:
        raise ValueError(kind)
    if mouth_open:
        # the jaw dropped: a black mouth with a row of teeth top and bottom
        mouth_y = 300 if kind in ("Garry", "Ronald") else 286
        parts.append(f'<path d="M130,{mouth_y - 10} Q200,{mouth_y - 30} 270,{mouth_y - 10} '
                     f'Q262,{mouth_y + 70} 200,{mouth_y + 84} Q138,{mouth_y + 70} 130,{mouth_y - 10} Z" fill="{NIGHT}"/>')
        for i in range(7):
            x = 140 + i * 20
            parts.append(f'<polygon points="{x},{mouth_y - 16} {x + 16},{mouth_y - 16} {x + 8},{mouth_y + 6}" '
                         f'fill="{BONE}"/>')
            parts.append(f'<polygon points="{x + 4},{mouth_y + 70} {x + 18},{mouth_y + 70} {x + 11},{mouth_y + 50}" '
                         f'fill="{BONE}"/>')
    parts.append(eyes(200, eye_y, gap, r, prefix))
    return "\n".join(parts)


# ---- bodies ----

def body(kind, c, pose="stand"):
    """Legs, torso and arms under a head at (200, 210), feet on the bottom edge at y = 800."""
    p = []
    squat = kind == "Muskduck"
    hip = 600 if not squat else 630
    # legs and feet
    for x in (150, 250):
        p.append(f'<rect x="{x - 30}" y="{hip - 20}" width="60" height="{780 - hip}" rx="22" fill="{c["shade"]}"/>')
        p.append(f'<rect x="{x - 24}" y="{hip + 60}" width="48" height="14" fill="{NIGHT}"/>')
        foot_w = 54 if kind != "Muskduck" else 78
        p.append(f'<ellipse cx="{x + (8 if x > 200 else -8)}" cy="784" rx="{foot_w}" ry="16" fill="{c["body"]}"/>')
    # torso: a barrel, lighter belly
    top = 300
    p.append(f'<path d="M110,{top + 20} Q200,{top - 20} 290,{top + 20} Q318,{hip - 120} 280,{hip + 10} '
             f'Q200,{hip + 40} 120,{hip + 10} Q82,{hip - 120} 110,{top + 20} Z" fill="{c["body"]}"/>')
    p.append(f'<ellipse cx="200" cy="{(top + hip) // 2 + 30}" rx="66" ry="{(hip - top) // 2 - 30}" fill="{c["light"]}"/>')
    # a seam torn open on the belly: wires inside
    p.append(f'<path d="M214,{hip - 110} L236,{hip - 80} L222,{hip - 50} L204,{hip - 78} Z" fill="{NIGHT}"/>')
    p.append(f'<rect x="216" y="{hip - 96}" width="5" height="40" fill="{EMBER_DEEP}"/>')
    # neck
    p.append(f'<rect x="176" y="280" width="48" height="40" fill="{NIGHT}"/>')
    # arms
    if pose == "reach":
        # the right arm lifted towards the camera
        p.append(f'<path d="M110,330 Q60,420 70,540 L104,540 Q100,430 140,350 Z" fill="{c["shade"]}"/>')
        p.append(f'<path d="M290,330 Q360,260 380,170 L352,160 Q330,250 270,320 Z" fill="{c["shade"]}"/>')
        p.append(f'<ellipse cx="368" cy="158" rx="28" ry="34" fill="{c["body"]}"/>')
        p.append(f'<ellipse cx="86" cy="556" rx="30" ry="34" fill="{c["body"]}"/>')
    elif kind == "Polly" or kind == "Muskduck":
        # wings folded at the sides
        for side in (-1, 1):
            x0 = 200 + side * 92
            p.append(f'<path d="M{x0},{top + 30} Q{x0 + side * 70},{top + 140} {x0 + side * 30},{hip - 20} '
                     f'Q{x0 + side * 4},{hip - 120} {x0},{top + 30} Z" fill="{c["shade"]}"/>')
    else:
        for side in (-1, 1):
            x0 = 200 + side * 92
            p.append(f'<path d="M{x0},{top + 30} Q{x0 + side * 46},{top + 120} {x0 + side * 40},{hip - 40} '
                     f'L{x0 + side * 8},{hip - 40} Q{x0 + side * 14},{top + 120} {x0 - side * 20},{top + 50} Z" '
                     f'fill="{c["shade"]}"/>')
            p.append(f'<ellipse cx="{x0 + side * 26}" cy="{hip - 30}" rx="28" ry="32" fill="{c["body"]}"/>')
    if kind == "Bert":
        # his bow tie
        p.append(f'<polygon points="160,300 200,318 240,300 240,344 200,326 160,344" fill="{NIGHT}"/>')
    if kind == "Ronald":
        # his brush of a tail behind the right leg
        p.insert(0, f'<path d="M270,560 Q380,520 372,660 Q350,720 300,700 Q340,640 270,600 Z" fill="{c["shade"]}"/>')
    if kind == "Garry":
        # a bib with a button gone
        p.append(f'<circle cx="200" cy="380" r="9" fill="{NIGHT}"/>')
        p.append(f'<circle cx="200" cy="420" r="9" fill="{c["muzzle"]}"/>')
    return "\n".join(p)


def figure(kind, c, pose="stand", tilt=0, prefix="g"):
    h = head(kind, c, prefix)
    if tilt:
        h = f'<g transform="rotate({tilt} 200 290)">\n{h}\n</g>'
    return body(kind, c, pose) + "\n" + h


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def standing(kind, pose="stand", tilt=0, looks=None, what="standing"):
    c = looks or LOOKS[kind]
    # Scaled about the feet so that ears and crests stay inside the picture.
    drawn = f'<g transform="translate(16 64) scale(0.92)">\n{figure(kind, c, pose, tilt)}\n</g>'
    return svg(400, 800, f"{kind}, {what}: feet on the bottom edge, drawn to stand 800 units tall.",
               drawn, glow_defs("g"))


def broken(kind):
    """The body left lying where the ghost night found it: on its back across the floor, the head
    fallen to one side, wires out of the neck."""
    c = LOOKS[kind]
    lying = f'<g transform="translate(40 292) rotate(-90) scale(0.6)">\n{body(kind, c)}\n</g>'
    fallen = (f'<g transform="translate(-12 150) rotate(-64 200 210) scale(0.62)">\n'
              f'{head(kind, darker(c, 0.9), "g")}\n</g>')
    spill = (f'<ellipse cx="300" cy="290" rx="290" ry="12" fill="{NIGHT}" fill-opacity="0.7"/>\n'
             f'<rect x="190" y="160" width="60" height="6" fill="{EMBER_DEEP}" transform="rotate(-18 190 160)"/>\n'
             f'<rect x="196" y="176" width="52" height="5" fill="{FOG}" transform="rotate(12 196 176)"/>')
    return svg(600, 300, f"{kind}'s broken body on the floor; its bottom edge is the floor line.",
               spill + "\n" + lying + "\n" + fallen, glow_defs("g"))


def scare_eyes(kind, prefix):
    """Each enemy's own eyes at the moment it lunges."""
    glow = f"url(#{prefix}Glow)"
    if kind == "Bert":
        # wide, round and level: the pupils shrunk to points in a ring of ember
        return "\n".join(
            f'<ellipse cx="{x}" cy="185" rx="24" ry="21" fill="{NIGHT}"/>\n'
            f'<circle cx="{x}" cy="185" r="26" fill="{glow}"/>\n'
            f'<circle cx="{x}" cy="185" r="3" fill="{PAPER}"/>' for x in (156, 244))
    if kind == "Garry":
        # one eye blown wide, the other a slit under the bent ear
        return (f'<ellipse cx="162" cy="196" rx="26" ry="24" fill="{NIGHT}"/>\n'
                f'<circle cx="162" cy="196" r="30" fill="{glow}"/>\n'
                f'<circle cx="162" cy="196" r="5" fill="{PAPER}"/>\n'
                f'<path d="M214,198 Q238,186 262,196 Q238,204 214,198 Z" fill="{NIGHT}"/>\n'
                f'<ellipse cx="238" cy="196" rx="16" ry="8" fill="{glow}"/>')
    if kind == "Ronald":
        # the patch torn half off: under it a bare lens; the other eye narrowed
        return (f'<polygon points="126,150 190,140 176,160 132,168" fill="{SOOT}"/>\n'
                f'<circle cx="160" cy="184" r="20" fill="{NIGHT}"/>\n'
                f'<circle cx="160" cy="184" r="28" fill="{glow}"/>\n'
                f'<circle cx="160" cy="184" r="9" fill="{NIGHT}"/>\n'
                f'<circle cx="160" cy="184" r="3" fill="{PAPER}"/>\n'
                f'<path d="M214,186 Q240,166 268,180 L264,192 Q240,184 216,194 Z" fill="{NIGHT}"/>\n'
                f'<ellipse cx="242" cy="184" rx="18" ry="10" fill="{glow}"/>\n'
                f'<circle cx="242" cy="184" r="3" fill="{PAPER}"/>')
    if kind == "Polly":
        # a bird's eyes: ringed, unblinking, set wide at the sides of the head
        out = []
        for x in (148, 252):
            out += [f'<circle cx="{x}" cy="184" r="26" fill="{BONE}" fill-opacity="0.35"/>',
                    f'<circle cx="{x}" cy="184" r="20" fill="{NIGHT}"/>',
                    f'<circle cx="{x}" cy="184" r="24" fill="{glow}"/>',
                    f'<circle cx="{x}" cy="184" r="4" fill="{PAPER}"/>']
        return "\n".join(out)
    raise ValueError(kind)


def scare_mouth(kind, c):
    """Each enemy's own mouth, wide open, over the muzzle of its camera head."""
    p = []
    if kind == "Bert":
        # the jaw dropped low on its hinge: a deep mouth, blunt uneven teeth, one gone, the steel
        # of the jaw showing through the torn felt at the corner
        p.append(f'<path d="M128,262 Q200,244 272,262 Q282,330 246,382 Q200,408 154,382 Q118,330 128,262 Z" '
                 f'fill="{NIGHT}"/>')
        for i, x in enumerate((140, 162, 184, 210, 234)):
            if i == 2:
                continue  # the one knocked out
            tip = 286 + (i % 2) * 10
            p.append(f'<polygon points="{x},258 {x + 20},258 {x + 15},{tip} {x + 5},{tip}" fill="{BONE}"/>')
        for i, x in enumerate((160, 184, 208, 232)):
            top = 348 - (i % 2) * 8
            p.append(f'<polygon points="{x + 4},{top} {x + 14},{top} {x + 18},372 {x},372" fill="{BONE}"/>')
        p.append(f'<rect x="250" y="300" width="30" height="6" fill="{FOG}" transform="rotate(38 250 300)"/>')
        p.append(f'<path d="M128,262 Q200,244 272,262 Q200,276 128,262 Z" fill="{c["muzzle"]}"/>')
    elif kind == "Garry":
        # a narrow gape under the two buck teeth, stretched long and one cracked; needles below
        p.append(f'<path d="M168,272 Q200,262 232,272 Q240,346 200,392 Q160,346 168,272 Z" fill="{NIGHT}"/>')
        p.append(f'<rect x="180" y="270" width="19" height="56" fill="{BONE}"/>')
        p.append(f'<polygon points="202,270 221,270 221,310 214,302 208,320 202,314" fill="{BONE}"/>')
        for x in (176, 190, 204, 218):
            p.append(f'<polygon points="{x},378 {x + 8},378 {x + 4},352" fill="{BONE}"/>')
    elif kind == "Ronald":
        # the snout splits along its length: a long jaw, two fangs, a row of needles, the tongue
        p.append(f'<path d="M122,206 L200,248 L278,206 L262,310 Q200,372 138,310 Z" fill="{NIGHT}"/>')
        p.append(f'<path d="M160,300 Q200,336 240,300 Q226,340 200,346 Q174,340 160,300 Z" fill="{EMBER_DEEP}"/>')
        p.append(f'<polygon points="142,222 156,228 146,276" fill="{BONE}"/>')
        p.append(f'<polygon points="258,222 244,228 254,276" fill="{BONE}"/>')
        for x in range(160, 240, 14):
            y = 236 + abs(x - 200) // 4
            p.append(f'<polygon points="{x},{y} {x + 10},{y + 4} {x + 4},{y + 22}" fill="{BONE}"/>')
        p.append(f'<ellipse cx="200" cy="246" rx="16" ry="10" fill="{c["shade"]}"/>')
    elif kind == "Polly":
        # the hooked beak gaping: the upper bill thrown up and hooked over a dark throat, the lower bill
        # dropped wide beneath it, a pale tongue between, and the ragged edge of the upper bill
        p.append(f'<path d="M144,236 Q200,212 256,236 Q266,310 200,362 Q134,310 144,236 Z" fill="{NIGHT}"/>')
        p.append(f'<path d="M150,232 Q158,176 200,166 Q242,176 250,232 Q232,226 222,240 Q212,262 200,276 '
                 f'Q188,262 178,240 Q168,226 150,232 Z" fill="{c["muzzle"]}"/>')
        for x in (170, 186, 214, 230):
            p.append(f'<polygon points="{x - 5},{236 if x < 200 else 236} {x + 5},{238} {x},{250}" fill="{c["muzzle"]}"/>')
        p.append(f'<path d="M150,300 Q200,318 250,300 Q238,356 200,378 Q162,356 150,300 Z" fill="{c["muzzle"]}"/>')
        p.append(f'<path d="M164,304 Q200,316 236,304 Q226,340 200,350 Q174,340 164,304 Z" fill="{c["shade"]}"/>')
        p.append(f'<ellipse cx="200" cy="292" rx="22" ry="12" fill="{FOG}"/>')
    else:
        raise ValueError(kind)
    return "\n".join(p)


def scare_head(kind, c, prefix):
    """The camera head with its eyes replaced and its own mouth torn open."""
    face = head(kind, c, prefix)
    # drop the calm eyes (the last three shapes of each) for the lunging ones
    lines = face.splitlines()[:-6]
    return "\n".join(lines) + "\n" + scare_mouth(kind, c) + "\n" + scare_eyes(kind, prefix)


def jumpscare(kind):
    """The face alone on a clear ground: the scene lunges it from small to past the screen's edges over
    the office, and draws the dark ground behind it (Jumpscares/Ground)."""
    c = LOOKS[kind]
    face = f'<g transform="translate(960 560) scale(4.4) translate(-200 -215)">\n{scare_head(kind, c, "g")}\n</g>'
    shoulders = (f'<path d="M180,1080 Q300,860 620,840 Q960,820 1300,840 Q1620,860 1740,1080 Z" fill="{c["shade"]}"/>')
    return svg(1920, 1080, f"{kind} lunging at the player: the head fills the screen, its own mouth open.",
               f'{shoulders}\n{face}', glow_defs("g"))


def jumpscare_ground():
    # Gradients on the canvas (userSpaceOnUse, round) whose glow's stops share one colour: drawn alike
    # by every SVG renderer.
    defs = f'''
<radialGradient id="vignette" cx="960" cy="540" r="1100" gradientUnits="userSpaceOnUse">
  <stop offset="0" stop-color="{SLATE_LIGHT}"/>
  <stop offset="0.6" stop-color="{SOOT}"/>
  <stop offset="1" stop-color="{NIGHT}"/>
</radialGradient>
<radialGradient id="heat" cx="960" cy="486" r="760" gradientUnits="userSpaceOnUse">
  <stop offset="0" stop-color="{EMBER_DEEP}" stop-opacity="0.6"/>
  <stop offset="1" stop-color="{EMBER_DEEP}" stop-opacity="0"/>
</radialGradient>'''
    return svg(1920, 1080, "Behind every jumpscare: the dark, with a dull ember heat at the middle.",
               '<rect width="1920" height="1080" fill="url(#vignette)"/>\n'
               '<rect width="1920" height="1080" fill="url(#heat)"/>', defs)


def main():
    for kind in LOOKS:
        write(f"Enemies/{kind}.svg" if kind != "Polly" else "Enemies/Polly/1.svg", standing(kind))
        # In a doorway, deep in its shadow with only the eyes lit, the head turned in towards the desk:
        # the right door's figure is the left one's mirror. The scene draws the door frames over it.
        shade = darker(LOOKS[kind], 0.2)
        inward = f'<g transform="translate(16 64) scale(0.92)">\n{figure(kind, shade, "stand", 12)}\n</g>'
        if "OfficeLeft" in DOORS.get(kind, ()):
            write(f"Enemies/Door/{kind}_OfficeLeft.svg",
                  svg(400, 800, f"{kind} in the left doorway, in its shadow, looking in.", inward, glow_defs("g")))
        if "OfficeRight" in DOORS.get(kind, ()):
            write(f"Enemies/Door/{kind}_OfficeRight.svg",
                  svg(400, 800, f"{kind} in the right doorway, in its shadow, looking in.",
                      f'<g transform="translate(400 0) scale(-1 1)">\n{inward}\n</g>', glow_defs("g")))
        if kind != "Muskduck":
            write(f"Enemies/Broken{kind}.svg", broken(kind))
            write(f"Jumpscares/{kind}.svg", jumpscare(kind))
    write("Jumpscares/Ground.svg", jumpscare_ground())
    # the poses a camera needs beyond standing
    write("Enemies/Polly/2.svg", standing("Polly", tilt=-22, what="her head turned to the camera"))
    write("Enemies/Polly/3.svg", standing("Polly", pose="reach", tilt=14, what="one wing lifted to the lens"))
    write("Enemies/Bert_reach.svg", standing("Bert", pose="reach", tilt=-10, what="reaching up for the camera"))
    write("Enemies/Garry_lean.svg", standing("Garry", tilt=18, what="his head cocked, close to the lens"))
    run = (f'<g transform="translate(60 40) rotate(14 200 790)">\n{figure("Polly", LOOKS["Polly"], "reach")}\n</g>')
    write("Enemies/PollyRun.svg", svg(520, 760, "Polly running, leaning into the stride.",
                                      f'<g transform="scale(0.82)">\n{run}\n</g>', glow_defs("g")))
    return 0




# ---- the office and the presenter ----

def office():
    defs = f'''
<linearGradient id="wall" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="{NIGHT}"/>
  <stop offset="0.55" stop-color="{SLATE}"/>
  <stop offset="1" stop-color="{SLATE_DEEP}"/>
</linearGradient>
<linearGradient id="floor" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="{SLATE_DEEP}"/>
  <stop offset="1" stop-color="{NIGHT}"/>
</linearGradient>
<linearGradient id="doorway" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="{NIGHT}"/>
  <stop offset="0.8" stop-color="{SOOT}"/>
  <stop offset="1" stop-color="{SLATE_DEEP}"/>
</linearGradient>
<linearGradient id="desk" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="{DUST}"/>
  <stop offset="0.12" stop-color="{SLATE_LIGHT}"/>
  <stop offset="1" stop-color="{SOOT}"/>
</linearGradient>
<radialGradient id="lamp" cx="0" cy="0" r="1" gradientUnits="userSpaceOnUse"
                gradientTransform="matrix(820 0 0 520 960 760)">
  <stop offset="0" stop-color="{COLD_LIGHT}" stop-opacity="0.07"/>
  <stop offset="1" stop-color="{COLD_LIGHT}" stop-opacity="0"/>
</radialGradient>'''
    b = [f'<rect width="1920" height="1080" fill="url(#wall)"/>',
         '<!-- ceiling and its dead tube lamp -->',
         f'<polygon points="0,0 1920,0 1760,110 160,110" fill="{NIGHT}"/>',
         f'<rect x="760" y="112" width="400" height="22" fill="{DUST}"/>',
         f'<rect x="780" y="134" width="360" height="8" fill="{FOG}"/>',
         '<!-- floor -->',
         f'<rect x="0" y="905" width="1920" height="175" fill="url(#floor)"/>',
         f'<rect x="0" y="900" width="1920" height="10" fill="{SLATE_LIGHT}"/>',
         '<!-- the two doorways: frames, the dark beyond, a strip of hallway floor -->']
    for x0 in (90, 1520):
        b += [f'<rect x="{x0 - 26}" y="204" width="362" height="704" fill="{SLATE_LIGHT}"/>',
              f'<rect x="{x0}" y="230" width="310" height="676" fill="url(#doorway)"/>',
              f'<polygon points="{x0},906 {x0 + 310},906 {x0 + 250},860 {x0 + 60},860" fill="{SLATE}"/>',
              f'<rect x="{x0 + 40}" y="262" width="230" height="8" fill="{SOOT}"/>']
    b += ['<!-- posters, peeling -->',
          f'<polygon points="860,240 1040,232 1046,470 866,476" fill="{DUST}"/>',
          f'<circle cx="952" cy="320" r="46" fill="{SLATE}"/><polygon points="900,450 1004,450 980,370 924,370" fill="{SLATE}"/>',
          f'<polygon points="1040,232 1046,300 1010,262" fill="{FOG}"/>',
          '<!-- the clock, stopped -->',
          f'<circle cx="1150" cy="300" r="52" fill="{SLATE_LIGHT}"/><circle cx="1150" cy="300" r="42" fill="{SOOT}"/>',
          f'<rect x="1147" y="266" width="6" height="36" fill="{BONE}"/><rect x="1150" y="297" width="26" height="6" fill="{BONE}"/>',
          '<!-- the filing cabinet the presenter sits on -->',
          f'<polygon points="1196,650 1464,650 1472,660 1472,905 1188,905 1188,660" fill="{SLATE_LIGHT}"/>',
          f'<rect x="1208" y="676" width="244" height="100" fill="{SLATE}"/><rect x="1208" y="790" width="244" height="100" fill="{SLATE}"/>',
          f'<rect x="1300" y="716" width="60" height="12" fill="{DUST}"/><rect x="1300" y="830" width="60" height="12" fill="{DUST}"/>',
          '<!-- cables down the wall -->',
          f'<path d="M820,110 Q830,400 812,905 L820,905 Q838,400 828,110 Z" fill="{NIGHT}"/>',
          '<!-- the lamp\'s weak pool of light, and the cold of the night over it all -->',
          f'<rect width="1920" height="1080" fill="url(#lamp)"/>',
          cold_wash()]
    return svg(1920, 1080, "The office from the desk: the left and right doorways, the wall between, the desk "
               "in front. The closet, the devices on the desk and whoever stands in a doorway are drawn "
               "over it by the scene.", "\n".join(b), defs)


def door_frames():
    """The doorways' frames again, alone: the scene draws them over whoever stands in a doorway, so
    that a figure stands inside its frame, not in front of it."""
    b = []
    for x0 in (90, 1520):
        # the posts and the lintel, under the same cold wash as the office around them
        for x, y, w, h in ((x0 - 26, 204, 26, 704), (x0 + 310, 204, 26, 704), (x0 - 26, 204, 362, 26)):
            b += [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{SLATE_LIGHT}"/>',
                  f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{COLD}" fill-opacity="0.45"/>']
        # the shadow the frame throws on whoever stands just inside it
        b += [f'<rect x="{x0}" y="230" width="14" height="676" fill="{NIGHT}" fill-opacity="0.6"/>',
              f'<rect x="{x0 + 296}" y="230" width="14" height="676" fill="{NIGHT}" fill-opacity="0.6"/>']
    return svg(1920, 1080, "The two door frames, drawn over the figures standing in the doorways.", "\n".join(b))


def desk():
    defs = f'''
<linearGradient id="desk" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="{DUST}"/>
  <stop offset="0.12" stop-color="{SLATE_LIGHT}"/>
  <stop offset="1" stop-color="{SOOT}"/>
</linearGradient>'''
    b = [
          '<!-- the desk, seen from the chair -->',
          f'<rect x="0" y="8" width="1920" height="242" fill="url(#desk)"/>',
          f'<rect x="0" y="0" width="1920" height="14" fill="{FOG}"/>',
          f'<rect x="0" y="170" width="1920" height="10" fill="{NIGHT}"/>',
          '<!-- a coffee ring and a pen -->',
          f'<ellipse cx="420" cy="110" rx="44" ry="16" fill="{SOOT}"/><ellipse cx="420" cy="110" rx="34" ry="11" fill="{SLATE_LIGHT}"/>',
          f'<rect x="1520" y="100" width="150" height="8" fill="{DUST}" transform="rotate(-8 1520 100)"/>',
          cold_wash(1920, 250, 0.5)]
    return svg(1920, 250, "The desk seen from the chair, drawn over whoever stands in a doorway.", "\n".join(b), defs)


def closet():
    b = [f'<polygon points="14,0 316,0 330,14 330,590 0,590 0,14" fill="{SLATE_LIGHT}"/>',
         f'<rect x="22" y="22" width="286" height="546" fill="{SLATE}"/>',
         '<!-- the slats of the door -->']
    for y in range(48, 500, 26):
        b.append(f'<rect x="40" y="{y}" width="250" height="14" fill="{SOOT}"/>')
    b += [f'<rect x="268" y="290" width="14" height="60" fill="{FOG}"/>',
          f'<rect x="0" y="580" width="330" height="10" fill="{NIGHT}"/>',
          f'<polygon points="14,0 316,0 330,14 330,590 0,590 0,14" fill="{COLD}" fill-opacity="0.45"/>']
    return svg(330, 590, "The closet against the office wall, its slatted door shut.", "\n".join(b))


def closet_inside():
    defs = f'''
<radialGradient id="dark" cx="50%" cy="50%" r="75%">
  <stop offset="0.3" stop-color="{NIGHT}" stop-opacity="0"/>
  <stop offset="1" stop-color="{NIGHT}" stop-opacity="0.95"/>
</radialGradient>'''
    b = [f'<rect width="1920" height="1080" fill="{NIGHT}" fill-opacity="0.55"/>']
    # the slats: opaque boards with thin gaps where the office shows through
    for y in range(0, 1080, 60):
        b.append(f'<rect x="0" y="{y}" width="1920" height="46" fill="{NIGHT}"/>')
        b.append(f'<rect x="0" y="{y + 40}" width="1920" height="6" fill="{SLATE}"/>')
    b += [f'<rect x="0" y="0" width="120" height="1080" fill="{SOOT}"/>',
          f'<rect x="1800" y="0" width="120" height="1080" fill="{SOOT}"/>',
          f'<rect x="940" y="0" width="40" height="1080" fill="{SOOT}"/>',
          f'<rect width="1920" height="1080" fill="url(#dark)"/>']
    return svg(1920, 1080, "Inside the closet while hiding: dark boards, the office in thin strips between them.",
               "\n".join(b), defs)


def mask():
    c = LOOKS["Bert"]
    b = [f'<ellipse cx="140" cy="86" rx="118" ry="58" fill="{SOOT}" fill-opacity="0.6"/>',
         f'<circle cx="48" cy="46" r="26" fill="{c["shade"]}"/><circle cx="232" cy="46" r="26" fill="{c["shade"]}"/>',
         f'<ellipse cx="140" cy="76" rx="106" ry="56" fill="{c["body"]}"/>',
         f'<ellipse cx="140" cy="96" rx="46" ry="26" fill="{c["muzzle"]}"/>',
         f'<ellipse cx="100" cy="64" rx="20" ry="14" fill="{NIGHT}"/><ellipse cx="180" cy="64" rx="20" ry="14" fill="{NIGHT}"/>',
         f'<ellipse cx="140" cy="86" rx="12" ry="8" fill="{NIGHT}"/>',
         f'<rect x="40" y="128" width="200" height="8" fill="{NIGHT}"/>']
    return svg(280, 150, "A bear's face mask lying on the desk.", "\n".join(b))


def mask_worn():
    defs = f'''
<radialGradient id="rim" cx="50%" cy="50%" r="50%">
  <stop offset="0.6" stop-color="{NIGHT}" stop-opacity="0"/>
  <stop offset="1" stop-color="{NIGHT}" stop-opacity="0.9"/>
</radialGradient>'''
    # the inside of the mask, with two eye holes cut out (wound the other way)
    holes = "".join(f"M{cx - 250},470 a250,170 0 1,0 500,0 a250,170 0 1,0 -500,0 Z " for cx in (640, 1280))
    b = [f'<path d="M0,0 H1920 V1080 H0 Z {holes}" fill="{SOOT}"/>',
         f'<rect width="1920" height="1080" fill="url(#rim)"/>',
         f'<path d="M880,760 Q960,700 1040,760 L1040,1080 L880,1080 Z" fill="{NIGHT}"/>']
    return svg(1920, 1080, "Wearing the mask: its inside, and the room through two eye holes.", "\n".join(b), defs)


def call_button():
    b = [f'<polygon points="20,60 180,60 200,80 200,170 0,170 0,80" fill="{SLATE_LIGHT}"/>',
         f'<ellipse cx="100" cy="76" rx="72" ry="30" fill="{SOOT}"/>',
         f'<ellipse cx="100" cy="66" rx="64" ry="26" fill="{FOG}"/>',
         f'<ellipse cx="100" cy="58" rx="54" ry="20" fill="{BONE}"/>',
         '<!-- a handset on the button -->',
         f'<path d="M70,56 Q100,40 130,56 L122,64 Q100,54 78,64 Z" fill="{SLATE}"/>',
         f'<rect x="30" y="110" width="140" height="8" fill="{SOOT}"/><rect x="30" y="130" width="140" height="8" fill="{SOOT}"/>']
    return svg(200, 170, "The call button on its box.", "\n".join(b))


def platypus_office():
    b = [f'<ellipse cx="130" cy="292" rx="110" ry="10" fill="{NIGHT}" fill-opacity="0.7"/>',
         f'<path d="M40,290 Q20,200 70,150 Q130,110 190,150 Q240,200 220,290 Z" fill="{DUST}"/>',
         f'<ellipse cx="130" cy="240" rx="60" ry="46" fill="{FOG}"/>',
         f'<path d="M200,270 Q260,250 250,290 Z" fill="{SLATE_LIGHT}"/>',
         f'<ellipse cx="130" cy="110" rx="70" ry="62" fill="{DUST}"/>',
         f'<path d="M60,130 Q130,112 200,130 Q214,160 190,170 Q130,180 70,170 Q46,160 60,130 Z" fill="{SLATE_LIGHT}"/>',
         f'<circle cx="104" cy="92" r="10" fill="{NIGHT}"/><circle cx="156" cy="92" r="10" fill="{NIGHT}"/>',
         f'<circle cx="104" cy="92" r="3" fill="{BONE}"/><circle cx="156" cy="92" r="3" fill="{BONE}"/>']
    return svg(260, 300, "The platypus sitting on the filing cabinet, watching.", "\n".join(b))


def platypus_jumpscare():
    b = [f'<ellipse cx="960" cy="440" rx="560" ry="420" fill="{DUST}"/>',
         f'<ellipse cx="960" cy="360" rx="460" ry="260" fill="{FOG}" fill-opacity="0.5"/>',
         '<!-- the eye sockets; the scene lays the eyes in them, in the attacker\'s colour -->',
         f'<ellipse cx="760" cy="430" rx="120" ry="96" fill="{NIGHT}"/>',
         f'<ellipse cx="1160" cy="430" rx="120" ry="96" fill="{NIGHT}"/>',
         '<!-- the bill, wide open -->',
         f'<path d="M420,600 Q960,500 1500,600 Q1600,700 1460,760 Q960,800 460,760 Q320,700 420,600 Z" fill="{SLATE_LIGHT}"/>',
         f'<path d="M480,760 Q960,820 1440,760 Q1400,980 960,1040 Q520,980 480,760 Z" fill="{NIGHT}"/>',
         f'<path d="M520,800 Q960,1000 1400,800 Q1340,1060 960,1080 Q580,1060 520,800 Z" fill="{SLATE}"/>']
    for i in range(12):
        x = 560 + i * 70
        b.append(f'<polygon points="{x},770 {x + 50},772 {x + 25},830" fill="{BONE}"/>')
    return svg(1920, 1080, "The platypus, the ghosts' face on a clear ground: bill open, eye sockets waiting "
               "for their light.", "\n".join(b))


def platypus_eye():
    # The glow is rings of falling opacity rather than a gradient with stop opacities, which SVG
    # renderers blend differently; flat fills come out the same in all of them.
    rings = []
    for k, opacity in ((1.0, 0.12), (0.82, 0.2), (0.64, 0.3), (0.46, 0.45)):
        rings.append(f'<ellipse cx="95" cy="75" rx="{95 * k:.1f}" ry="{75 * k:.1f}" fill="#ffffff" '
                     f'fill-opacity="{opacity}"/>')
    rings.append('<ellipse cx="95" cy="75" rx="22" ry="30" fill="#ffffff"/>')
    return svg(190, 150, "One of the platypus's eyes, drawn white so that the attacker's colour tints it true.",
               "\n".join(rings))


def ronald_ghost():
    defs = f'''
<linearGradient id="wisp" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="{BONE}" stop-opacity="0"/>
  <stop offset="0.5" stop-color="{BONE}" stop-opacity="0.22"/>
  <stop offset="1" stop-color="{BONE}" stop-opacity="0.05"/>
</linearGradient>'''
    b = [f'<path d="M150,0 Q40,160 90,320 Q130,460 60,700 L240,700 Q170,460 210,320 Q260,160 150,0 Z" fill="url(#wisp)"/>',
         f'<polygon points="96,190 110,120 150,170" fill="{BONE}" fill-opacity="0.18"/>',
         f'<polygon points="204,190 190,120 150,170" fill="{BONE}" fill-opacity="0.18"/>',
         f'<circle cx="126" cy="210" r="7" fill="{EMBER}" fill-opacity="0.7"/>',
         f'<circle cx="174" cy="210" r="7" fill="{EMBER}" fill-opacity="0.7"/>']
    return svg(300, 700, "Ronald's ghost, a pale trace standing in a doorway all night.", "\n".join(b), defs)


def polly_ghost():
    b = [f'<rect x="30" y="90" width="120" height="90" fill="{BONE}" fill-opacity="0.28"/>',
         f'<rect x="30" y="80" width="120" height="14" fill="{BONE}" fill-opacity="0.4"/>',
         f'<rect x="146" y="120" width="30" height="8" fill="{BONE}" fill-opacity="0.4"/>',
         f'<rect x="168" y="110" width="8" height="30" fill="{BONE}" fill-opacity="0.4"/>',
         f'<path d="M90,80 Q60,30 90,0 Q120,30 90,80 Z" fill="{BONE}" fill-opacity="0.18"/>']
    return svg(180, 200, "The ghost of Polly's music box at the desk's edge.", "\n".join(b))


def floor_plan():
    """The building from above; the rooms lie where the scene puts the camera buttons."""
    rooms = [(10, 10, 104, 120), (124, 10, 152, 120), (286, 10, 104, 120), (10, 150, 104, 130),
             (124, 145, 152, 170), (286, 150, 104, 130), (10, 300, 104, 160), (286, 300, 104, 110),
             (286, 415, 104, 110)]
    b = [f'<rect width="400" height="640" fill="{SOOT}"/>',
         '<!-- corridors between the rooms -->',
         f'<rect x="190" y="120" width="20" height="30" fill="{DUST}"/>',
         f'<rect x="114" y="210" width="10" height="24" fill="{DUST}"/><rect x="276" y="210" width="10" height="24" fill="{DUST}"/>',
         f'<rect x="114" y="60" width="10" height="24" fill="{DUST}"/><rect x="276" y="60" width="10" height="24" fill="{DUST}"/>',
         f'<rect x="50" y="280" width="24" height="20" fill="{DUST}"/><rect x="326" y="280" width="24" height="20" fill="{DUST}"/>',
         f'<rect x="326" y="405" width="24" height="10" fill="{DUST}"/>',
         f'<polygon points="114,300 124,300 124,315 150,315 150,325 114,325" fill="{DUST}"/>',
         '<!-- the rooms -->']
    for x, y, w, h in rooms:
        b.append(f'<polygon points="{x + 6},{y} {x + w - 6},{y} {x + w},{y + 6} {x + w},{y + h - 6} '
                 f'{x + w - 6},{y + h} {x + 6},{y + h} {x},{y + h - 6} {x},{y + 6}" fill="{SLATE_LIGHT}"/>')
    b += ['<!-- the halls down to the office, its two doors, and the office itself -->',
          f'<rect x="62" y="460" width="24" height="110" fill="{DUST}"/><rect x="62" y="556" width="68" height="24" fill="{DUST}"/>',
          f'<rect x="326" y="525" width="24" height="45" fill="{DUST}"/><rect x="270" y="556" width="80" height="24" fill="{DUST}"/>',
          f'<polygon points="136,520 264,520 270,526 270,614 264,620 136,620 130,614 130,526" fill="{FOG}"/>',
          f'<rect x="124" y="552" width="12" height="32" fill="{EMBER_DEEP}"/><rect x="264" y="552" width="12" height="32" fill="{EMBER_DEEP}"/>',
          f'<rect x="170" y="580" width="60" height="14" fill="{SLATE}"/>']
    return svg(400, 640, "The floor plan on the camera panel: nine rooms, the halls, the office at the bottom "
               "with its two doors.", "\n".join(b))


def clock_digit(d):
    """A digit of the office clock for the win screen: seven chamfered bars, the unlit ones faintly
    there, as on a cheap wall clock at dawn. Drawn in Bone; the scene tints it as the light comes up."""
    lit = {0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg", 5: "acdfg", 6: "acdefg", 7: "abc",
           8: "abcdefg", 9: "abcdfg"}[d]
    t, w, h = 22, 120, 200  # bar thickness, digit size
    def bar(x, y, length, horizontal):
        k = t / 2
        if horizontal:
            pts = [(x, y + k), (x + k, y), (x + length - k, y), (x + length, y + k), (x + length - k, y + t),
                   (x + k, y + t)]
        else:
            pts = [(x + k, y), (x + t, y + k), (x + t, y + length - k), (x + k, y + length),
                   (x, y + length - k), (x, y + k)]
        return " ".join(f"{a:g},{b:g}" for a, b in pts)
    g = 3  # the gap between bars
    mid = (h - t) / 2
    bars = {"a": bar(t / 2 + g, 0, w - t - 2 * g, True),
            "g": bar(t / 2 + g, mid, w - t - 2 * g, True),
            "d": bar(t / 2 + g, h - t, w - t - 2 * g, True),
            "f": bar(0, t / 2 + g, mid - g * 2, False),
            "b": bar(w - t, t / 2 + g, mid - g * 2, False),
            "e": bar(0, mid + t / 2 + g, mid - g * 2, False),
            "c": bar(w - t, mid + t / 2 + g, mid - g * 2, False)}
    b = []
    for name, points in bars.items():
        if name in lit:
            b.append(f'<polygon points="{points}" fill="{BONE}"/>')
        else:
            b.append(f'<polygon points="{points}" fill="{BONE}" fill-opacity="0.08"/>')
    return svg(w, h, f"The digit {d} of the dawn clock.", "\n".join(b))


def clock_colon():
    b = [f'<polygon points="6,52 16,52 22,58 22,68 16,74 6,74 0,68 0,58" fill="{BONE}"/>',
         f'<polygon points="6,126 16,126 22,132 22,142 16,148 6,148 0,142 0,132" fill="{BONE}"/>']
    return svg(22, 200, "The colon of the dawn clock.", "\n".join(b))


def clock_am():
    """AM in the clock's blocky, chamfered letters."""
    a = "0,110 14,0 50,0 64,110 46,110 42,80 22,80 18,110 Z M24,64 L40,64 L36,18 L28,18 Z"
    m = ("80,110 80,0 100,0 114,46 128,0 148,0 148,110 130,110 130,44 120,76 108,76 98,44 98,110 Z")
    return svg(148, 110, "AM, for the dawn clock.", f'<path d="M{a}" fill="{BONE}"/>\n<path d="M{m}" fill="{BONE}"/>')


def plate(w, h, what):
    """A card for the night's menus (pause, the endless result): a chamfered slab with an edge catching
    the light and a rule under the heading, opaque."""
    c = 18
    def chamfer(x0, y0, x1, y1, k):
        return (f"{x0 + k},{y0} {x1 - k},{y0} {x1},{y0 + k} {x1},{y1 - k} {x1 - k},{y1} {x0 + k},{y1} "
                f"{x0},{y1 - k} {x0},{y0 + k}")
    b = [f'<polygon points="{chamfer(0, 0, w, h, c)}" fill="{SLATE_LIGHT}"/>',
         f'<polygon points="{chamfer(6, 6, w - 6, h - 6, c - 3)}" fill="{SLATE_DEEP}"/>',
         '<!-- the rule under the heading -->',
         f'<rect x="{w * 0.18:g}" y="150" width="{w * 0.64:g}" height="4" fill="{FOG}"/>',
         '<!-- screws in the corners -->']
    for x, y in ((30, 30), (w - 30, 30), (30, h - 30), (w - 30, h - 30)):
        b.append(f'<circle cx="{x}" cy="{y}" r="6" fill="{DUST}"/>')
    return svg(w, h, f"The card of {what}.", "\n".join(b))


def alarm_ring():
    """The alarm's marker on the floor plan: an ember frame round the whole room, with a glow outside
    it and the lamp at its corner. The scene stretches it over the room's button and pulses it."""
    def octagon(x0, y0, x1, y1, k, reverse=False):
        pts = [(x0 + k, y0), (x1 - k, y0), (x1, y0 + k), (x1, y1 - k), (x1 - k, y1), (x0 + k, y1), (x0, y1 - k),
               (x0, y0 + k)]
        if reverse:
            pts.reverse()
        return "M" + " L".join(f"{x:g},{y:g}" for x, y in pts) + " Z"
    b = ['<!-- the glow, then the frame: each a ring, its hole wound the other way -->',
         f'<path d="{octagon(0, 0, 100, 100, 12)} {octagon(6, 6, 94, 94, 9, True)}" fill="{EMBER}" fill-opacity="0.35"/>',
         f'<path d="{octagon(6, 6, 94, 94, 9)} {octagon(13, 13, 87, 87, 6, True)}" fill="{EMBER}"/>',
         '<!-- the lamp -->',
         f'<circle cx="84" cy="16" r="11" fill="{EMBER}"/><circle cx="84" cy="16" r="5" fill="{PAPER}"/>']
    return svg(100, 100, "The alarm's marker round a room of the floor plan.", "\n".join(b))


def info_picture(office_svg, w, h, comment):
    """A device of the office for the Information screen: the office's own picture of it, larger, on
    the screen's soft pool of light, so the player learns the thing they will see on the desk."""
    lines = office_svg.strip().splitlines()[1:-1]  # the drawing, without its root element
    k = 300 / max(w, h)
    defs = (f'<radialGradient id="lamp" cx="200" cy="200" r="220" gradientUnits="userSpaceOnUse">\n'
            f'  <stop offset="0" stop-color="{DUST}" stop-opacity="0.6"/>\n'
            f'  <stop offset="1" stop-color="{DUST}" stop-opacity="0"/>\n'
            f'</radialGradient>')
    drawn = "\n".join(line.strip() for line in lines)
    body = (f'<circle cx="200" cy="200" r="220" fill="url(#lamp)"/>\n'
            f'<g transform="translate({200 - w * k / 2:g} {200 - h * k / 2:g}) scale({k:g})">\n{drawn}\n</g>')
    return svg(400, 400, comment, body, defs)


def dawn_building():
    return ['<!-- the building against first light, its sign dark -->',
            f'<polygon points="0,1080 0,860 260,860 260,780 520,780 520,700 900,700 900,640 1020,640 1020,700 '
            f'1400,700 1400,800 1660,800 1660,870 1920,870 1920,1080" fill="{NIGHT}"/>',
            f'<rect x="880" y="600" width="160" height="40" fill="{SOOT}"/>',
            f'<rect x="940" y="740" width="40" height="70" fill="{DUST}"/>']


def dawn_light():
    """The first light rising behind the building; the win screen fades it in."""
    defs = f'''
<radialGradient id="sun" cx="960" cy="760" r="900" gradientUnits="userSpaceOnUse">
  <stop offset="0" stop-color="{PAPER}" stop-opacity="0.55"/>
  <stop offset="0.45" stop-color="{PAPER}" stop-opacity="0.18"/>
  <stop offset="1" stop-color="{PAPER}" stop-opacity="0"/>
</radialGradient>'''
    b = ['<rect width="1920" height="1080" fill="url(#sun)"/>'] + dawn_building()
    return svg(1920, 1080, "Dawn coming up behind the building: drawn over UI/dawn, the same building in "
               "front of the light.", "\n".join(b), defs)


def dawn():
    defs = f'''
<linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="{NIGHT}"/>
  <stop offset="0.55" stop-color="{SLATE_LIGHT}"/>
  <stop offset="0.8" stop-color="{FOG}"/>
  <stop offset="1" stop-color="{BONE}"/>
</linearGradient>'''
    b = [f'<rect width="1920" height="1080" fill="url(#sky)"/>'] + dawn_building()
    return svg(1920, 1080, "Six in the morning: first light behind the building.", "\n".join(b), defs)


def office_art():
    write("UI/dawn.svg", dawn())
    write("UI/dawn_light.svg", dawn_light())
    write("UI/plate_pause.svg", plate(640, 600, "the pause menu"))
    write("UI/plate_result.svg", plate(1200, 800, "the Endless Nightmare's result"))
    for d in range(10):
        write(f"UI/Clock/{d}.svg", clock_digit(d))
    write("UI/Clock/colon.svg", clock_colon())
    write("UI/Clock/am.svg", clock_am())
    write("UI/map.svg", floor_plan())
    write("UI/alarm_ring.svg", alarm_ring())
    write("Office/office.svg", office())
    write("Office/desk.svg", desk())
    write("Office/door_frames.svg", door_frames())
    write("Office/closet.svg", closet())
    write("Office/closet_inside.svg", closet_inside())
    write("Office/mask.svg", mask())
    write("Info/mask.svg", info_picture(mask(), 280, 150, "The mask, as it lies on the office desk."))
    with open(os.path.join(ROOT, "Office", "dictaphone_off.svg")) as f:
        write("Info/dictaphone.svg", info_picture(f.read(), 220, 130, "The dictaphone, as it stands on the desk."))
    write("Office/mask_worn.svg", mask_worn())
    write("Office/call_button.svg", call_button())
    write("Office/platypus.svg", platypus_office())
    write("Office/ronald_ghost.svg", ronald_ghost())
    write("Office/polly_ghost.svg", polly_ghost())
    write("Jumpscares/Platypus.svg", platypus_jumpscare())
    write("Jumpscares/PlatypusEye.svg", platypus_eye())


def main_all():
    main()
    office_art()
    return 0


if __name__ == "__main__":
    sys.exit(main_all())
