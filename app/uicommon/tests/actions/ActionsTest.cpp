// The workspaces' commands: help document, login lookup by caption, command results.
#include "UtilityTestApp.h"
#include "VNLActionContainer.h"
#include "actions/HDActionForAbout.h"
#include "actions/HDActionForAccount.h"
#include "actions/HDActionForHelp.h"
#include "actions/HDActionForSupport.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands in for the desktop's handler of local files.
class FileUrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class ActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureUtilityTestApp();
        owner = std::make_unique<QWidget>();
        parent = owner.get();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        QFile::remove(helpFile());
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QFile::remove(helpFile());
    }
    static QString helpFile() { return testProgramDir() + QStringLiteral("HELP.pdf"); }

    FileUrlRecorder recorder;
    std::unique_ptr<QWidget> owner;
    QWidget* parent = nullptr;
    VNLActionContainer container;
};

TEST_F(ActionsTest, HelpWithoutDocumentDoesNothing)
{
    auto* help = new HDActionForHelp(QStringLiteral("Help"), QString(), &container, parent);
    EXPECT_TRUE(help->doAction());
    EXPECT_TRUE(recorder.urls.isEmpty());
}

TEST_F(ActionsTest, HelpOpensTheDocumentBesideTheProgram)
{
    QFile file(helpFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    auto* help = new HDActionForHelp(QStringLiteral("Help"), QString(), &container, parent);
    EXPECT_TRUE(help->doAction());
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.first().toLocalFile(), helpFile());
}

TEST_F(ActionsTest, CommandsAreFoundByCaption)
{
    auto* support = new HDActionForSupport(QStringLiteral("FeedBack"), QString(), &container, parent);
    auto* help = new HDActionForHelp(QStringLiteral("Help"), QString(), &container, parent);
    auto* about = new HDActionForAbout(QStringLiteral("About"), QString(), &container, parent);
    auto* account = new HDActionForAccount(QStringLiteral("Login"), QString(), &container, parent);
    EXPECT_EQ(container.findAction(QStringLiteral("Login")), static_cast<IVNLAction*>(account));
    EXPECT_EQ(container.findAction(QStringLiteral("FeedBack")), static_cast<IVNLAction*>(support));
    EXPECT_EQ(container.findAction(QStringLiteral("Help")), static_cast<IVNLAction*>(help));
    EXPECT_EQ(container.findAction(QStringLiteral("About")), static_cast<IVNLAction*>(about));
    EXPECT_EQ(account->getName(), QStringLiteral("Login"));
    // Cast by name: own class, the family's base, then the framework's.
    EXPECT_NE(account->qt_metacast("HDActionForAccount"), nullptr);
    EXPECT_NE(account->qt_metacast("HDBaseAction"), nullptr);
    EXPECT_NE(account->qt_metacast("hxBaseAction"), nullptr);
    EXPECT_TRUE(account->QueryEnable());
    ASSERT_NE(account->qAction(), nullptr);
    EXPECT_EQ(account->qAction()->text(), QStringLiteral("Login"));
}

} // namespace

#include "ActionsTest.moc"
