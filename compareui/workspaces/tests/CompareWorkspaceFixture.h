#pragma once
// Shared by the drawing compare workspace and frame tests: a small revision pair written as DXF, the
// process's compare log in a temporary data folder, and the panels a workspace is made with.

#include "CorpusData.h"
#include "DxfFixture.h"
#include "workspaces/tests/ViewPartsTestSupport.h"

#include "model/ICadEdo.h"
#include "model/ICadEdoIterator.h"
#include "model/ICadModel.h"
#include "results/HDDataFolder.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace cmpws {

inline QByteArray text(double x, double y, double height, const QByteArray& value)
{
    return G(0, "TEXT") + G(8, "0") + G(10, x) + G(20, y) + G(30, 0.0) + G(40, height) + G(1, value);
}

// A frame of four lines in both; drawing 1 has a short line that drawing 2 lost, drawing 2 a new one far
// from it.
inline QByteArray frameLines()
{
    return line(0, 0, 100, 0) + line(100, 0, 100, 50) + line(100, 50, 0, 50) + line(0, 50, 0, 0);
}

inline QByteArray drawingA()
{
    return dxfEntities(frameLines() + line(20, 20, 40, 20));
}

inline QByteArray drawingB()
{
    return dxfEntities(frameLines() + line(60, 30, 80, 30));
}

inline QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(content);
    return path;
}

inline QList<ICadEdo*> entities(ICadModel* model)
{
    QList<ICadEdo*> out;
    if (!model)
        return out;
    std::unique_ptr<ICadEdoIterator> it(model->createIterator());
    while (it->moveNext())
        out << it->current();
    return out;
}

inline int countState(ICadModel* model, int state)
{
    int n = 0;
    for (ICadEdo* edo : entities(model))
        n += edo->getState() == state ? 1 : 0;
    return n;
}

// The compare log of the process in a temporary data folder, with its panel; message boxes are closed
// and recorded.
class LogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewparts::ensureApp();
        ASSERT_TRUE(dir.isValid());
        HDDataFolder::setPath(dir.filePath("data"));
        HDCompareLogTreeNavigator::delInstance();
        HDCompareLogTreeNavigator::setWarningHandler([this](const QString& message) { warnings << message; });
        logWidget =
            std::make_unique<HDCompareLogWidget>(QList<VNLFrameInfo>(), nullptr, VNLAbstractNavigator::Left);
        HDCompareLogTreeNavigator::getInstance()->setLogWidget(logWidget.get());
        logWidget->rebuild();
        messages = std::make_unique<viewparts::MessageCatcher>();
        fileA = writeFile(dir, "a.dxf", drawingA());
        fileB = writeFile(dir, "b.dxf", drawingB());
    }

    void TearDown() override
    {
        messages.reset();
        logWidget.reset();
        HDCompareLogTreeNavigator::delInstance();
        HDCompareLogTreeNavigator::setWarningHandler(nullptr);
    }

    QString dataFile() const { return dir.filePath("data/data.xml"); }

    // The log read again from its file, as when the program starts.
    void restartTheLog()
    {
        logWidget.reset();
        HDCompareLogTreeNavigator::delInstance();
        logWidget =
            std::make_unique<HDCompareLogWidget>(QList<VNLFrameInfo>(), nullptr, VNLAbstractNavigator::Left);
        HDCompareLogTreeNavigator::getInstance()->setLogWidget(logWidget.get());
        logWidget->rebuild();
    }

    QTemporaryDir dir;
    QStringList warnings;
    std::unique_ptr<HDCompareLogWidget> logWidget;
    std::unique_ptr<viewparts::MessageCatcher> messages;
    QString fileA;
    QString fileB;
};

} // namespace cmpws
