"""Writes contrava_viewer_probe.dxf: one cell per thing a CAD program draws unlike plain lines, laid out in a
grid, and the layout "TwoViews" with two viewports, one of them twisted.
Usage: /usr/bin/python3 contrava_viewer_probe.py OUT.dxf   (needs python3-ezdxf)
"""
import sys

import ezdxf
from ezdxf.math import Vec2
from ezdxf.render import mleader

doc = ezdxf.new("R2018", setup=True)
msp = doc.modelspace()
doc.header["$FILLMODE"] = 1

def label(x, y, s):
    msp.add_text(s, dxfattribs={"height": 2.5, "layer": "LABELS"}).set_placement((x, y - 6))

doc.layers.add("LABELS", color=7)
doc.layers.add("FROZEN", color=1).freeze()
doc.layers.add("VISIBLE", color=3)
doc.layers.add("VPFROZEN", color=4)

# 1. A reference on a frozen layer whose block's lines lie on a visible layer (and a nested one).
blk = doc.blocks.new("BOX_ON_VISIBLE")
blk.add_lwpolyline([(0, 0), (20, 0), (20, 20), (0, 20)], close=True, dxfattribs={"layer": "VISIBLE"})
blk.add_line((0, 0), (20, 20), dxfattribs={"layer": "VISIBLE"})
outer = doc.blocks.new("NEST")
outer.add_blockref("BOX_ON_VISIBLE", (0, 0), dxfattribs={"layer": "FROZEN"})
msp.add_blockref("BOX_ON_VISIBLE", (0, 0), dxfattribs={"layer": "FROZEN"})
msp.add_blockref("NEST", (25, 0), dxfattribs={"layer": "VISIBLE"})
msp.add_blockref("BOX_ON_VISIBLE", (50, 0), dxfattribs={"layer": "VISIBLE"})
label(0, 0, "1 frozen ref hidden; nested hidden; visible ref drawn")

# 2. A solid bar under a WIPEOUT.
hatch = msp.add_hatch(color=1)
hatch.paths.add_polyline_path([(100, 5), (160, 5), (160, 15), (100, 15)])
w = msp.add_wipeout([(115, 0), (145, 0), (145, 20), (115, 20)])
msp.add_text("OVER", dxfattribs={"height": 4}).set_placement((122, 8))
label(100, 0, "2 wipeout masks the red bar")

# 3. A MESH of four faces.
mesh = msp.add_mesh()
with mesh.edit_data() as d:
    d.vertices = [(200, 0, 0), (210, 0, 0), (220, 0, 0), (200, 10, 0), (210, 10, 0), (220, 10, 0),
                  (200, 20, 0), (210, 20, 0), (220, 20, 0)]
    d.faces = [(0, 1, 4, 3), (1, 2, 5, 4), (3, 4, 7, 6), (4, 5, 8, 7)]
label(200, 0, "3 mesh 2x2")

# 5. MTEXT 60 wide starting with \H2x;
m = msp.add_mtext(r"\H2x;Word\H0.5x; and then many more words follow so that the paragraph wraps at the full width of sixty units",
                  dxfattribs={"char_height": 2.5, "width": 60, "insert": (0, 80)})
msp.add_lwpolyline([(0, 80), (60, 80)], dxfattribs={"color": 8})
label(0, 50, "5 MTEXT 60 wide, \\H2x")
mt = msp.add_mtext_dynamic_auto_height_columns("Column text " * 20, width=30, gutter_width=5, height=30,
    count=3, dxfattribs={"char_height": 2.5, "insert": (100, 80)})
label(100, 40, "5 dynamic columns h=30")

# 6. A donut in a mirrored block.
donut = doc.blocks.new("DONUT")
donut.add_lwpolyline([(0, 0, 2, 2, 1), (10, 0, 2, 2, 1)], format="xyseb", close=True)
msp.add_blockref("DONUT", (315, 70), dxfattribs={"xscale": -1})
msp.add_blockref("DONUT", (335, 70))
label(300, 50, "6 donut mirrored | plain")

# 7. Bold and italic TrueType styles and an oblique TEXT; an MLEADER with a text frame. The styles say their
# face in their extended data as CAD programs write it (1071: 0x02000000 bold, 0x01000000 italic, 0x22 the
# pitch and family; ezdxf 0.18's set_extended_font_data has the two bits the other way round, so the data is
# written here as it is).
def face_style(name, font, family, flags):
    style = doc.styles.new(name, dxfattribs={"font": font})
    style.set_xdata("ACAD", [(1000, family), (1071, flags)])

face_style("BOLD", "arialbd.ttf", "Arial", 0x2000022)
face_style("TITLE", "ariblk.ttf", "Arial Black", 0x2000022)
face_style("ITAL", "ariali.ttf", "Arial", 0x1000022)
msp.add_text("Title ariblk", dxfattribs={"height": 4, "style": "TITLE"}).set_placement((0, 138))
msp.add_text("Bold arialbd", dxfattribs={"height": 4, "style": "BOLD"}).set_placement((0, 130))
msp.add_text("Italic ariali", dxfattribs={"height": 4, "style": "ITAL"}).set_placement((0, 122))
msp.add_text("Oblique 30", dxfattribs={"height": 4, "oblique": 30}).set_placement((0, 114))
label(0, 110, "7 bold title, bold, italic, oblique")
ml = msp.add_multileader_mtext("Standard")
ml.set_content("Framed", char_height=3, alignment=mleader.TextAlignment.left)
ml.add_leader_line(mleader.ConnectionSide.left, [Vec2(95, 115)])
ml.build(insert=Vec2(110, 125))
ml.multileader.context.mtext.has_bg_fill = 0
ml.multileader.text_attachment_direction = 0
ml.multileader.dxf.has_text_frame = 1
label(100, 110, "7 mleader with frame")

# 8. A wide polyline in the model; a layout with two viewports, one twisted.
msp.add_lwpolyline([(200, 110), (240, 110), (240, 130)], dxfattribs={"const_width": 2, "color": 5})
label(200, 105, "8 wide polyline")
# 9. Bullets whose paragraph code has no comma before its tab stop, and a justified paragraph, in a box 60
# wide between two grey marks.
msp.add_mtext("\\pxi-3,l4t4;\\U+2022^IComma-less bullets inside the box, wrapped at the stop\\P"
              "\\U+2022^ISecond bullet", dxfattribs={"char_height": 2.5, "width": 60, "insert": (260, 146)})
msp.add_mtext("\\pxqj;Justified: each line of this paragraph but its last one ends flush with the right side of "
              "its box, spread at its word gaps.", dxfattribs={"char_height": 2.5, "width": 60,
                                                                "insert": (260, 124)})
for x in (260, 320):
    msp.add_line((x, 102), (x, 148), dxfattribs={"color": 8})
label(260, 101, "9 bullets \\pxi-3,l4t4; justified")

# 10. A note whose words are bound by non-breaking spaces (\~), in a box 20 wide: its lines break only at the
# plain spaces, and words bound longer than the box run past its side. A justified paragraph hanging from the top right corner of its box, 40 wide: its last line is
# not spread. Grey marks at the sides of both boxes.
msp.add_mtext("Alpha Bravo\\~Charlie Delta\\~Echo Foxtrot\\~Golf",
              dxfattribs={"char_height": 2.5, "width": 20, "insert": (250, 22)})
msp.add_mtext("\\pxqj;Hanging from its right: each line but the last ends flush with both sides of the box, as here.",
              dxfattribs={"char_height": 2, "width": 40, "insert": (345, 22), "attachment_point": 3})
for x in (250, 270, 305, 345):
    msp.add_line((x, 0), (x, 24), dxfattribs={"color": 8})
label(250, 0, "10 \\~ binds; justified, anchored right")

# 11. Two LEADERs whose style's arrow is 2.5 times dimension scale 4, pointing left from their tips at
# (215, 60) and (255, 60): one with the arrow block _Open30, one with a user block (a circle half the arrow
# wide, half the arrow back from the tip).
pin = doc.blocks.new("PIN")
pin.add_circle((-0.5, 0), 0.5, dxfattribs={"color": 0})
for name, x, arrow in (("LDR_OPEN30", 215, "OPEN30"), ("LDR_PIN", 255, "PIN")):
    style = doc.dimstyles.new(name)
    style.dxf.dimasz = 2.5
    style.dxf.dimscale = 4.0
    style.set_arrows(ldrblk=arrow)
    msp.add_leader([(x, 60), (x + 20, 60), (x + 30, 70)], dimstyle=name)
label(210, 50, "11 leader arrows _Open30 | block")

layout = doc.layouts.new("TwoViews")
doc.layouts.delete("Layout1")  # the chooser then lists Model and TwoViews only
vp1 = layout.add_viewport(center=(80, 100), size=(140, 90), view_center_point=(125, 65), view_height=160)
vp2 = layout.add_viewport(center=(220, 100), size=(100, 90), view_center_point=(130.53, 213.92), view_height=50)
vp2.dxf.view_twist_angle = 30

doc.saveas(sys.argv[1])
