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

// The two drawings of a corpus pair (dxf-pairs/<base>.a.dxf and .b.dxf), imported; false when the corpus
// lacks either file.
inline bool importCorpusPair(const QString& base, std::unique_ptr<GCadModel>& a,
                             std::unique_ptr<GCadModel>& b)
{
    const QString pathA = corpusDrawing(QStringLiteral("dxf-pairs/%1.a.dxf").arg(base));
    const QString pathB = corpusDrawing(QStringLiteral("dxf-pairs/%1.b.dxf").arg(base));
    if (pathA.isEmpty() || pathB.isEmpty())
        return false;
    a = importDrawing(pathA);
    b = importDrawing(pathB);
    return true;
}
