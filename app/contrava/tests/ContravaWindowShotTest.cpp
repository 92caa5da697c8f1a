// Pictures of the two main windows for the developer: runs only when CONTRAVA_SHOT_DIR names a folder
// (under xvfb-run with QT_QPA_PLATFORM=xcb), and writes contrava-view.png and contrava-compare.png there.
#include "ContravaApp.h"
#include "ContravaMainForm.h"
#include "MainFormTestSupport.h"
#include "workspaces/drawing/HDCompareWidgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

using MainFormTest::PluginFile;
using MainFormTest::PluginFolder;

TEST(ContravaWindowShot, ViewAndCompareWindows)
{
    const QString dir = qEnvironmentVariable("CONTRAVA_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set CONTRAVA_SHOT_DIR to take the pictures";
    auto* app = qobject_cast<ContravaApp*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The test plug-in stands in for the viewer plug-in; the compare plug-in is the real one when built.
    const bool realMatchDeck = QFileInfo::exists(QStringLiteral(CONTRAVA_MATCHDECK_FILE));
    PluginFolder folder(PluginFile::Frames, realMatchDeck ? PluginFile::None : PluginFile::Frames);
    ASSERT_TRUE(folder.problem().isEmpty()) << folder.problem().toStdString();
    if (realMatchDeck) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(CONTRAVA_MATCHDECK_FILE), PluginFolder::matchDeckPath()));
    }

    auto view = MainFormTest::makeForm(QStringLiteral("VIEW"));
    view->setWindowTitle(app->windowTitle());
    view->open();
    view->setGeometry(0, 0, 1600, 1000);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
    EXPECT_TRUE(view->grab().save(QDir(dir).filePath(QStringLiteral("contrava-view.png"))));

    const QString a = QStringLiteral(CONTRAVA_DATA_DIR "/dxf-pairs/qcad_flange_lines.a.dxf");
    const QString b = QStringLiteral(CONTRAVA_DATA_DIR "/dxf-pairs/qcad_flange_lines.b.dxf");
    // The stand-in offers a "COMPARE" frame too: the compare window loads only the real compare plug-in.
    if (realMatchDeck)
        QFile::remove(PluginFolder::viewDeckPath());
    app->slotRunCompare(a, b);
    ContravaMainForm* compare = app->currentCompareMainForm();
    ASSERT_NE(compare, nullptr);
    compare->setGeometry(0, 0, 1600, 1000);
    const bool ready = QTest::qWaitFor(
        [&] {
            auto* widgets = compare->findChild<HDCompareWidgets*>();
            return !realMatchDeck || (widgets && !widgets->isAligning());
        },
        30000);
    EXPECT_TRUE(ready);
    QTest::qWait(1000); // lets the drawings paint for the picture; nothing is checked after it
    EXPECT_TRUE(compare->grab().save(QDir(dir).filePath(QStringLiteral("contrava-compare.png"))));
}
