#!/usr/bin/env python3
"""Writes the fixtures of road (c) that the corpus does not hold, into a folder:
  sheet-small.pdf, sheet-grown.pdf  one sheet whose page grew from 400 x 300 to 500 x 400 points (to the right
                                    and down) with one line and one circle added, and a title block and a
                                    line drawn on the grown part, where the small page has no paper;
  photo-sideways.jpg                a JPEG whose pixels lie a quarter turn anticlockwise and whose EXIF
                                    orientation (6) turns them upright, made from the JPEG given.
Usage: road-c-fixtures.py FOLDER SIDEWAYS-JPEG
"""
import os
import sys

KAPPA = 0.5523


def circle(cx, cy, r):
    k = KAPPA * r
    return (f"{cx + r} {cy} m {cx + r} {cy + k} {cx + k} {cy + r} {cx} {cy + r} c "
            f"{cx - k} {cy + r} {cx - r} {cy + k} {cx - r} {cy} c "
            f"{cx - r} {cy - k} {cx - k} {cy - r} {cx} {cy - r} c "
            f"{cx + k} {cy - r} {cx + r} {cy - k} {cx + r} {cy} c S\n")


def sheet(added):
    # PDF user space, y up; the small page spans 0..400 x 0..300.
    body = "1.5 w 0 0 0 RG\n20 20 360 260 re S\n"
    body += "20 230 m 380 230 l S\n200 20 m 200 230 l S\n"
    body += circle(110, 125, 60) + circle(290, 125, 40)
    body += "40 60 m 180 200 l S\n220 60 m 360 200 l S\n"
    if added:
        body += "60 250 m 340 250 l S\n" + circle(290, 125, 20)
        # On the grown page only: below the small page (y < 0) and right of it (x > 400).
        body += "410 -90 80 60 re S\n20 -50 m 380 -50 l S\n"
    return body


def write_pdf(path, media_box, content):
    data = content.encode("latin-1")
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        ("<< /Type /Page /Parent 2 0 R /MediaBox [%s] /Contents 4 0 R >>" % media_box).encode(),
        b"<< /Length %d >>\nstream\n" % len(data) + data + b"endstream",
    ]
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


def with_orientation(jpeg, orientation):
    tiff = (b"II*\x00\x08\x00\x00\x00" + b"\x01\x00" + b"\x12\x01\x03\x00\x01\x00\x00\x00" +
            bytes([orientation, 0, 0, 0]) + b"\x00\x00\x00\x00")
    exif = b"Exif\x00\x00" + tiff
    segment = b"\xff\xe1" + (len(exif) + 2).to_bytes(2, "big") + exif
    assert jpeg[:2] == b"\xff\xd8"
    return jpeg[:2] + segment + jpeg[2:]


def main():
    folder, sideways = sys.argv[1], sys.argv[2]
    write_pdf(os.path.join(folder, "sheet-small.pdf"), "0 0 400 300", sheet(False))
    # Grown to the right and down: what was drawn keeps its place from the top left.
    write_pdf(os.path.join(folder, "sheet-grown.pdf"), "0 -100 500 300", sheet(True))
    with open(sideways, "rb") as f:
        jpeg = f.read()
    with open(os.path.join(folder, "photo-sideways.jpg"), "wb") as f:
        f.write(with_orientation(jpeg, 6))


if __name__ == "__main__":
    main()
