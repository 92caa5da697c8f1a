#pragma once
// Shared by the tests of the picture compare path: small PDFs and pictures written on the fly, and the
// compare log in a folder of the test's own.

#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class HDCompareLogWidget;
class ImageCombineViewWidget;
class ImageCompareWidgets;
class ImageFileViewWidget;
class QImage;
class QMultiImage;
class QPainter;

namespace rastertest {

// A PDF of pages of the given size in points, each with a black frame and a diagonal.
bool writePdf(const QString& path, const QSizeF& points, int pages = 1);
// A PDF of one page of the given size with what draw paints on it (in points from the top left).
bool writePdf(const QString& path, const QSizeF& points, const std::function<void(QPainter&)>& draw);
// A PDF of one page of the given size whose content stream is `content` (PDF operators, points, y up), as
// it is: what QPainter cannot write, such as strokes of width 0.
bool writePdfContent(const QString& path, const QSizeF& points, const QByteArray& content);
// A white picture with black lines; `extra` adds a line that the other one lacks.
QImage drawing(int width, int height, bool extra);
bool writePng(const QString& path, int width, int height, bool extra);
// Count of pure red and pure green pixels (the comparer's marks) over every tile, and their bounds.
struct Marks
{
    int count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
};
Marks findMarks(const QMultiImage& image);
// The marks of both pictures of an overlay together.
Marks findMarks(const QMultiImage& image1, const QMultiImage& image2);
QRect bounds(const Marks& marks);
// The area that differs between the pages of qcad_flange_pdf_2016.a/.b.pdf rendered renderSize pixels wide,
// with slack pixels around it for antialiased edges. The corpus gives it at 60 dpi (702 x 496 pixels):
// (95, 23) to (607, 473).
QRect flangePdfChangedArea(int renderSize, int slack);
// Saves a picture of a window under the name in the folder that CONTRAVA_TEST_SHOTS names, when it names one.
void saveShot(const QImage& image, const QString& name);
// The pictures side by side, left to right, on white: one picture of several widgets for the developer.
QImage sideBySide(const QList<QImage>& parts);
// The row of the pair's record in the Compare List, double-clicked as the user does it.
void doubleClickPairRow(HDCompareLogWidget* log, const QString& file1, const QString& file2);
// The view shows the file, or has said why not: its read, if any, is over.
bool openRead(ImageFileViewWidget* view, const QString& file, bool isClicked = false);
// Everything the window started goes on by itself: these wait until its reads, a chosen entry waiting for
// them and its comparison are over.
bool settled(ImageCompareWidgets* workspace);
bool compared(ImageCombineViewWidget* overlay);

// A folder for the compare log ("data.xml"), set as the data folder while it lives, and the log panel
// registered as the process's one.
class LogFolder
{
public:
    LogFolder();
    ~LogFolder();
    QString dataFile() const;
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    HDCompareLogWidget* panel() const { return m_panel.get(); }
    int recordCount() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<HDCompareLogWidget> m_panel;
};

} // namespace rastertest
