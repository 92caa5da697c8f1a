#pragma once

#include "VNLPdfText.h"

#include <QList>
#include <QTransform>

namespace contrava::pdf {

// The words of an engine page: maximal runs of characters without NUL or white space, numbered in the
// engine's character order, with boxes mapped through flip (page space to top-left space).
QList<VNLPdfText> extractWords(void* page, const QTransform& flip);

// The flip of a page of that height: page space (y up) to top-left space (y down).
QTransform pageFlip(double pageHeight);

} // namespace contrava::pdf
