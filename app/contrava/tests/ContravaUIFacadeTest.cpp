// The UI facade: which plug-in libraries of the program folder give facades, in which order, and that a
// second document window loads nothing twice.
#include "ContravaUIFacade.h"
#include "ContravaMDIChild.h"
#include "ContravaWorkspaceFrame.h"
#include "IVNLUIPluginFacade.h"
#include "MainFormTestSupport.h"

#include <QLibrary>

#include <gtest/gtest.h>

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

TEST(ContravaUIFacade, FileOperationsAreEmptyAndPixelDeckIsOnlyNamed)
{
    ContravaUIFacade facade(nullptr);
    EXPECT_FALSE(facade.init());
    EXPECT_EQ(facade.getVersion(), 0);
    EXPECT_FALSE(facade.login());
    EXPECT_FALSE(facade.openFile(QStringLiteral("/tmp/a.dxf")));
    EXPECT_TRUE(facade.getRegionName().isEmpty());
    EXPECT_FALSE(facade.openFileBySelectDialog());
    EXPECT_FALSE(facade.closeFile(QStringLiteral("a")));
    EXPECT_FALSE(facade.needSave());
    EXPECT_FALSE(facade.supportOpenFileBySuffix(QStringLiteral("dxf")));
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
