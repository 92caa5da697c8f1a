/*
 * Gives a viewer test its window, a folder for its files and a way to wait for work that ends
 * through the event loop. SetUp() builds the viewer anew for each test; a test then writes a PDF,
 * opens it and, for the continuous layout, lets showAll() wait until rendering is over.
 */
#pragma once

#include "VNLPdfViewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A shown viewer of a fixed size and a temporary folder for the PDFs a test writes.
class ViewerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        viewer = std::make_unique<VNLPdfViewer>();
        viewer->resize(800, 600);
        viewer->show();
    }

    // The bytes are on disk on return, as the local QFile closes itself.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // Runs the event loop between checks, so queued work can make the condition true.
    static bool waitFor(const std::function<bool()>& pred, int timeoutMs = 30000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!pred() && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return pred();
    }

    // Continuous layout of the file, every page placed.
    void showAll(const QString& path)
    {
        ASSERT_EQ(viewer->open(path), 0);
        viewer->renderAllPage(0);
        ASSERT_TRUE(waitFor([&] { return !viewer->isRendering(); }));
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    // Declared after dir and so destroyed before the folder is removed.
    std::unique_ptr<VNLPdfViewer> viewer;
};

QString corpusFile(const QString& name);

#define CORPUS_OR_SKIP(var, name)                                                                            \
    const QString var = corpusFile(name);                                                                    \
    if (var.isEmpty())                                                                                       \
        GTEST_SKIP() << "corpus PDF " name " is absent";
