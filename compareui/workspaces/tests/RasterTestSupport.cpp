/*
 * Helpers for the raster tests: they write small PDFs and PNGs, measure coloured pixels in
 * rendered pictures, and wait for the picture compare widgets to go idle. PDFs are made either
 * through QPainter or by assembling the file's objects by hand. findMarks reduces a tiled picture
 * to a count and a box in whole-picture coordinates, which bounds turns into a QRect. LogFolder
 * changes process-wide state, the data folder and the navigator instance, so it has to outlive
 * whatever a test does with the log.
 */
#include "workspaces/tests/RasterTestSupport.h"

#include "raster/QMultiImage.h"
#include "results/HDCompareLog.h"
#include "results/HDDataFolder.h"
#include "workspaces/picture/ImageCombineViewWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/shared/HDCompareLogTreeNavigator.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <algorithm>

namespace rastertest {

bool writePdf(const QString& path, const QSizeF& points, int pages)
{
    return writePdf(path, points, [&](QPainter& painter) {
        for (int i = 0; i < pages; ++i) {
            // The first page exists once the painter has begun, so three pages need two calls. The
            // cast holds because the overload below begins the painter on a QPdfWriter.
            if (i > 0)
                static_cast<QPdfWriter*>(painter.device())->newPage();
            painter.setPen(QPen(Qt::black, 2));
            painter.drawRect(QRectF(10, 10, points.width() - 20, points.height() - 20));
            painter.drawLine(QPointF(10, 10), QPointF(points.width() - 10, points.height() - 10));
        }
    });
}

bool writePdf(const QString& path, const QSizeF& points, const std::function<void(QPainter&)>& draw)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots per inch one painter unit is one point, so draw can use page coordinates
    // unscaled.
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    draw(painter);
    return painter.end();
}

bool writePdfContent(const QString& path, const QSizeF& points, const QByteArray& content)
{
    // Entry i becomes object i + 1. The references 2 0 R, 3 0 R and 4 0 R, and /Root 1 0 R in the
    // trailer, depend on this order.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(points.width()) + ' ' +
            QByteArray::number(points.height()) + "] /Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    // Entry 0 heads the list of free objects, so the count is one above the number of objects:
    // four objects give "0 5".
    QByteArray table = "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it names the object's first byte.
        // Object 1 starts at 9, the length of the header line, written 0000000009; each entry must
        // be exactly 20 bytes long.
        table += QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // Where the xref table will begin; startxref needs this value, so it is read before the table
    // is appended.
    const int start = pdf.size();
    pdf += table + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(start) + "\n%%EOF\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}

void saveShot(const QImage& image, const QString& name)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("CONTRAVA_TEST_SHOTS"));
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name);
}

void doubleClickPairRow(HDCompareLogWidget* log, const QString& file1, const QString& file2)
{
    QTreeWidget* tree = log->treeWidget();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree->topLevelItem(i);
        const HDCompareRecord record = log->recordOfItem(row);
        // The files must match in their own places, so a record of the same pair swapped is passed
        // over.
        if (!HDCompareLog::sameFile(record.getFile1(), file1) ||
            !HDCompareLog::sameFile(record.getFile2(), file2))
            continue;
        // visualItemRect gives viewport coordinates, so a row scrolled out of sight would put the
        // clicks outside the viewport.
        tree->scrollToItem(row);
        const QPoint at = tree->visualItemRect(row).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    // A non-fatal failure: the calling test goes on after it.
    ADD_FAILURE() << "no record of " << file1.toStdString() << " and " << file2.toStdString();
}

QImage sideBySide(const QList<QImage>& parts)
{
    // Widths add up and the tallest part sets the height: 100 x 50 and 60 x 80 give 160 x 80, with
    // the second part at x = 100.
    int width = 0;
    int height = 0;
    for (const QImage& part : parts) {
        width += part.width();
        height = std::max(height, part.height());
    }
    QImage shot(width, height, QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    int x = 0;
    for (const QImage& part : parts) {
        painter.drawImage(x, 0, part);
        x += part.width();
    }
    painter.end();
    return shot;
}

QImage drawing(int width, int height, bool extra)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(5, 5, width - 5, 5);
    painter.drawLine(5, 5, 5, height - 5);
    // For 100 x 80 this runs from (50, 40) to (90, 70), clear of the two lines along the top and
    // left edges.
    if (extra)
        painter.drawLine(width / 2, height / 2, width - 10, height - 10);
    return image;
}

bool writePng(const QString& path, int width, int height, bool extra)
{
    return drawing(width, height, extra).save(path, "PNG");
}

Marks findMarks(const QMultiImage& image)
{
    Marks marks;
    for (const QMultiImage::Tile& tile : image.tiles()) {
        // The scan lines are read as QRgb below, which needs 32-bit pixels in this layout.
        const QImage pixels = tile.image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < pixels.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const QRgb p = line[x];
                // Exact matches only: blended edge pixels do not count, and alpha is ignored.
                const bool red = qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 0;
                const bool green = qRed(p) == 0 && qGreen(p) == 255 && qBlue(p) == 0;
                if (!red && !green)
                    continue;
                const int px = tile.originX + x, py = tile.originY + y;
                // The first mark sets all four edges. Without that, left and top would stay at
                // their default 0 whatever the marks' position.
                if (marks.count++ == 0) {
                    marks.left = marks.right = px;
                    marks.top = marks.bottom = py;
                }
                marks.left = qMin(marks.left, px);
                marks.right = qMax(marks.right, px);
                marks.top = qMin(marks.top, py);
                marks.bottom = qMax(marks.bottom, py);
            }
        }
    }
    return marks;
}

Marks findMarks(const QMultiImage& image1, const QMultiImage& image2)
{
    const Marks a = findMarks(image1), b = findMarks(image2);
    // A side without marks still has the default box at 0, which would drag the joint box to the
    // corner. If neither has marks, the result is empty too.
    if (a.count == 0 || b.count == 0)
        return a.count == 0 ? b : a;
    Marks both = a;
    both.count += b.count;
    both.left = qMin(a.left, b.left);
    both.top = qMin(a.top, b.top);
    both.right = qMax(a.right, b.right);
    both.bottom = qMax(a.bottom, b.bottom);
    return both;
}

QRect bounds(const Marks& marks)
{
    // Both corners are inclusive: left 10 and right 14 make a width of 5. Default marks give an
    // empty rectangle.
    return QRect(QPoint(marks.left, marks.top), QPoint(marks.right, marks.bottom));
}

QRect flangePdfChangedArea(int renderSize, int slack)
{
    const double scale = renderSize / 702.0;
    // The far corner is one past the last differing pixel, so that pixel is covered after scaling.
    // At 1404 the scale is 2 and the area runs from (190, 46) to (1216, 948); a slack of 3 widens
    // it to (187, 43) and (1219, 951).
    return QRect(QPoint(int(95 * scale), int(23 * scale)), QPoint(int(608 * scale), int(474 * scale)))
        .adjusted(-slack, -slack, slack, slack);
}

LogFolder::LogFolder()
{
    HDDataFolder::setPath(m_dir.filePath(QStringLiteral("data")));
    HDCompareLogTreeNavigator::delInstance();
    HDCompareLogTreeNavigator::setWarningHandler([](const QString&) {});
    m_panel =
        std::make_unique<HDCompareLogWidget>(QList<VNLFrameInfo>(), nullptr, VNLAbstractNavigator::Left);
    // The navigator gets a plain pointer while m_panel keeps ownership, so the destructor must
    // clear it before freeing the panel.
    HDCompareLogTreeNavigator::getInstance()->setLogWidget(m_panel.get());
    m_panel->rebuild();
}

LogFolder::~LogFolder()
{
    HDCompareLogTreeNavigator::getInstance()->setLogWidget(nullptr);
    m_panel.reset();
    // Runs while m_dir still exists, since members are destroyed after this body.
    HDCompareLogTreeNavigator::delInstance();
    HDCompareLogTreeNavigator::setWarningHandler(nullptr);
}

int LogFolder::recordCount() const
{
    return HDCompareLogTreeNavigator::getInstance()->compareLog()->getAllRecord().size();
}

QString LogFolder::dataFile() const
{
    return m_dir.filePath(QStringLiteral("data/data.xml"));
}

} // namespace rastertest

namespace rastertest {

namespace {

// What the window deferred to once the read or comparison ended (a fit, say) is done as well.
bool doneWith(bool ended)
{
    // The wait was the caller's argument, so it is over by now; a timeout is passed on as false.
    QCoreApplication::processEvents();
    return ended;
}

} // namespace

bool openRead(ImageFileViewWidget* view, const QString& file, bool isClicked)
{
    view->open(file, isClicked);
    return doneWith(QTest::qWaitFor([view] { return !view->isLoading(); }, 60000));
}

bool settled(ImageCompareWidgets* workspace)
{
    return doneWith(QTest::qWaitFor([workspace] { return !workspace->isBusy(); }, 120000));
}

bool compared(ImageCombineViewWidget* overlay)
{
    return doneWith(QTest::qWaitFor([overlay] { return !overlay->isComparing(); }, 120000));
}

} // namespace rastertest
