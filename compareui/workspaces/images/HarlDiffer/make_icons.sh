#!/bin/bash
# Draws the compare frames' tool-bar pictures (32 x 32, flat) with ImageMagick. Run from this folder;
# the PNGs are checked in and compiled into HarlLib (workspaces.qrc).
set -e
B="-size 32x32 xc:none -strokewidth 2"
mk() { out=$1; shift; convert $B "$@" "$out"; }
# A sheet of paper, as the drawings are shown.
SHEET="polygon 7,3 20,3 26,9 26,29 7,29"

# Tool: compare two sheets, select by a dashed box, pan by hand, fit the drawing.
mk compare.png -fill white -stroke '#1e8449' -draw 'rectangle 2,6 14,27' -stroke '#b03a2e' -draw 'rectangle 18,6 30,27' \
  -fill '#1e8449' -stroke none -draw 'polygon 11,14 20,14 20,11 25,16 20,21 20,18 11,18'
mk drag-select.png -fill '#d6eaf8' -stroke '#1b4f72' -strokewidth 2 -draw 'stroke-dasharray 3 2 rectangle 3,3 24,22' \
  -fill '#2e4053' -stroke white -strokewidth 1 -draw 'polygon 16,13 16,30 20,26 23,31 26,30 23,25 28,24'
mk pan.png -fill '#f5cba7' -stroke '#6e2c00' -draw 'roundrectangle 8,12 24,29 4,4' -draw 'roundrectangle 8,5 12,16 2,2' \
  -draw 'roundrectangle 13,3 17,15 2,2' -draw 'roundrectangle 18,5 22,16 2,2'
mk fullscreen.png -fill none -stroke '#2e4053' -strokewidth 3 -draw 'polyline 4,12 4,4 12,4' -draw 'polyline 20,4 28,4 28,12' \
  -draw 'polyline 28,20 28,28 20,28' -draw 'polyline 12,28 4,28 4,20'

# Offset: make the drawings coincide, and nudge drawing 2 one step.
mk align.png -fill none -stroke '#1e8449' -strokewidth 2 -draw 'rectangle 3,3 21,21' -stroke '#b03a2e' -draw 'rectangle 11,11 29,29' \
  -fill '#2e86de' -stroke none -draw 'polygon 9,9 20,12 17,14 23,20 20,23 14,17 12,20'
arrow() { mk "$1" -fill '#2e86de' -stroke '#1b4f72' -strokewidth 1 -draw "$2"; }
arrow icon_moveup.png 'polygon 16,3 28,16 21,16 21,29 11,29 11,16 4,16'
arrow icon_movedown.png 'polygon 16,29 28,16 21,16 21,3 11,3 11,16 4,16'
arrow icon_moveleft.png 'polygon 3,16 16,4 16,11 29,11 29,21 16,21 16,28'
arrow icon_moveright.png 'polygon 29,16 16,4 16,11 3,11 3,21 16,21 16,28'

# View: two sheets side by side, or one over the other.
mk side-by-side-view.png -fill white -stroke '#1e8449' -draw 'rectangle 2,5 14,27' -stroke '#b03a2e' -draw 'rectangle 18,5 30,27' \
  -stroke '#1e8449' -strokewidth 1 -draw 'line 5,12 11,12' -draw 'line 5,17 11,17' -stroke '#b03a2e' -draw 'line 21,12 27,12' -draw 'line 21,20 27,20'
mk overlay-view.png -fill 'rgba(30,132,73,0.35)' -stroke '#1e8449' -draw 'rectangle 3,3 21,23' \
  -fill 'rgba(176,58,46,0.35)' -stroke '#b03a2e' -draw 'rectangle 11,9 29,29'

# Setting: layers, the difference list, the compare parameters.
mk layer.png -fill '#85c1e9' -stroke '#1b4f72' -draw 'polygon 16,4 29,11 16,18 3,11' \
  -fill '#aed6f1' -draw 'polygon 3,17 16,24 29,17 29,20 16,27 3,20'
mk list.png -stroke '#2e4053' -strokewidth 3 -draw 'line 11,8 28,8' -draw 'line 11,16 28,16' -draw 'line 11,24 28,24' \
  -fill '#1e8449' -stroke none -draw 'rectangle 2,5 7,10' -fill '#f1c40f' -draw 'rectangle 2,13 7,18' -fill '#e74c3c' -draw 'rectangle 2,21 7,26'
mk parameters.png -stroke '#5d6d7e' -strokewidth 2 -draw 'line 4,8 28,8' -draw 'line 4,16 28,16' -draw 'line 4,24 28,24' \
  -fill '#2e86de' -stroke '#1b4f72' -strokewidth 1 -draw 'roundrectangle 17,4 22,12 1,1' -draw 'roundrectangle 7,12 12,20 1,1' \
  -draw 'roundrectangle 20,20 25,28 1,1'
