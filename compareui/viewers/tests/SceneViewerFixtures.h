#pragma once

#include "model/GCadModel.h"

#include <QImage>
#include <QString>

#include <memory>

class QWidget;

namespace viewertest {

// The file in the sample corpus (CONTRAVA_DATA_DIR), or an empty string when it is not there; a case that
// needs it skips with corpusAbsentMessage() (CorpusData.h).
QString corpusFile(const QString& relative);
// A drawing read through the CAD importer, or null when it cannot be read.
std::unique_ptr<GCadModel> importDrawing(const QString& path);
// The widget as it is painted now.
QImage grabImage(QWidget* widget);
// Counts the paint events a widget receives.
int paintCount(QWidget* widget);
void watchPaints(QWidget* widget);

} // namespace viewertest
