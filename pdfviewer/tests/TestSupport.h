#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

// Helpers for tests that use the drawing corpus and the command-line peers (mutool, pdftoppm).
namespace testsupport {

QString corpusPdfDir();
QString corpusPdf(const QString& name); // empty when the corpus is absent
QByteArray readFile(const QString& path);
bool hasTool(const QString& program);
// Runs a program to completion; its standard output, or a null array when it fails.
QByteArray runTool(const QString& program, const QStringList& arguments);

// Share of pixels (over the common area) whose channels differ by more than tolerance.
double differingShare(const QImage& a, const QImage& b, int tolerance);

} // namespace testsupport
