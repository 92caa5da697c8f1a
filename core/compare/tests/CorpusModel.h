#pragma once

#include "io/GDwgFileImporter.h"
#include "model/GCadModel.h"

#include <QDir>
#include <QString>

#include <memory>

// A file of the drawing corpus, by its path below the data folder.
inline QString corpusPath(const QString& relative)
{
    return QDir(QStringLiteral(CONTRAVA_DATA_DIR)).filePath(relative);
}

// The model space of a drawing, imported the way the compare workspace does it (normal form
// included); null when the import fails.
inline std::unique_ptr<GCadModel> importCorpusModel(const QString& path)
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
