#!/usr/bin/python3
"""Second, independent reader for the DXF import tests: prints what Debian's python3-ezdxf reads
from a drawing as one JSON object (raw drawing coordinates, no placement).

Entities come in file order: the entities of block definitions first (the BLOCKS section
precedes ENTITIES), then the model space.  Block references and other kinds are skipped.
"""
import json
import sys

import ezdxf


def colour(entity):
    return entity.dxf.true_color if entity.dxf.hasattr("true_color") else -1


def xy(v):
    return [float(v[0]), float(v[1])]


def boundary(hatch):
    """Per path: points contributed (2 per line, 4 per arc, control points per spline, 2 per
    polyline side) and ellipse edges."""
    points = 0
    ellipses = 0
    lines = []
    for path in hatch.paths:
        if path.type == ezdxf.entities.boundary_paths.BoundaryPathType.POLYLINE:
            n = len(path.vertices)
            sides = n if n > 2 else max(n - 1, 0)
            points += 2 * sides
            continue
        for edge in path.edges:
            kind = edge.type.name
            if kind == "LINE":
                points += 2
                lines.append(xy(edge.start) + xy(edge.end))
            elif kind == "ARC":
                points += 4
            elif kind == "ELLIPSE":
                ellipses += 1
            elif kind == "SPLINE":
                points += len(edge.control_points)
    return {"points": points, "ellipses": ellipses, "lines": lines}


def dump(entity, out):
    kind = entity.dxftype()
    c = colour(entity)
    if kind == "POINT":
        out["points"].append({"xy": xy(entity.dxf.location), "colour": c})
    elif kind == "LINE":
        out["lines"].append({"xy": xy(entity.dxf.start) + xy(entity.dxf.end), "colour": c})
    elif kind == "LWPOLYLINE":
        out["polylines"].append({"xy": [xy(p) for p in entity.get_points("xy")], "colour": c})
    elif kind == "POLYLINE":
        out["polylines"].append({"xy": [xy(v.dxf.location) for v in entity.vertices],
                                 "colour": c})
    elif kind == "ARC":
        d = entity.dxf
        out["arcs"].append({"values": xy(d.center) + [d.radius, d.start_angle, d.end_angle],
                            "colour": c})
    elif kind == "CIRCLE":
        out["circles"].append({"values": xy(entity.dxf.center) + [entity.dxf.radius],
                               "colour": c})
    elif kind == "ELLIPSE":
        d = entity.dxf
        out["ellipses"].append({"values": xy(d.center) + xy(d.major_axis) +
                                [d.ratio, d.start_param, d.end_param], "colour": c})
    elif kind == "SPLINE":
        out["splines"].append({"control": [xy(p) for p in entity.control_points],
                               "fit": [xy(p) for p in entity.fit_points],
                               "knots": [float(k) for k in entity.knots], "colour": c})
    elif kind == "TEXT":
        d = entity.dxf
        anchor = d.align_point if d.hasattr("align_point") else d.insert
        out["texts"].append({"xy": xy(anchor), "height": d.height, "text": d.text,
                             "flags": d.text_generation_flag, "colour": c})
    elif kind == "MTEXT":
        out["texts"].append({"xy": xy(entity.dxf.insert), "height": entity.dxf.char_height,
                             "text": entity.text, "flags": 0, "colour": c})
    elif kind == "HATCH":
        out["hatches"].append(dict(boundary(entity), colour=c))


def main(path):
    doc = ezdxf.readfile(path)
    out = {k: [] for k in ["points", "lines", "polylines", "arcs", "circles", "ellipses",
                           "splines", "texts", "hatches"]}
    for block in doc.blocks:
        if not block.name.startswith("*"):
            for entity in block:
                dump(entity, out)
    for entity in doc.modelspace():
        dump(entity, out)
    json.dump(out, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
