"""Writes the drawings of entity_forms/: one small R2000 drawing per entity form that a CAD program draws
from more than the entity's own points: dimensions without their block whose style (or extended data)
names their arrowheads, how far the dimension line runs past ticks and the colours of their parts, a
LEADER whose path is a spline, and an MLINE whose style gives its element lines their colours.
Usage: /usr/bin/python3 contrava_entity_forms.py OUT_FOLDER   (needs python3-ezdxf)
The dimensions are left without their block (no render()): the reading program draws them from their
points and variables, as drawings from programs that write no such blocks need.
"""
import os
import sys

import ezdxf

out = sys.argv[1] if len(sys.argv) > 1 else "entity_forms"
os.makedirs(out, exist_ok=True)


def new_drawing():
    doc = ezdxf.new("R2000")
    doc.header["$MEASUREMENT"] = 1
    doc.header["$INSUNITS"] = 4
    doc.layers.add("DIMS", color=7)
    return doc


def save(doc, name):
    doc.saveas(os.path.join(out, name))


def dimension_drawing(name, style, dim_override=None, vertical=False, color=1):
    """A linear dimension of (0, 0)-(40, 0), its line at y = -10 (or of (0, 0)-(0, 40), its line at
    x = -10), red (or the colour given) on the white layer DIMS."""
    doc = new_drawing()
    s = doc.dimstyles.new("FORM", dxfattribs={"dimasz": 2.5, "dimtxt": 2.5, "dimexo": 0.625,
                                              "dimexe": 1.25, "dimgap": 0.625, "dimdec": 2})
    style(doc, s)
    msp = doc.modelspace()
    if vertical:
        dim = msp.add_linear_dim(base=(-10, 0), p1=(0, 0), p2=(0, 40), angle=90, dimstyle="FORM",
                                 override=dim_override, dxfattribs={"layer": "DIMS", "color": color})
    else:
        dim = msp.add_linear_dim(base=(0, -10), p1=(0, 0), p2=(40, 0), dimstyle="FORM",
                                 override=dim_override, dxfattribs={"layer": "DIMS", "color": color})
    dim.commit()  # the overrides into the extended data, no block
    save(doc, name)


# 1. The style's DIMBLK names _Open30 (its block in the drawing, as CAD programs write it).
dimension_drawing("dimension_style_open30.dxf", lambda doc, s: s.set_arrows(blk="OPEN30"))

# 2. A closed filled style; the dimension's extended data names _Dot and a smaller size.
dimension_drawing("dimension_override_dot.dxf", lambda doc, s: None, {"dimblk": "DOT", "dimasz": 2.0})


# 3. DIMSAH: DIMBLK1 a user block (a circle in the colour of the reference), DIMBLK2 _ArchTick; DIMBLK
# (_Dot) is not used. DIMDLE 1.5: the line runs past the tick only.
def separate(doc, s):
    pin = doc.blocks.new("PIN")
    pin.add_circle((-0.5, 0), 0.5, dxfattribs={"color": 0})
    s.set_arrows(blk="DOT", blk1="PIN", blk2="ARCHTICK")
    s.dxf.dimsah = 1
    s.dxf.dimdle = 1.5


dimension_drawing("dimension_separate_arrows.dxf", separate)


# 4. DIMBLK _None and DIMDLE 2: no arrowheads, the line runs past both extension lines.
def none(doc, s):
    s.set_arrows(blk="NONE")
    s.dxf.dimdle = 2.0


dimension_drawing("dimension_none.dxf", none)


# 5. A vertical dimension with DIMTSZ 3 and DIMDLE 3 as overrides in its extended data; its style's DIMSCALE
# is 2: ticks 6 and the line 6 past each extension line.
def scaled(doc, s):
    s.dxf.dimscale = 2.0


dimension_drawing("dimension_tick_overrides.dxf", scaled, {"dimtsz": 3.0, "dimdle": 3.0}, vertical=True)


# 6. A magenta dimension whose style colours its dimension line and arrows red (DIMCLRD), its extension lines
# green (DIMCLRE) and its text blue (DIMCLRT).
def coloured(doc, s):
    s.dxf.dimclrd = 1
    s.dxf.dimclre = 3
    s.dxf.dimclrt = 5


dimension_drawing("dimension_style_colours.dxf", coloured, color=6)


# 7. The same style, on a yellow layer; the dimension's extended data makes its dimension line BYBLOCK (the
# dimension's magenta), its extension lines BYLAYER (yellow) and its text green.
def coloured_on_yellow(doc, s):
    coloured(doc, s)
    doc.layers.get("DIMS").color = 2


dimension_drawing("dimension_override_colours.dxf", coloured_on_yellow,
                  {"dimclrd": 0, "dimclre": 256, "dimclrt": 3}, color=6)

# 8. A LEADER whose path is a spline (72 = 1) through (0, 0), (20, 15), (40, 10), green by its layer, with
# the closed filled arrow of size 2.5 at the first vertex.
doc = new_drawing()
doc.layers.add("NOTES", color=3)
doc.dimstyles.new("LDR", dxfattribs={"dimasz": 2.5, "dimscale": 1.0})
leader = doc.modelspace().add_leader([(0, 0), (20, 15), (40, 10)], dimstyle="LDR",
                                     dxfattribs={"layer": "NOTES"})
leader.dxf.path_type = 1
save(doc, "leader_spline.dxf")

# 9. A title block's MLINE, blue, on layer 0, which is red; its style's elements are BYLAYER (offset 0.5),
# BYBLOCK (-0.5) and green (0).
doc = new_drawing()
doc.layers.get("0").color = 1
style = doc.mline_styles.new("TITLE")
style.elements.append(0.5, 256)
style.elements.append(-0.5, 0)
style.elements.append(0.0, 3)
doc.modelspace().add_mline([(0, 0), (60, 0), (60, 20)],
                           dxfattribs={"style_name": "TITLE", "color": 5, "layer": "0"})
save(doc, "mline_style_colours.dxf")
