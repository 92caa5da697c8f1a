// A run picked in the shared compare log goes to a compare window of its kind: the active window when it is
// of that kind, else a window that shows the run's pair in a frame of that kind, else a new one. Each window
// is named after the pair it shows.
#include "CompareRequestApp.h"
#include "CorpusData.h"
#include "MatchDeckWorkspace.h"
#include "compare/GDWGCompareOptions.h"
#include "workspaces/drawing/HDCompareWidgets.h"
#include "workspaces/drawing/HDFileViewWidget.h"
#include "workspaces/picture/ImageCompareParameterWidget.h"
#include "workspaces/picture/ImageCompareWidgets.h"
#include "workspaces/picture/ImageDifferFrame.h"
#include "workspaces/picture/ImageFileViewWidget.h"
#include "workspaces/shared/HDCompareLogWidget.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace runrouting {

using MatchDeckTest::Workspace;

// Opening, aligning and comparing a pair takes seconds; far more only on a machine under heavy load.
constexpr int kRouteLimitMs = 60000;

CompareRequestApp* requestApp()
{
    return static_cast<CompareRequestApp*>(QCoreApplication::instance());
}

// The compare windows as the program's compare window holds them: documents of one MDI area, each made by
// the application's slotRunCompare too; the document that becomes active activates its workspace, as the
// main form does.
class Documents
{
public:
    Documents()
    {
        m_area.resize(1400, 900);
        m_area.show();
        m_following = QObject::connect(&m_area, &QMdiArea::subWindowActivated, [this](QMdiSubWindow* now) {
            for (QMdiSubWindow* document : m_area.subWindowList()) {
                if (document != now)
                    workspace(document)->deactivate();
            }
            if (now)
                workspace(now)->activate();
        });
        requestApp()->runCompareCount = 0;
        requestApp()->openWindow = [this](const QString& file1, const QString& file2) { open(file1, file2); };
    }
    ~Documents()
    {
        requestApp()->openWindow = nullptr;
        QObject::disconnect(m_following);
        for (QMdiSubWindow* document : m_area.subWindowList())
            delete document;
    }

    Workspace* open(const QString& file1, const QString& file2)
    {
        auto* made = new Workspace;
        QMdiSubWindow* document = m_area.addSubWindow(made);
        made->start();
        document->showMaximized();
        m_area.setActiveSubWindow(document);
        requestApp()->request(file1, file2);
        return made;
    }
    int count() const { return m_area.subWindowList().size(); }
    Workspace* at(int index) const { return workspace(m_area.subWindowList().value(index)); }
    Workspace* active() const { return workspace(m_area.activeSubWindow()); }
    // As a click on the document's tab.
    void activate(int index) { m_area.setActiveSubWindow(m_area.subWindowList().value(index)); }
    QString title(int index) const { return m_area.subWindowList().value(index)->windowTitle(); }

private:
    static Workspace* workspace(QMdiSubWindow* document)
    {
        return document ? static_cast<Workspace*>(document->widget()) : nullptr;
    }

    QMdiArea m_area;
    QMetaObject::Connection m_following;
};

ImageCompareWidgets* pictures(Workspace* workspace)
{
    return workspace ? workspace->container()->findChild<ImageCompareWidgets*>() : nullptr;
}

// Whether the window shows the pair, fully opened, in the frame of the kind.
bool showsPair(Workspace* workspace, const QString& kind, const QString& file1, const QString& file2)
{
    if (kind == QLatin1String("dwg")) {
        HDCompareWidgets* widgets = workspace ? workspace->compareWidgets() : nullptr;
        return widgets && !pictures(workspace) && widgets->getView1()->hasOpend() &&
               widgets->getView2()->hasOpend() && widgets->getView1()->fileName() == file1 &&
               widgets->getView2()->fileName() == file2 && !widgets->isAligning();
    }
    ImageCompareWidgets* widgets = pictures(workspace);
    return widgets && !workspace->compareWidgets() && widgets->getView1()->hasOpend() &&
           widgets->getView2()->hasOpend() && widgets->getView1()->fileName() == file1 &&
           widgets->getView2()->fileName() == file2;
}

// Closes every modal message box that comes up and remembers its text: a run in a frame of the wrong kind
// says its file failed to open in one.
class ModalBoxes
{
public:
    ModalBoxes()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            // Only the boxes: a comparison's progress dialog is modal too.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->close();
            }
        });
        m_poll.start(20);
    }
    QStringList texts;

private:
    QTimer m_poll;
};

QString namePart(const QString& file)
{
    return QFileInfo(file).fileName();
}

// Logs a run of the pair under its kind with a one-pixel-or-unit offset and picks it in the log panel as
// a user does; the run's offset, to tell its replay.
HarlDiffer::Point2d logAndPick(const QString& kind, const QString& file1, const QString& file2)
{
    GDWGCompareOptions options;
    const HarlDiffer::Point2d offset(3.0, -2.0);
    options.setOffset(offset);
    HDCompareLogWidget* log = MatchDeckTest::logWidget();
    log->add(QStringLiteral("[%1]%2<->%3").arg(kind, namePart(file1), namePart(file2)), file1, file2, options,
             false);
    QTreeWidgetItem* run = log->currentItem();
    EXPECT_NE(run, nullptr);
    if (run)
        emit log->treeWidget()->itemActivated(run, 0);
    return offset;
}

QString pairTitle(const QString& file1, const QString& file2)
{
    return namePart(file1) + QStringLiteral(" <-> ") + namePart(file2);
}

struct Pair
{
    QString kind;
    QString file1;
    QString file2;
};

// Two pictures of one size that differ in a square.
Pair picturePair(const QTemporaryDir& dir)
{
    const QString a = dir.filePath(QStringLiteral("plan.a.png")),
                  b = dir.filePath(QStringLiteral("plan.b.png"));
    QImage picture(240, 160, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    picture.save(a, "PNG");
    QPainter(&picture).fillRect(100, 60, 30, 30, Qt::black);
    picture.save(b, "PNG");
    return {QStringLiteral("img"), a, b};
}

Pair corpusPair(const QString& kind, const QString& folder, const QString& name, const QString& suffix)
{
    const QString stem = corpusPath(folder + QLatin1Char('/') + name);
    const QString a = stem + QStringLiteral(".a.") + suffix, b = stem + QStringLiteral(".b.") + suffix;
    if (!QFileInfo::exists(a) || !QFileInfo::exists(b))
        return {};
    return {kind, QFileInfo(a).absoluteFilePath(), QFileInfo(b).absoluteFilePath()};
}

} // namespace runrouting

TEST(MatchDeckRunRouting, ARunOfAnotherKindGoesToAWindowOfItsKind)
{
    using namespace runrouting;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Pair drawings = corpusPair(QStringLiteral("dwg"), QStringLiteral("dxf-pairs"),
                                     QStringLiteral("qcad_flange_lines"), QStringLiteral("dxf"));
    const Pair pdfPages = corpusPair(QStringLiteral("img"), QStringLiteral("pdf"),
                                     QStringLiteral("qcad_flange_pdf_2016"), QStringLiteral("pdf"));
    if (drawings.file1.isEmpty() || pdfPages.file1.isEmpty())
        GTEST_SKIP() << "the drawing and PDF pairs of ../shared/data are absent";
    const Pair pngs = picturePair(dir);
    struct Case
    {
        const char* what;
        Pair shown;
        Pair picked;
    };
    const Case cases[] = {
        {"a picture run in a drawing window", drawings, pngs},
        {"a PDF page run in a drawing window", drawings, pdfPages},
        {"a drawing run in a picture window", pngs, drawings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalBoxes boxes;
        Documents documents;
        Workspace* first = documents.open(c.shown.file1, c.shown.file2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return showsPair(first, c.shown.kind, c.shown.file1, c.shown.file2); }, kRouteLimitMs));
        EXPECT_EQ(documents.title(0), pairTitle(c.shown.file1, c.shown.file2));

        const HarlDiffer::Point2d offset = logAndPick(c.picked.kind, c.picked.file1, c.picked.file2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return documents.count() == 2 &&
                       showsPair(documents.at(1), c.picked.kind, c.picked.file1, c.picked.file2);
            },
            kRouteLimitMs));
        Workspace* second = documents.at(1);
        EXPECT_EQ(requestApp()->runCompareCount, 1);
        EXPECT_EQ(documents.active(), second);
        EXPECT_TRUE(second->container()->isAncestorOf(MatchDeckTest::logWidget()));
        EXPECT_EQ(documents.title(1), pairTitle(c.picked.file1, c.picked.file2));
        // The run's own offset came with it.
        if (c.picked.kind == QLatin1String("img")) {
            auto* frame = second->container()->findChild<ImageDifferFrame*>();
            ASSERT_NE(frame, nullptr);
            // Once the run's pictures are read, the run is shown as it was.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->compareWidgets()->isBusy(); }, kRouteLimitMs));
            EXPECT_EQ(frame->parameterWidget()->xOffsetBox()->value(), int(offset.x));
            EXPECT_EQ(frame->parameterWidget()->yOffsetBox()->value(), int(offset.y));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return second->compareWidgets()->differItems() != nullptr; },
                                        kRouteLimitMs));
        }
        // The first window kept its pair, and no file failed to open.
        EXPECT_TRUE(showsPair(first, c.shown.kind, c.shown.file1, c.shown.file2));
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(" | ").toStdString();

        // Picked again from the first window: the window that shows it comes forward; none is added.
        documents.activate(0);
        ASSERT_EQ(documents.active(), first);
        ASSERT_TRUE(first->container()->isAncestorOf(MatchDeckTest::logWidget()));
        logAndPick(c.picked.kind, c.picked.file1, c.picked.file2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return documents.active() == second; }, kRouteLimitMs));
        EXPECT_EQ(documents.count(), 2);
        EXPECT_EQ(requestApp()->runCompareCount, 1);
        EXPECT_TRUE(showsPair(first, c.shown.kind, c.shown.file1, c.shown.file2));
    }
}

TEST(MatchDeckRunRouting, ARunOfNoKnownKindIsRefusedInTheActiveWindow)
{
    using namespace runrouting;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Pair pngs = picturePair(dir);
    Documents documents;
    Workspace* first = documents.open(pngs.file1, pngs.file2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return showsPair(first, pngs.kind, pngs.file1, pngs.file2); }, 30000));

    logAndPick(QStringLiteral("txt"), dir.filePath(QStringLiteral("a.txt")),
               dir.filePath(QStringLiteral("b.txt")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->message() != nullptr; }, 30000));
    EXPECT_TRUE(first->message()->text().contains(QStringLiteral("cannot be compared")));
    EXPECT_EQ(requestApp()->runCompareCount, 0);
    EXPECT_EQ(documents.count(), 1);
    EXPECT_TRUE(showsPair(first, pngs.kind, pngs.file1, pngs.file2));
}

// The document's tab names the files its views show: not a file that could not be read, and the drawing
// the user opened in a view in place of the requested one.
TEST(MatchDeckRunRouting, TheTabNamesTheFilesTheViewsShow)
{
    using namespace runrouting;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char* name, const QByteArray& content) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };
    const QByteArray drawing =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n50\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    const QString a = write("plan.a.dxf", drawing), b = write("plan.b.dxf", drawing),
                  c = write("plan.c.dxf", drawing), broken = write("broken.dxf", "this is no drawing\n");
    ModalBoxes boxes;
    Documents documents;
    Workspace* window = documents.open(broken, b);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            HDCompareWidgets* widgets = window->compareWidgets();
            return widgets && widgets->getView2()->hasOpend() && !boxes.texts.isEmpty();
        },
        kRouteLimitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return documents.title(0) == QStringLiteral("plan.b.dxf"); }, 30000))
        << documents.title(0).toStdString();

    HDFileViewWidget* view1 = window->compareWidgets()->getView1();
    view1->open(a, true, QStringLiteral("Model"));
    EXPECT_EQ(documents.title(0), pairTitle(a, b));
    view1->open(c, true, QStringLiteral("Model"));
    EXPECT_EQ(documents.title(0), pairTitle(c, b));
    // A file that cannot be read leaves the view on the drawing it showed.
    view1->open(broken, true, QStringLiteral("Model"));
    EXPECT_EQ(documents.title(0), pairTitle(c, b));
    view1->close();
    EXPECT_EQ(documents.title(0), QStringLiteral("plan.b.dxf"));
}
