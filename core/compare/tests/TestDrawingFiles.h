#pragma once

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"

#include "CorpusData.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <memory>

// The drawings the tests read: a few carried in the repository (tests/data, always there) and
// the wider corpus beside it (../shared/data), which a fresh clone may lack.

// A file of the corpus by its path inside it, or empty when the corpus lacks it.
inline QString corpusDrawing(const QString& relative)
{
    return corpusFileIfPresent(relative);
}

// A DXF carried in tests/data/dxf, or the corpus's copy; empty when neither has it.
inline QString carriedDrawing(const QString& name)
{
    const QString carried = QDir(QStringLiteral(CONTRAVA_SOURCE_DIR "/tests/data/dxf")).filePath(name);
    if (QFileInfo::exists(carried))
        return carried;
    return corpusDrawing(QStringLiteral("dxf/") + name);
}

// The model space of a drawing, as the compare workspace imports it; null when it fails.
inline std::unique_ptr<GCadModel> importDrawing(const QString& path)
{
    auto model = std::make_unique<GCadModel>();
    model->getFileName() = path;
    model->getLayoutName() = QStringLiteral("Model");
    GDwgFileImporter importer(path);
    if (!importer.importLayout(QStringLiteral("Model"), model.get()))
        return nullptr;
    model->notifyListeners(4);
    return model;
}
