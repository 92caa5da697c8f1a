#!/bin/bash
# Draws the program's quick access commands (32 x 32, flat) with ImageMagick. Run from this folder; the
# PNGs are checked in and compiled into the program (ContravaProgram.qrc). Each sits on a white disc so
# that it reads on the dark title row of the product style as on the light one of the office themes.
set -e
B="-size 32x32 xc:none -strokewidth 2"
mk() { out=$1; shift; convert $B "$@" "$out"; }
DISC="circle 16,16 16,2"
mk help.png -fill white -stroke '#1b4f72' -strokewidth 1 -draw "$DISC" \
  -fill '#0a69b8' -stroke none -font DejaVu-Sans-Bold -pointsize 21 -gravity center -annotate +0+1 '?'
mk about.png -fill white -stroke '#0e6655' -strokewidth 1 -draw "$DISC" \
  -fill '#16a085' -stroke none -font DejaVu-Sans-Bold -pointsize 21 -gravity center -annotate +0+1 'i'
mk login.png -fill white -stroke '#34495e' -strokewidth 1 -draw "$DISC" \
  -fill '#34495e' -stroke none -draw 'circle 16,12 16,6' -draw 'ellipse 16,27 9,7 180,360'
mk feedback.png -fill white -stroke '#7e5109' -strokewidth 2 -draw 'roundrectangle 2,4 30,23 5,5' \
  -draw 'polygon 8,22 8,30 16,22' -fill '#f39c12' -stroke none -draw 'circle 9,13 9,11' \
  -draw 'circle 16,13 16,11' -draw 'circle 23,13 23,11'

# The program's own icon (the window icon, "Images/HarlDiffer/app.ico" beside the program): two drawing
# sheets, one over the other, on the product blue.
mkdir -p ../data/Images/HarlDiffer
convert -size 48x48 xc:none -fill '#0a69b8' -draw 'roundrectangle 1,1 46,46 9,9' \
  -fill white -stroke '#0a69b8' -strokewidth 2 -draw 'rectangle 8,8 30,34' \
  -stroke '#1e8449' -draw 'line 12,15 25,15' -draw 'line 12,21 22,21' \
  -fill white -stroke '#e74c3c' -draw 'rectangle 17,14 39,40' \
  -stroke '#e74c3c' -draw 'line 21,27 35,27' -draw 'line 21,33 32,33' \
  -define icon:auto-resize=48,32,16 ../data/Images/HarlDiffer/app.ico

# The About box's product picture ("Images/<product code>/about.png" beside the program): the login window's
# picture, narrowed so that the box's texts keep room beside it.
mkdir -p ../data/Images/HARLDIFFER
convert ../../../login/images/login/img_login_le.png -resize 200x -strip ../data/Images/HARLDIFFER/about.png
