#!/usr/bin/env python3
"""Cuts the rotating puzzle's picture into its tiles.

Each tile is a copy of assets/images/MiniGames/Puzzle/picture.svg whose root element shows only its
square (width, height and viewBox), written as tile_0.svg ... in layout order, row by row. Run it after
changing the picture; the tiles are committed.

    tools/gen_puzzle_tiles.py            # 3 x 3 tiles
    tools/gen_puzzle_tiles.py 4          # 4 x 4
"""
import pathlib
import re
import sys

folder = pathlib.Path(__file__).resolve().parent.parent / "assets" / "images" / "MiniGames" / "Puzzle"
columns = int(sys.argv[1]) if len(sys.argv) > 1 else 3
picture = (folder / "picture.svg").read_text()
root = re.search(r"<svg\b[^>]*>", picture)
size = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)"', root.group(0))
width, height = float(size.group(1)), float(size.group(2))
tile = width / columns
for old in folder.glob("tile_*.svg"):
    old.unlink()
for index in range(columns * int(round(height / tile))):
    x, y = (index % columns) * tile, (index // columns) * tile
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{tile:g}" height="{tile:g}" '
            f'viewBox="{x:g} {y:g} {tile:g} {tile:g}">\n'
            f'  <!-- Tile {index} of the puzzle picture (picture.svg), cut by tools/gen_puzzle_tiles.py. -->')
    (folder / f"tile_{index}.svg").write_text(picture[:root.start()] + head + picture[root.end():])
print(f"wrote {columns * int(round(height / tile))} tiles of {tile:g} units into {folder}")
