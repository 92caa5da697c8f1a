// The UI facade: which plug-in libraries of the program folder give facades, in which order, and that a
// second document window loads nothing twice.
#include "ContravaUIFacade.h"
#include "ContravaMDIChild.h"
#include "ContravaWorkspaceFrame.h"
#include "IVNLUIPluginFacade.h"
#include "MainFormTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLibrary>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using MainFormTest::LogCapture;
using MainFormTest::PluginFile;
using MainFormTest::PluginFolder;

namespace {

// The facade a library hands out (the same object on every call).
IVNLUIPluginFacade* facadeOf(const QString& path)
{
    QLibrary library(path);
    if (!library.load())
        return nullptr;
    auto get = reinterpret_cast<GetUIPluginFacadeFunc>(library.resolve(VNL_UI_PLUGIN_FACADE_SYMBOL));
    IVNLUIPluginFacade* facade = get ? get() : nullptr;
    library.unload(); // the facade's own QLibrary still holds it
    return facade;
}

// Every document window of the process, in a form's area or not.
int documentWindowCount()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return int(std::count_if(widgets.begin(), widgets.end(),
                             [](QWidget* w) { return dynamic_cast<ContravaMDIChild*>(w) != nullptr; }));
}

struct FacadeCase
{
    const char* name;
    PluginFile viewDeck;
    PluginFile matchDeck;
    bool expectViewFacade;
    bool expectMatchFacade;
    // The last library found: 0 none, 1 ViewDeck, 2 MatchDeck.
    int lastLibrary;
    // A line the case leaves in the log.
    const char* logged;
};

void PrintTo(const FacadeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ContravaUIFacadeTable : public ::testing::TestWithParam<FacadeCase>
{
};

} // namespace

TEST_P(ContravaUIFacadeTable, FacadesInLoadOrderAndNoneTwice)
{
    const FacadeCase& c = GetParam();
    PluginFolder folder(c.viewDeck, c.matchDeck);
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << folder.problem().toStdString();
    LogCapture log;

    auto form = MainFormTest::makeForm();
    ContravaUIFacade* facade = form->contravaFacade();
    ASSERT_NE(facade, nullptr);
    ASSERT_NE(form->open(), nullptr);

    QList<IVNLUIPluginFacade*> expected;
    if (c.expectViewFacade)
        expected << facadeOf(PluginFolder::viewDeckPath());
    if (c.expectMatchFacade)
        expected << facadeOf(PluginFolder::matchDeckPath());
    EXPECT_EQ(*facade->getUIPluginFacades(), expected);
    EXPECT_FALSE(facade->getUIPluginFacades()->contains(nullptr));

    const QString last = c.lastLibrary == 0   ? QString()
                         : c.lastLibrary == 1 ? PluginFolder::viewDeckPath()
                                              : PluginFolder::matchDeckPath();
    EXPECT_EQ(facade->lastLibrary() ? facade->lastLibrary()->fileName() : QString(), last);
    if (c.logged) {
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.lines().join('\n').toStdString();
    }

    // A second window of the same form: the same facades, each once.
    ASSERT_NE(form->open(), nullptr);
    EXPECT_EQ(*facade->getUIPluginFacades(), expected);
    EXPECT_EQ(form->mdiChildCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Folder, ContravaUIFacadeTable,
    ::testing::Values(
        FacadeCase{"NoLibraries", PluginFile::None, PluginFile::None, false, false, 0, "not installed"},
        FacadeCase{"OnlyViewDeck", PluginFile::Frames, PluginFile::None, true, false, 1, "MatchDeck.dll"},
        FacadeCase{"Both", PluginFile::Frames, PluginFile::Frames, true, true, 2, nullptr},
        FacadeCase{"NullFacadeSkipped", PluginFile::NullFacade, PluginFile::Frames, false, true, 2,
                   "offers no facade"},
        FacadeCase{"MissingExportSkipped", PluginFile::NoExport, PluginFile::Frames, false, true, 2,
                   "exports no"},
        FacadeCase{"BrokenFileSkipped", PluginFile::Frames, PluginFile::Garbage, true, false, 2, "skipped:"}),
    [](const ::testing::TestParamInfo<FacadeCase>& info) { return std::string(info.param.name); });

// The file operations are empty: on a form with a document window, given a real drawing, each answers its
// fixed result and leaves the form as it was (the same window and frame, the same plug-in facades), and
// none brings up a dialog or another window.
TEST(ContravaUIFacade, FileOperationsLeaveTheFormAsItWas)
{
    PluginFolder folder(PluginFile::Frames, PluginFile::None);
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << folder.problem().toStdString();
    auto form = MainFormTest::makeForm();
    ContravaUIFacade* facade = form->contravaFacade();
    ASSERT_NE(form->open(), nullptr);
    IVNLMDIChild* window = form->mdiChild(0);
    auto* child = dynamic_cast<ContravaMDIChild*>(window);
    ASSERT_NE(child, nullptr);
    const QPointer<QWidget> frame =
        child->workSpaceFrame()->findChild<QWidget*>(QStringLiteral("TestModuleFrame_VIEW"));
    ASSERT_FALSE(frame.isNull());
    const QList<IVNLUIPluginFacade*> facades = *facade->getUIPluginFacades();
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    const int childrenBefore = documentWindowCount();
    QTemporaryDir dir;
    const QString drawing = dir.filePath(QStringLiteral("plan.dxf"));
    QFile file(drawing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nEOF\n");
    file.close();

    // A dialog would wait for an answer: it is closed at once, and counted.
    int dialogs = 0;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            modal->close();
        }
    });
    closer.start();

    const std::pair<const char*, bool> answers[] = {
        {"init", facade->init()},
        {"login", facade->login()},
        {"openFile", facade->openFile(drawing)},
        {"openFileBySelectDialog", facade->openFileBySelectDialog()},
        {"closeFile", facade->closeFile(drawing)},
        {"needSave", facade->needSave()},
        {"supportOpenFileBySuffix", facade->supportOpenFileBySuffix(QStringLiteral("dxf"))},
    };
    for (const auto& [operation, answer] : answers)
        EXPECT_FALSE(answer) << operation;
    EXPECT_EQ(facade->getVersion(), 0);
    EXPECT_TRUE(facade->getRegionName().isEmpty());
    facade->newFile();
    facade->saveFile();
    facade->save();
    facade->saveAs();
    facade->clear();
    QCoreApplication::processEvents();

    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(form->mdiChildCount(), 1);
    EXPECT_EQ(form->mdiChild(0), window);
    EXPECT_EQ(documentWindowCount(), childrenBefore) << "a document window made, shown or not";
    EXPECT_FALSE(frame.isNull());
    EXPECT_EQ(*facade->getUIPluginFacades(), facades);
    EXPECT_TRUE(facade->currentFileName().isEmpty());
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(windowsBefore.contains(widget) || !widget->isVisible())
            << "a new window: " << widget->metaObject()->className();
}

TEST(ContravaUIFacade, PixelDeckIsOnlyNamedAndTheLibrariesGoByName)
{
    ContravaUIFacade facade(nullptr);
    EXPECT_EQ(facade.getUiPluginFacadeMgr(), static_cast<IVNLUIPluginFacadeManager*>(&facade));
    EXPECT_EQ(facade.plugInLibraryName(), QStringLiteral("PixelDeck.dll"));
    EXPECT_EQ(ContravaUIFacade::pluginLibraryNames(),
              (QStringList{QStringLiteral("ViewDeck.dll"), QStringLiteral("MatchDeck.dll")}));
    EXPECT_TRUE(
        ContravaUIFacade::pluginFilePath(QStringLiteral("MatchDeck.dll")).endsWith("/libMatchDeck.so"));
    EXPECT_TRUE(facade.getUIPluginFacades()->isEmpty());
}

// The document windows hold frames made by the plug-in library: they must be gone before it is unloaded.
TEST(ContravaUIFacade, LibrariesUnloadedOnlyAfterTheDocumentWindows)
{
    PluginFolder folder(PluginFile::Frames, PluginFile::Frames);
    if (!folder.problem().isEmpty())
        GTEST_SKIP() << folder.problem().toStdString();
    auto form = MainFormTest::makeForm();
    form->open();
    form->open();
    ASSERT_EQ(form->mdiChildCount(), 2);
    auto* child = dynamic_cast<ContravaMDIChild*>(form->mdiChild(0));
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->workSpaceFrame()->findChild<QWidget*>(QStringLiteral("TestModuleFrame_VIEW")), nullptr);
    EXPECT_TRUE(PluginFolder::isLoaded(PluginFolder::viewDeckPath()));

    form.reset(); // a frame destroyed after its library would run unmapped code here
    EXPECT_FALSE(PluginFolder::isLoaded(PluginFolder::viewDeckPath()));
    EXPECT_FALSE(PluginFolder::isLoaded(PluginFolder::matchDeckPath()));
}
