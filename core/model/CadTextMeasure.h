#pragma once

#include "HarlLibExport.h"

#include <QString>

// Seam between the text entity and the SHX font set: the font set installs a
// measuring function while it is initialised and removes it on shutdown.
// Without one (or when it reports no usable font) text layout falls back to
// height x character count.
//
// The function measures `text` at character height `height` and width factor
// `widthFactor`: it returns false when no usable font is there; otherwise it
// writes the advance width and the lowest and highest y of the glyph strokes
// (relative to the baseline; lowest > highest when nothing was drawn).
using CadTextMeasureFunc = bool (*)(const QString& text, double height, double widthFactor, double* advance,
                                    double* lowY, double* highY);

// Installs (or, with null, removes) the measuring function; thread-safe.
HARLLIB_EXPORT void setCadTextMeasureFunc(CadTextMeasureFunc func);
HARLLIB_EXPORT CadTextMeasureFunc cadTextMeasureFunc();
