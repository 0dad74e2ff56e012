#!/usr/bin/python3
"""Writes the example's scene drawing, scene.dxf, with Debian's python3-ezdxf.

Run from anywhere: /usr/bin/python3 examples/oscillator/project/make_scene.py
The drawing is committed; rerun only to change it. Units are decimetres, as the scene's world:
the mass moves along y = 0 between x = -15 and 15.
"""
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def rgb(r, g, b):
    return {"true_color": ezdxf.rgb2int((r, g, b))}


def hatched_rectangle(msp, corners, outline, fill):
    msp.add_lwpolyline(corners, close=True, dxfattribs=outline)
    path = msp.add_hatch(dxfattribs=fill).paths.add_edge_path()
    for a, b in zip(corners, corners[1:] + corners[:1]):
        path.add_line(a, b)


def main():
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    # The wall the spring hangs on.
    hatched_rectangle(msp, [(-20, -6), (-18, -6), (-18, 6), (-20, 6)], rgb(60, 60, 60),
                      rgb(90, 90, 90))
    # The zone on the right, over four of the scene's tiles (8 x 4 over x -20..20, y -8.6..8.6):
    # they take its colour.
    hatched_rectangle(msp, [(5, -4.3), (15, -4.3), (15, 4.3), (5, 4.3)], rgb(0, 120, 0),
                      rgb(0, 160, 0))
    msp.add_text("zone", dxfattribs={"height": 1, "insert": (5.3, 4.8), **rgb(0, 90, 0)})
    # The floor the mass slides on.
    msp.add_line((-18, -1.6), (20, -1.6), dxfattribs=rgb(120, 80, 40))
    # The dial's disc behind the drive's phase marker.
    msp.add_circle((-12, 5), 2.5, dxfattribs=rgb(40, 80, 160))
    msp.add_hatch(dxfattribs=rgb(80, 140, 255)).paths.add_edge_path().add_arc((-12, 5), 2.5, 0,
                                                                              360)
    doc.saveas(os.path.join(HERE, "scene.dxf"))


if __name__ == "__main__":
    main()
