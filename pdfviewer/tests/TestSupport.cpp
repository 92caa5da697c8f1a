/*
 * Gives tests access to corpus files and external programs, and compares images. Absence and
 * failure are reported through the return value, as an empty path, a null array or false, so that
 * a test can decide to skip or fail.
 */
#include "TestSupport.h"

#include "CorpusData.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

namespace testsupport {

QString corpusPdfDir()
{
    return corpusPath(QStringLiteral("pdf"));
}

QString corpusPdf(const QString& name)
{
    return corpusFileIfPresent(QStringLiteral("pdf/") + name);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that can't be opened gives a null array, with no other sign of the error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool hasTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that does not start, runs longer than 60 seconds, crashes or exits with a code
    // other than 0 counts as failed.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QByteArray();
    QByteArray out = process.readAllStandardOutput();
    // Null is reserved for failure, so a successful run without output returns an empty array that
    // is not null.
    return out.isNull() ? QByteArray("") : out;
}

double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    // One format with 32 bits per pixel lets the loop read both images as QRgb rows, whatever
    // their formats were.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    const int w = qMin(x.width(), y.width()), h = qMin(x.height(), y.height());
    // Without a common area the images count as wholly different, which also avoids a division by
    // zero.
    if (w <= 0 || h <= 0)
        return 1.0;
    qint64 differing = 0;
    for (int row = 0; row < h; ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < w; ++col) {
            // A pixel counts once, however many channels differ. With tolerance 8, channel values
            // 100 and 108 still match, while 100 and 109 do not.
            if (std::abs(qRed(p[col]) - qRed(q[col])) > tolerance ||
                std::abs(qGreen(p[col]) - qGreen(q[col])) > tolerance ||
                std::abs(qBlue(p[col]) - qBlue(q[col])) > tolerance)
                ++differing;
        }
    }
    return double(differing) / (double(w) * h);
}

} // namespace testsupport
