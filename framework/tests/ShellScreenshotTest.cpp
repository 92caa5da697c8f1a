// The family's main window as a person sees it: a product main form with one document window, whose
// workspace shows a configured module frame holding a frame dock area. Writes a PNG (to
// CONTRAVA_SHOT_DIR when set) under the running platform's name.
#include "FrameworkTestEnv.h"
#include "IVNLFrameFactory.h"
#include "IVNLFrameLayout.h"
#include "KVXAppInfo.h"
#include "KVXUiConfig.h"
#include "KVXUtilityMDIChild.h"
#include "KVXUtilityMainForm.h"
#include "KVXUtilityModuleFrame.h"
#include "KVXUtilityWorkSpaceFrame.h"
#include "KVXZipFile.h"
#include "VNLActionContainer.h"
#include "VNLMainToolBar.h"
#include "VNLMdiArea.h"
#include "VNLMdiSubWindow.h"
#include "VNLPaths.h"
#include "hxBaseAction.h"
#include "hxFrameDockArea.h"

#include "RibbonBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using FrameworkTestEnv::app;

namespace {

// A configured command with one of the style's icons. Each command is a class of its own: the tool bar
// knows actions by their class name.
class IconAction : public hxBaseAction
{
    Q_OBJECT
public:
    // The default icon lets the class be built without arguments. Only the enum value is stored;
    // getIcon() asks the application style for the picture on each call, so the icon follows the
    // style in force at that moment.
    explicit IconAction(QStyle::StandardPixmap icon = QStyle::SP_FileIcon) : m_icon(icon) {}
    QIcon getIcon(IconType) const override { return QApplication::style()->standardIcon(m_icon); }

private:
    QStyle::StandardPixmap m_icon;
};

// QObject cannot be copied, so the generated class supplies its own copy constructor. It delegates
// to the default one: a copy is a fresh action with the same icon, and it takes over no other
// state from its source.
#define SHELL_COMMAND(Name, Icon)                                                                            \
    class Name : public IconAction                                                                           \
    {                                                                                                        \
        Q_OBJECT                                                                                             \
    public:                                                                                                  \
        Name() : IconAction(QStyle::Icon) {}                                                                 \
        Name(const Name&) : Name() {}                                                                        \
    };

// These class names also appear as name attributes in kConfig and as strings in the
// registerActionType() calls of the test. A renamed or added command has to change in all three
// places.
SHELL_COMMAND(OpenDrawingsAction, SP_DialogOpenButton)
SHELL_COMMAND(SwapDrawingsAction, SP_BrowserReload)
SHELL_COMMAND(RunCompareAction, SP_MediaPlay)
SHELL_COMMAND(OverlayViewAction, SP_TitleBarNormalButton)
SHELL_COMMAND(SideBySideViewAction, SP_TitleBarMaxButton)
SHELL_COMMAND(ExportReportAction, SP_DialogSaveButton)

const char* kConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<UiConfig version="1">
  <Frames>
    <KVXFrame name="Compare" showGroupName="true" showActionName="true">
      <KVXAction name="OpenDrawingsAction" caption="Open" pageName="Home" groupName="Drawings"/>
      <KVXAction name="SwapDrawingsAction" caption="Swap" pageName="Home" groupName="Drawings"/>
      <KVXAction name="KVXSeparatorAction" pageName="Home" groupName="Drawings"/>
      <KVXAction name="RunCompareAction" caption="Compare" pageName="Home" groupName="Compare"/>
      <KVXAction name="OverlayViewAction" caption="Overlay" pageName="Home" groupName="View"/>
      <KVXAction name="SideBySideViewAction" caption="Side by side" pageName="Home" groupName="View"/>
      <KVXAction name="ExportReportAction" caption="Export" pageName="Home" groupName="Output"/>
    </KVXFrame>
  </Frames>
</UiConfig>
)";

// The product's module frame: its ribbon groups, then the configured commands, and a dock area as content.
class CompareModule : public KVXUtilityModuleFrame
{
public:
    // The frame's name matches the KVXFrame entry in kConfig and the name that CompareFactory
    // reports; the three have to stay equal.
    CompareModule()
    {
        VNLFrameInfo info;
        info.name = QStringLiteral("Compare");
        setFrameInfo(info);
    }
    // The page comes before its groups because addGroup() names the page it belongs to. The page
    // and group names repeat the pageName and groupName attributes in kConfig, so a group added
    // there needs an entry in this list too.
    IVNLToolBar* createToolBar() override
    {
        // The cast is unchecked: it relies on getActionContainer() handing out a
        // VNLActionContainer.
        auto* toolBar = new VNLMainToolBar(static_cast<VNLActionContainer*>(getActionContainer()),
                                           getUIService()->getToolBarBuilder());
        toolBar->addPage(QStringLiteral("Home"), QString());
        // Names the group added just before, so the groups keep the order of the list: "Drawings"
        // is added with an empty predecessor, "Compare" after "Drawings", "View" after "Compare"
        // and "Output" after "View".
        QString after;
        for (const char* group : {"Drawings", "Compare", "View", "Output"}) {
            toolBar->addGroup(QStringLiteral("Home"), QString::fromLatin1(group), after, false, false);
            after = QString::fromLatin1(group);
        }
        return toolBar;
    }
    // The base class is initialized first. The dock area is then filled in a fixed order: register
    // the widgets, make them visible, apply the layout, switch on title bars, and finally put the
    // area into the frame's own layout.
    void initialize() override
    {
        KVXUtilityModuleFrame::initialize();
        area = new hxFrameDockArea;
        auto* files = new QListWidget;
        files->addItems({"site-plan-rev-A.dxf", "site-plan-rev-B.dxf", "section-2-2.dwg", "details.pdf"});
        // The title given at registration is the key for the later visibility and title-bar calls,
        // so the strings in the two loops below must match these exactly.
        area->registerDockWidget(QStringLiteral("Files"), files, hxFrameDock::Left, false);
        // Both drawings are registered for the same central top place, while the log goes below
        // them and the lists go to the sides.
        area->registerDockWidget(QStringLiteral("Drawing A"), drawing("site-plan-rev-A.dxf", "#ffffff"),
                                 hxFrameDock::CentralTop, false);
        area->registerDockWidget(QStringLiteral("Drawing B"), drawing("site-plan-rev-B.dxf", "#fffdf5"),
                                 hxFrameDock::CentralTop, false);
        auto* log = new QPlainTextEdit;
        log->setPlainText(
            "Compared site-plan-rev-A.dxf with site-plan-rev-B.dxf\n3 added, 1 deleted, 2 changed");
        area->registerDockWidget(QStringLiteral("Compare log"), log, hxFrameDock::CentralBottom, false);
        // The three rows and two columns match the rows array and the bounds of the loops below;
        // another difference needs all of them changed. The table takes ownership of the items set
        // in it.
        auto* differences = new QTableWidget(3, 2);
        differences->setHorizontalHeaderLabels({"Entity", "Change"});
        const char* rows[][2] = {{"LINE 2F1", "added"}, {"CIRCLE 30A", "deleted"}, {"TEXT 41C", "changed"}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                differences->setItem(r, c, new QTableWidgetItem(QString::fromLatin1(rows[r][c])));
        differences->horizontalHeader()->setStretchLastSection(true);
        area->registerDockWidget(QStringLiteral("Differences"), differences, hxFrameDock::Right, false);
        for (const char* title : {"Files", "Drawing A", "Drawing B", "Compare log", "Differences"})
            area->setDockWidgetVisible(QString::fromLatin1(title), true, false);
        // One call lays out the whole area, after all five widgets have been marked visible.
        area->applyDockLayout();
        // "Files" and "Compare log" are left out here, so their title bars keep whatever state
        // registration gave them.
        for (const char* title : {"Drawing A", "Drawing B", "Differences"})
            area->setDockWidgetTitleVisible(QString::fromLatin1(title), true);
        getFrameLayout()->addWidget(area);
    }
    // Null until initialize() has run; the test checks it before looking inside.
    hxFrameDockArea* area = nullptr;

private:
    // Stands in for a drawing view: a centred label on a plain background. The colour goes
    // straight into the style sheet, so it must be valid style sheet syntax, such as "#fffdf5".
    // The label has no parent yet when it is returned.
    static QLabel* drawing(const char* name, const char* colour)
    {
        auto* label = new QLabel(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("background: %1; color: #445; font-size: 16px;").arg(colour));
        return label;
    }
};

// Makes the module frame for the workspace. The owner is kept as a plain pointer and dereferenced
// in createFrame(), so it must not be null and must outlive the factory's use.
class CompareFactory : public IVNLFrameFactory
{
public:
    explicit CompareFactory(VNLFrame* owner) : m_owner(owner) {}
    IVNLFrame* createFrame() override
    {
        auto* frame = new CompareModule;
        // The frame gets its owner, UI service and URL before it is handed out. Its initialize()
        // is not called here.
        frame->init(m_owner, m_owner->getUIService(), m_owner->getFrameURL());
        return frame;
    }
    // Returns a reference, which is why the name is a member and not a temporary.
    const QString& frameName() override { return m_name; }

private:
    VNLFrame* m_owner;
    QString m_name = QStringLiteral("Compare");
};

class ProductForm : public KVXUtilityMainForm
{
public:
    void createMenuFile() override { createSystemButton(QStringLiteral("File"), QStringLiteral("Contrava")); }
};

// Puts kConfig where the application looks for its shipped configuration. The function returns
// void because the ASSERT macros of gtest can only be used in such functions.
void shipConfig(const QString& folder)
{
    const QString xml = folder + "/UiConfig.xml";
    FrameworkTestEnv::writeFile(xml, kConfig);
    // Despite its .xml ending the shipped file is a zip archive, with the plain text as its entry
    // "UiConfig.xml".
    const QString shipped = KVXAppInfo::getInstance()->appInfoData(ConfigsPath) + "UiConfig.xml";
    QDir().mkpath(QFileInfo(shipped).absolutePath());
    ASSERT_TRUE(KVXZipFile::compressFiles(shipped, {{"UiConfig.xml", xml}}, QString()));
    // Drops a configuration object that an earlier test may have left, so that the next use
    // creates a new one after the file is in place.
    KVXUiConfig::delInstance();
}

} // namespace

// Everything the form depends on is prepared first: the action types, the shipped configuration
// and the image files. Only then are the form, the frame factory and the document window made, in
// that order.
TEST(ShellScreenshot, MainFormWithWorkspaceModuleFrameAndDockArea)
{
    hxBaseAction::registerBuiltinActions();
    hxBaseAction::registerActionType<OpenDrawingsAction>("OpenDrawingsAction");
    hxBaseAction::registerActionType<SwapDrawingsAction>("SwapDrawingsAction");
    hxBaseAction::registerActionType<RunCompareAction>("RunCompareAction");
    hxBaseAction::registerActionType<OverlayViewAction>("OverlayViewAction");
    hxBaseAction::registerActionType<SideBySideViewAction>("SideBySideViewAction");
    hxBaseAction::registerActionType<ExportReportAction>("ExportReportAction");
    QTemporaryDir tmp;
    shipConfig(tmp.path());
    // The dock area's look, beside the program.
    const QString data = QStringLiteral(CONTRAVA_SOURCE_DIR) + "/framework/data";
    // QFile::copy() does not overwrite, so files that are already beside the program are kept and
    // a second run does no harm.
    for (const QString& sub : {QStringLiteral("images/dock"), QStringLiteral("res")}) {
        QDir().mkpath(FrameworkTestEnv::programDir() + "/" + sub);
        for (const QString& f : QDir(data + "/" + sub).entryList(QDir::Files))
            QFile::copy(data + "/" + sub + "/" + f, FrameworkTestEnv::programDir() + "/" + sub + "/" + f);
    }

    // The factory has to be set before the first getMainForm() call, and the static_cast below is
    // valid only because it returns a ProductForm.
    app()->mainFormFactory = [] { return new ProductForm; };
    auto* form = static_cast<ProductForm*>(app()->getMainForm());
    form->initialize(exePath());
    // The factory is registered before the document is initialized, so a maker for "Compare" is
    // known by the time the workspace has to show that frame.
    ASSERT_TRUE(app()->getWorkspace()->registModuleFrameFactory(new CompareFactory(app()->getWorkspace())));
    auto* document = new KVXUtilityMDIChild(form);
    document->initialize(nullptr, nullptr);
    auto* window = new VNLMdiSubWindow();
    window->setWidget(document);
    window->setWindowTitle(QStringLiteral("site-plan-rev-A.dxf <> site-plan-rev-B.dxf"));
    form->mdiArea()->addSubWindow(window);
    // The picture is taken from the widget and not from the screen, so this size decides the size
    // of the image.
    form->resize(1600, 900);
    form->show();
    window->showMaximized();
    form->mdiArea()->setActiveSubWindow(window);
    form->ribbonBar()->setCurrentPage(0);
    // Handling one event can post others, for example layout requests after a show, so several
    // passes are made before the state is checked and the picture taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();

    // The cast gives null both when no frame is current and when the current one is of another
    // class.
    auto* module = dynamic_cast<CompareModule*>(app()->getWorkspace()->getCurrentFrame());
    ASSERT_NE(module, nullptr) << "the configuration's first frame is shown first";
    ASSERT_NE(module->area, nullptr);
    // A widget counts as visible only when its ancestors are shown too, so this covers the whole
    // chain from the main window down to the dock area.
    EXPECT_TRUE(module->area->isVisible());
    // kConfig lists seven entries, one of which is the separator. The six commands remain.
    EXPECT_EQ(module->getActionContainer()->count(), 6);
    EXPECT_TRUE(form->windowTitle().startsWith(app()->windowTitle()));

    const QImage image = form->grab().toImage();
    const QByteArray dir = qgetenv("CONTRAVA_SHOT_DIR");
    // Without the variable the picture goes to the temporary folder and vanishes with it when the
    // test ends. On the "offscreen" platform the file is main_form_offscreen.png.
    const QString out = (dir.isEmpty() ? tmp.path() : QString::fromLocal8Bit(dir)) + "/main_form_" +
                        QGuiApplication::platformName() + ".png";
    ASSERT_TRUE(image.save(out));
    // The configuration of this test must not carry over to later tests in the same process.
    KVXUiConfig::delInstance();
}

#include "ShellScreenshotTest.moc"
