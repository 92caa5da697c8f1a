/*
 * Chooses the kind of compare frame for two files and supplies the functions that drive it. A
 * fixed table holds one row of function pointers per kind, and lookups by file pair or by kind
 * name return a pointer into it, or null. The caller then works through that row: it creates the
 * frame, sets up its tool bar, starts watching its views and last opens the pair, since opening
 * may run the event loop. When no row fits, the refusal text tells the user which files can be
 * compared.
 */
#include "CompareFrameRoutes.h"

#include "model/GUtilFunc.h"
#include "workspaces/drawing/HDDifferFrameFactory.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/picture/ImageDifferFrameFactory.h"
#include "workspaces/picture/ImageFileViewWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

namespace {

const QString kLayout = QStringLiteral("Model");

bool isRasterOrPdf(const QString& file)
{
    if (GUtilFunc::IsPDFFile(file))
        return true;
    // Only the name's last suffix counts, in lower case as Qt lists its formats: "scan.old.PNG"
    // gives "png". The content is not read, and a file without a suffix is refused.
    const QByteArray suffix = QFileInfo(file).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageReader::supportedImageFormats().contains(suffix);
}

// Both drawings load one after the other (each runs the event loop); the frame may go meanwhile. A pair
// that the host opened is aligned here, once both views hold their drawing.
void openDrawings(IVNLFrame* frame, const QString& file1, const QString& file2)
{
    // All three pointers are taken before the first open. Afterwards the frame may be gone, and
    // asking it for its second view would use a dead pointer.
    QPointer<QWidget> alive(hdDifferFrameWidget(frame));
    QPointer<HDFileViewWidget> view1(hdDifferFrameView1(frame));
    QPointer<HDFileViewWidget> view2(hdDifferFrameView2(frame));
    if (view1)
        view1->open(file1, false, kLayout);
    if (alive && view2)
        view2->open(file2, false, kLayout);
    // A view without a drawing leaves nothing to align. The alive test also guards the raw frame
    // pointer used in the call.
    if (alive && view1 && view2 && view1->hasOpend() && view2->hasOpend())
        hdDifferFrameAlign(frame);
}

// Pictures are read off the window's thread, PDF pages open at once; a pair the host opened is compared
// when the user asks.
void openPictures(IVNLFrame* frame, const QString& file1, const QString& file2)
{
    QPointer<QWidget> alive(imageDifferFrameWidget(frame));
    QPointer<ImageFileViewWidget> view2(imageDifferFrameView2(frame));
    // A plain pointer is enough for the first view, which is used before anything can run the
    // event loop.
    if (ImageFileViewWidget* view1 = imageDifferFrameView1(frame))
        view1->open(file1, false);
    if (alive && view2)
        view2->open(file2, false);
}

// A view that could not read a file goes on showing what it showed before, or nothing.
template <class View, class... Signals>
void watchViews(View* view1, View* view2, QObject* context,
                const std::function<void(const QString&, const QString&)>& shown, Signals... changes)
{
    if (!view1 || !view2)
        return;
    const QPointer<View> first(view1), second(view2);
    // Whichever view signals, both names are read afresh, so the callback gets the current pair.
    // Once either view is destroyed, nothing more is reported.
    const auto report = [first, second, shown]() {
        if (first && second)
            shown(first->fileName(), second->fileName());
    };
    // The fold connects every signal for each view: three signals and two views make six
    // connections. Having context as receiver ends them when it is destroyed.
    for (View* view : {view1, view2})
        (QObject::connect(view, changes, context, report), ...);
}

void watchDrawings(IVNLFrame* frame, QObject* context,
                   const std::function<void(const QString&, const QString&)>& shown)
{
    watchViews(hdDifferFrameView1(frame), hdDifferFrameView2(frame), context, shown,
               &HDFileViewWidget::opened, &HDFileViewWidget::openStopped, &HDFileViewWidget::closed);
}

void watchPictures(IVNLFrame* frame, QObject* context,
                   const std::function<void(const QString&, const QString&)>& shown)
{
    watchViews(imageDifferFrameView1(frame), imageDifferFrameView2(frame), context, shown,
               &ImageFileViewWidget::opened, &ImageFileViewWidget::openStopped, &ImageFileViewWidget::closed);
}

// Rows are tried in this order, and their values must follow the field order of CompareFrameRoute.
// The table lasts as long as the library is loaded, so callers may keep a row's address and
// compare addresses to tell kinds apart.
const CompareFrameRoute kRoutes[] = {
    {"dwg", &GUtilFunc::IsCADFile, &createHDDifferFrame, &hdDifferFrameWidget, &hdDifferFrameResetToolBar,
     &openDrawings, &hdDifferFrameLogRecordChanged, &watchDrawings},
    {"img", &isRasterOrPdf, &createImageDifferFrame, &imageDifferFrameWidget,
     &imageDifferFrameResetHostToolBar, &openPictures, &imageDifferFrameLogRecordChanged, &watchPictures},
};

QString shown(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

} // namespace

const CompareFrameRoute* CompareFrameRoutes::route(const QString& file1, const QString& file2)
{
    for (const CompareFrameRoute& candidate : kRoutes) {
        // One row must accept both files: a PNG with a PDF fits "img", but a drawing with a PNG
        // fits neither row and ends in null.
        if (candidate.accepts(file1) && candidate.accepts(file2))
            return &candidate;
    }
    return nullptr;
}

const CompareFrameRoute* CompareFrameRoutes::routeOfKind(const QString& kind)
{
    for (const CompareFrameRoute& candidate : kRoutes) {
        // Case matters: "DWG" finds no row.
        if (kind == QLatin1String(candidate.kind))
            return &candidate;
    }
    return nullptr;
}

QString CompareFrameRoutes::refusal(const CompareFrameRoute* route, const QString& file1,
                                    const QString& file2)
{
    // A null route skips this text and gets the general one below, which names the accepted kinds.
    if (route && !route->hasFrame())
        return QCoreApplication::translate("MatchDeck",
                                           "Comparing images and PDF files is not available yet.\n"
                                           "%1\n%2")
            .arg(shown(file1), shown(file2));
    return QCoreApplication::translate("MatchDeck",
                                       "These files cannot be compared with each other:\n%1\n%2\n"
                                       "Choose two drawings (DWG or DXF), or two images or PDF files.")
        .arg(shown(file1), shown(file2));
}
