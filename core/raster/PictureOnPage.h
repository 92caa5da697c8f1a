#pragma once

#include "HarlLibExport.h"

#include <QImage>

// A picture as it lies on the white page: one with an alpha channel is composed over white into an opaque
// picture of its own (RGB32); any other is returned as it is. Transparent pixels keep whatever colour bytes
// the file gave them (white, black or anything else): composed, they show the page, as everywhere else.
HARLLIB_EXPORT QImage pictureOnPage(const QImage& picture);
