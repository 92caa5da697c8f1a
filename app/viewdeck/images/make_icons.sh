#!/bin/bash
# Draws the viewer plug-in's own icons (32 x 32, flat) with ImageMagick. Run from this folder.
set -e
B="-size 32x32 xc:none -strokewidth 2"
mk() { out=$1; shift; convert $B "$@" "$out"; }
doc() { echo "-fill white -stroke #3b5b8c -draw \"polygon 7,3 20,3 26,9 26,29 7,29\""; }
mk open.png -fill '#f2c14e' -stroke '#9a6b00' -draw 'polygon 3,9 12,9 14,12 29,12 29,27 3,27'
mk close.png -stroke '#c0392b' -strokewidth 4 -draw 'line 8,8 24,24' -draw 'line 24,8 8,24'
mk icon_pdf_rotate.png -fill none -stroke '#2e86de' -strokewidth 3 -draw 'arc 6,6 26,26 30,330' -fill '#2e86de' -stroke none -draw 'polygon 22,2 30,9 21,12'
mk fullscreen.png -fill none -stroke '#2e4053' -strokewidth 3 -draw 'polyline 4,12 4,4 12,4' -draw 'polyline 20,4 28,4 28,12' -draw 'polyline 28,20 28,28 20,28' -draw 'polyline 12,28 4,28 4,20'
mk pan.png -fill '#f5cba7' -stroke '#6e2c00' -draw 'roundrectangle 8,12 24,29 4,4' -draw 'roundrectangle 8,5 12,16 2,2' -draw 'roundrectangle 13,3 17,15 2,2' -draw 'roundrectangle 18,5 22,16 2,2'
mk icon_pdf_prev.png -fill '#2e86de' -stroke none -draw 'polygon 22,5 8,16 22,27'
mk icon_pdf_next.png -fill '#2e86de' -stroke none -draw 'polygon 10,5 24,16 10,27'
mk layer.png -fill '#85c1e9' -stroke '#1b4f72' -draw 'polygon 16,4 29,11 16,18 3,11' -fill '#aed6f1' -draw 'polygon 3,17 16,24 29,17 29,20 16,27 3,20'
mk icon_help.png -fill '#2e86de' -stroke none -draw 'circle 16,16 16,2' -fill white -font DejaVu-Sans-Bold -pointsize 20 -annotate +10+24 '?'
mk ac-about.png -fill '#16a085' -stroke none -draw 'circle 16,16 16,2' -fill white -font DejaVu-Sans-Bold -pointsize 20 -annotate +12+24 'i'
mk icon_login.png -fill '#5d6d7e' -stroke none -draw 'circle 16,11 16,4' -draw 'ellipse 16,28 11,9 180,360'
mk icon_feedback.png -fill '#f39c12' -stroke '#7e5109' -draw 'roundrectangle 3,5 29,22 4,4' -draw 'polygon 9,21 9,29 16,21' -fill '#7e5109' -stroke none -draw 'circle 10,13 10,11' -draw 'circle 16,13 16,11' -draw 'circle 22,13 22,11'
mk compare.png -fill white -stroke '#1e8449' -draw 'rectangle 2,6 14,27' -stroke '#b03a2e' -draw 'rectangle 18,6 30,27' -fill '#1e8449' -stroke none -draw 'polygon 12,14 20,14 20,11 25,16 20,21 20,18 12,18'
mk icon_compared.png -fill '#1e8449' -stroke none -draw 'circle 16,16 16,4' -stroke white -strokewidth 3 -fill none -draw 'polyline 10,16 14,21 22,11'
mk btn_close.png -stroke '#7f8c8d' -strokewidth 2 -draw 'line 10,10 22,22' -draw 'line 22,10 10,22'
mk btn_close_hover.png -fill '#e74c3c' -stroke none -draw 'circle 16,16 16,5' -stroke white -strokewidth 2 -draw 'line 11,11 21,21' -draw 'line 21,11 11,21'
mk btn_close_active.png -fill '#a93226' -stroke none -draw 'circle 16,16 16,5' -stroke white -strokewidth 2 -draw 'line 11,11 21,21' -draw 'line 21,11 11,21'
# The resource tree ":/icon/images/...".
mkdir -p icon
mk icon/list.png -stroke '#2e4053' -strokewidth 3 -draw 'line 10,8 28,8' -draw 'line 10,16 28,16' -draw 'line 10,24 28,24' -fill '#2e4053' -stroke none -draw 'circle 5,8 5,6' -draw 'circle 5,16 5,14' -draw 'circle 5,24 5,22'
cp fullscreen.png icon/fullscreen.png
mk icon/new.png -fill white -stroke '#3b5b8c' -draw 'polygon 7,3 20,3 26,9 26,29 7,29' -stroke '#27ae60' -strokewidth 3 -draw 'line 16,12 16,24' -draw 'line 10,18 22,18'
cp close.png icon/close.png
cp open.png icon/open.png
cp ac-about.png icon/about.png
mk icon/app.png -fill '#1f618d' -stroke none -draw 'roundrectangle 2,2 30,30 6,6' -fill white -font DejaVu-Sans-Bold -pointsize 18 -annotate +9+23 'C'
mk icon/save.png -fill '#2e86de' -stroke '#1b4f72' -draw 'roundrectangle 3,3 29,29 2,2' -fill white -stroke none -draw 'rectangle 8,4 24,12' -draw 'rectangle 8,18 24,28'
mk icon/dwg.png -fill white -stroke '#3b5b8c' -draw 'polygon 7,3 20,3 26,9 26,29 7,29' -stroke '#c0392b' -draw 'line 10,24 23,12' -draw 'circle 16,18 16,14'
cp icon_login.png icon/account.png
mk icon/aerial.png -fill '#d6eaf8' -stroke '#1b4f72' -draw 'rectangle 3,3 29,29' -fill none -stroke '#e74c3c' -strokewidth 2 -draw 'rectangle 10,10 22,20'
cp layer.png icon/layer.png
