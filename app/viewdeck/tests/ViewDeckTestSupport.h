#pragma once

// A document's workspace frame "workspace" as the main program builds it (ribbon builder, desktop, status
// bar, the viewer plug-in's facade), so that the viewer frame is made through the plug-in chain.
#include "ContravaRibbonStatusBar.h"
#include "GPluginHelper.h"
#include "IVNLUIPluginFacadeManager.h"
#include "RibbonBar.h"
#include "UtilityTestApp.h"
#include "VNLAppDesktop.h"
#include "VNLRibbonBarBuilder.h"
#include "VNLWorkSpaceFrame.h"
#include "ViewerModuleGroupFrame.h"
#include "viewers/DrawingReadPage.h"

#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <memory>

class FacadeManager : public IVNLUIPluginFacadeManager
{
public:
    QList<IVNLUIPluginFacade*>* getUIPluginFacades() override { return &facades; }
    QList<IVNLUIPluginFacade*> facades{getUIPluginFacade()};
};

class TestWorkspace : public VNLWorkSpaceFrame
{
public:
    TestWorkspace()
    {
        VNLFrameInfo info;
        info.name = QStringLiteral("workspace");
        setFrameInfo(info);
        // The main window's ribbon, outside the document as in the program.
        ribbonOwner = std::make_unique<HarloRibbon::RibbonBar>();
        ribbon = ribbonOwner.get();
        builder = std::make_unique<VNLRibbonBarBuilder>(ribbon);
        setToolBarBuilder(builder.get());
        setDesktop(&desktop);
        setUIPluginFacadeManager(&manager);
    }
    // The frames go before the ribbon builder their tool bars use, as in the main window.
    ~TestWorkspace() override { qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)); }
    IVNLStatusBar* getStatusBar() override { return withStatusBar ? &statusBar : nullptr; }

    ViewerModuleGroupFrame* viewer()
    {
        return dynamic_cast<ViewerModuleGroupFrame*>(getChildFrame(QStringLiteral("VIEW")));
    }

    bool withStatusBar = true;
    HarloRibbon::RibbonBar* ribbon = nullptr;
    std::unique_ptr<HarloRibbon::RibbonBar> ribbonOwner;
    std::unique_ptr<VNLRibbonBarBuilder> builder;
    VNLAppDesktop desktop;
    ContravaRibbonStatusBar statusBar;
    FacadeManager manager;
};

// A viewer frame in a fresh 1200 x 800 workspace; what the frame tells the user lands in `messages`.
// A test that must set something up before the frame starts overrides SetUp and calls this one after.
class ViewerFrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureUtilityTestApp();
        ViewerModuleGroupFrame::setMessageHandler([this](const QString& m) { messages << m; });
        ws = std::make_unique<TestWorkspace>();
        ws->resize(1200, 800);
        ws->initialize(nullptr);
        frame = ws->viewer();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        ws.reset();
        // A read of a frame closed meanwhile goes on on the reader's thread: it ends before the next case and
        // before the program ends, whose exit would destroy what it still uses.
        EXPECT_TRUE(QTest::qWaitFor([] { return DrawingReadPage::readsRunning() == 0; }, 90000));
        ViewerModuleGroupFrame::setMessageHandler(nullptr);
    }

    std::unique_ptr<TestWorkspace> ws;
    ViewerModuleGroupFrame* frame = nullptr;
    QStringList messages;
};

namespace ViewDeckTest {

// Waits until no drawing tab of the frame is still being read (drawings are read on a worker).
// The limit leaves room for a machine under heavy load: a read of the big test drawing takes some seconds
// on a quiet one.
inline bool waitForReads(ViewerModuleGroupFrame* frame, int timeoutMs = 90000)
{
    return QTest::qWaitFor([&] { return frame->drawingReadsRunning() == 0; }, timeoutMs);
}

// Opens the file as the user would and waits for the outcome.
inline void openAndWait(ViewerModuleGroupFrame* frame, const QString& file)
{
    frame->openFile(file);
    waitForReads(frame);
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A PDF of pageCount A4 pages, each with its number written large.
inline void writePdf(const QString& path, int pageCount)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(72);
    painter.setFont(font);
    for (int page = 1; page <= pageCount; ++page) {
        if (page > 1)
            writer.newPage();
        painter.drawText(QRect(0, 0, 595, 842), Qt::AlignCenter, QString::number(page));
    }
}

inline void writePng(const QString& path)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::red);
    painter.drawLine(0, 0, 63, 47);
    painter.end();
    image.save(path, "PNG");
}

// A small DXF with two lines on two layers.
inline void writeDxf(const QString& path)
{
    writeFile(path, "0\nSECTION\n2\nENTITIES\n"
                    "0\nLINE\n8\nWALLS\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"
                    "0\nLINE\n8\nDOORS\n10\n0\n20\n0\n30\n0\n11\n0\n21\n50\n31\n0\n"
                    "0\nENDSEC\n0\nEOF\n");
}

// The texts of the frame tool bar, "|" for a separator and "<spacer>" for the stretching widget.
inline QStringList toolBarItems(ViewerModuleGroupFrame* frame)
{
    QStringList items;
    for (QAction* action : frame->frameToolBar()->actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("|");
        } else if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
            QWidget* widget = widgetAction->defaultWidget();
            const bool spacer = widget && widget->metaObject() == &QWidget::staticMetaObject &&
                                widget->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
            items << (spacer   ? QStringLiteral("<spacer>")
                      : widget ? QString::fromLatin1(widget->metaObject()->className())
                               : QString());
        } else {
            items << action->text();
        }
    }
    return items;
}

} // namespace ViewDeckTest
