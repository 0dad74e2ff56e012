#!/usr/bin/python3
"""Writes the small DXF drawings that the import tests read (Debian's python3-ezdxf).

Run from anywhere: /usr/bin/python3 tests/data/dxf/make_fixtures.py
The drawings are committed; rerun only to change them, then update the tests' expectations.
"""
import os

import ezdxf
from ezdxf.enums import TextEntityAlignment

HERE = os.path.dirname(os.path.abspath(__file__))
RED = ezdxf.rgb2int((255, 0, 0))
GREEN = ezdxf.rgb2int((0, 200, 0))
BLUE = ezdxf.rgb2int((0, 0, 255))
SQUARE = [(0, 0), (4, 0), (4, 4), (0, 4)]


def new_drawing():
    doc = ezdxf.new("R2010")
    return doc, doc.modelspace()


def save(doc, name):
    doc.saveas(os.path.join(HERE, name))


def square_edges(path, corners):
    for a, b in zip(corners, corners[1:] + corners[:1]):
        path.add_line(a, b)


def entities():
    doc, msp = new_drawing()
    # a block definition: its entity is read like any other, the reference is not expanded
    block = doc.blocks.new(name="MARK")
    block.add_line((0, 0), (1, 1), dxfattribs={"true_color": BLUE})
    msp.add_point((1, 1), dxfattribs={"true_color": RED})
    msp.add_point((2, 3), dxfattribs={"color": 1})  # indexed colour only
    msp.add_line((0, 0), (3, 4), dxfattribs={"true_color": GREEN})
    msp.add_lwpolyline([(0, 0), (2, 0), (2, 1, 0.5), (0, 1)], close=True)
    msp.add_polyline2d([(5, 5), (6, 5), (6, 7)])
    msp.add_arc((1, 2), 1.5, 30, 120, dxfattribs={"true_color": RED})
    msp.add_circle((3, -1), 2)
    msp.add_ellipse((1, 1), major_axis=(2, 1), ratio=0.5, start_param=0.25, end_param=3.0)
    spline = msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0)], degree=3)
    spline.fit_points = [(0, 0), (2, 1.5), (4, 0)]
    msp.add_blockref("MARK", (10, 10))
    text = msp.add_text("centred", dxfattribs={"height": 2.9, "true_color": BLUE})
    text.set_placement((5, 6), align=TextEntityAlignment.MIDDLE_CENTER)
    msp.add_text("left", dxfattribs={"height": 1.5, "insert": (3, 4)})
    msp.add_text("Grüße Ω", dxfattribs={"height": 1, "insert": (0, -2)})
    long_text = "".join(chr(ord("a") + i % 26) for i in range(620)) + "é" + "Z" * 300
    msp.add_mtext(long_text, dxfattribs={"insert": (7, 8), "char_height": 2.9})
    msp.add_mtext("\\Pbold{\\fArial;x}", dxfattribs={"insert": (-1, -1), "char_height": 0.5})
    save(doc, "entities.dxf")


def hatch_square_polyline():
    doc, msp = new_drawing()
    msp.add_lwpolyline(SQUARE, close=True, dxfattribs={"true_color": RED})
    hatch = msp.add_hatch(dxfattribs={"true_color": GREEN})
    square_edges(hatch.paths.add_edge_path(), SQUARE)
    save(doc, "hatch_square_polyline.dxf")


def hatch_square_alone():
    doc, msp = new_drawing()
    hatch = msp.add_hatch(dxfattribs={"true_color": GREEN})
    square_edges(hatch.paths.add_edge_path(), SQUARE)
    save(doc, "hatch_square_alone.dxf")


def hatch_polyline_path():
    doc, msp = new_drawing()
    msp.add_lwpolyline(SQUARE, close=True, dxfattribs={"true_color": RED})
    hatch = msp.add_hatch(dxfattribs={"true_color": BLUE})
    hatch.paths.add_polyline_path(SQUARE, is_closed=True)
    save(doc, "hatch_polyline_path.dxf")


def hatch_circles():
    doc, msp = new_drawing()
    msp.add_circle((0, 0), 2)
    msp.add_circle((0, 0), 1)
    hatch = msp.add_hatch(dxfattribs={"true_color": RED})
    hatch.paths.add_edge_path().add_arc((0, 0), 1, 0, 360)
    save(doc, "hatch_circles.dxf")


def hatch_two_arcs():
    doc, msp = new_drawing()
    msp.add_circle((5, 5), 1)
    hatch = msp.add_hatch(dxfattribs={"true_color": RED})
    path = hatch.paths.add_edge_path()
    path.add_arc((5, 5), 1, 0, 180)
    path.add_arc((5, 5), 1, 180, 360)
    save(doc, "hatch_two_arcs.dxf")


def hatch_ellipse():
    doc, msp = new_drawing()
    msp.add_ellipse((2, 1), major_axis=(3, 0), ratio=0.5)
    hatch = msp.add_hatch(dxfattribs={"true_color": BLUE})
    hatch.paths.add_edge_path().add_ellipse((2, 1), (3, 0), 0.5, 0, 360)
    save(doc, "hatch_ellipse.dxf")


def hatch_spline():
    doc, msp = new_drawing()
    control = [(0, 0), (2, 3), (4, 0), (2, -3), (0, 0)]
    msp.add_open_spline(control, degree=3)
    hatch = msp.add_hatch(dxfattribs={"true_color": GREEN})
    knots = [0, 0, 0, 0, 0.5, 1, 1, 1, 1]
    hatch.paths.add_edge_path().add_spline(control_points=control, knot_values=knots, degree=3)
    save(doc, "hatch_spline.dxf")


def hatch_mixed_last_line():
    doc, msp = new_drawing()
    msp.add_circle((0, 0), 1)
    hatch = msp.add_hatch(dxfattribs={"true_color": RED})
    path = hatch.paths.add_edge_path()
    path.add_arc((0, 0), 1, 0, 180)
    path.add_line((-1, 0), (1, 0))
    save(doc, "hatch_mixed_last_line.dxf")


def hatch_without_edges():
    doc, msp = new_drawing()
    msp.add_circle((0, 0), 1)
    hatch = msp.add_hatch(dxfattribs={"true_color": RED})
    hatch.paths.add_edge_path()
    save(doc, "hatch_without_edges.dxf")


def hatch_patterns():
    doc, msp = new_drawing()
    for i, scale in enumerate([None, 0.25, 0.2, 0.1, 0.3, 0.05]):
        hatch = msp.add_hatch(dxfattribs={"true_color": BLUE})
        if scale is not None:
            hatch.set_pattern_fill("ANSI31", scale=scale)
        x = 10 * i
        square_edges(hatch.paths.add_edge_path(), [(x, 0), (x + 1, 0), (x + 1, 1), (x, 1)])
    save(doc, "hatch_patterns.dxf")


def tiles_left_half():
    doc, msp = new_drawing()
    left = [(0, 0), (5, 0), (5, 5), (0, 5)]
    msp.add_lwpolyline(left, close=True)
    hatch = msp.add_hatch(dxfattribs={"true_color": GREEN})
    hatch.paths.add_polyline_path(left, is_closed=True)
    msp.add_circle((7.5, 2.5), 1)  # an outline only: colours nothing
    save(doc, "tiles_left_half.dxf")


def malformed():
    """Hand-written drawings whose counts promise more items than the file can hold."""
    folder = os.path.join(HERE, "malformed")
    os.makedirs(folder, exist_ok=True)
    cases = {
        "lwpolyline_count_overflow.dxf": ["LWPOLYLINE", "90", "1073741825", "10", "1", "20", "2",
                                          "10", "3", "20", "4"],
        "spline_knot_count.dxf": ["SPLINE", "72", "1073741825", "40", "0", "40", "1"],
        "spline_fit_count.dxf": ["SPLINE", "74", "715827883", "11", "1", "21", "1"],
        "leader_vertex_count.dxf": ["LEADER", "76", "715827883", "10", "1", "20", "1"],
    }
    for name, entity in cases.items():
        lines = ["0", "SECTION", "2", "ENTITIES", "0"] + entity + ["0", "ENDSEC", "0", "EOF"]
        with open(os.path.join(folder, name), "w") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for make in [entities, hatch_square_polyline, hatch_square_alone, hatch_polyline_path,
                 hatch_circles, hatch_two_arcs, hatch_ellipse, hatch_spline,
                 hatch_mixed_last_line, hatch_without_edges, hatch_patterns, tiles_left_half,
                 malformed]:
        make()
