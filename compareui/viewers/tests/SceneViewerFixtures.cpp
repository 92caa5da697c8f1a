/*
 * Helpers for viewer tests that load a drawing into a model, picture a widget and count its paint
 * events. watchPaints has to come before paintCount, which finds the counter among the widget's
 * children by object name.
 */
#include "viewers/tests/SceneViewerFixtures.h"

#include "CorpusData.h"
#include "io/GDwgFileImporter.h"
#include "model/ICadModelListener.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QWidget>

namespace viewertest {

QString corpusFile(const QString& relative)
{
    return corpusFileIfPresent(relative);
}

std::unique_ptr<GCadModel> importDrawing(const QString& path)
{
    auto model = std::make_unique<GCadModel>();
    GDwgFileImporter importer(path);
    if (!importer.importLayout(QStringLiteral("Model"), model.get()))
        return nullptr;
    // Announced only once the import has succeeded; a failed one frees the model and returns null.
    model->notifyListeners(ModelLoaded);
    return model;
}

QImage grabImage(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {
class PaintCounter : public QObject
{
public:
    using QObject::QObject;
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False lets the event go on, so the widget still paints.
        return false;
    }
};
} // namespace

void watchPaints(QWidget* widget)
{
    auto* counter = new PaintCounter(widget);
    counter->setObjectName(QStringLiteral("paintCounter"));
    widget->installEventFilter(counter);
}

int paintCount(QWidget* widget)
{
    auto* counter = static_cast<PaintCounter*>(widget->findChild<QObject*>(QStringLiteral("paintCounter")));
    // -1 marks an unwatched widget; a watched one not yet painted gives 0.
    return counter ? counter->count : -1;
}

} // namespace viewertest
