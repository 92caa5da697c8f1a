// The workspaces' commands: help document, login lookup by caption, command results.
#include "UtilityTestApp.h"
#include "VNLActionContainer.h"
#include "actions/HDActionForAbout.h"
#include "actions/HDActionForAccount.h"
#include "actions/HDActionForHelp.h"
#include "actions/HDActionForSupport.h"
#include "actions/HDHelpDocument.h"

#include "KVXUtilityAboutFrame.h"
#include "feedback/HDFeedbackDialog.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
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

// Closes the modal box that comes up while it lives, and keeps what it showed.
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            seen = true;
            parent = box->parentWidget();
            for (QLabel* label : box->findChildren<QLabel*>())
                text += label->text();
            box->close();
        });
        m_poll.start(10);
    }
    bool seen = false;
    QWidget* parent = nullptr;
    QString text;

private:
    QTimer m_poll;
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

// The help document beside the program: shown when present and something can show it, by the program's own
// viewer when the desktop has nothing for it; otherwise a message over the window says so, and the command
// still succeeds.
TEST_F(ActionsTest, HelpShowsTheDocumentOrSaysWhyNot)
{
    struct Case
    {
        const char* name;
        bool present;
        bool showable;
        bool ownViewer;
        bool ownViewerShows; // what the own viewer is asked for: the document
        const char* message; // empty: no message
    };
    const Case cases[] = {
        {"absent", false, true, true, false, "is missing"},
        {"shown", true, true, true, false, ""},
        {"nothing shows it", true, false, false, false, "No program could show"},
        {"only our own viewer shows it", true, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.urls.clear();
        QFile::remove(helpFile());
        if (c.present) {
            QFile file(helpFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }
        // A handler that cannot be called stands for a desktop with no program for the file.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, c.showable ? "open" : "missing");
        QStringList ownViewerShown;
        const HDHelpDocument::Viewer recording = [&](const QString& path) {
            ownViewerShown << path;
            return true;
        };
        HDHelpDocument::setOwnViewer(c.ownViewer ? recording : HDHelpDocument::Viewer());
        auto* help = new HDActionForHelp(QStringLiteral("Help"), QString(), &container, parent);
        ModalCloser closer;
        EXPECT_TRUE(help->doAction());
        HDHelpDocument::setOwnViewer({});
        ASSERT_EQ(recorder.urls.size(), c.present && c.showable ? 1 : 0);
        if (!recorder.urls.isEmpty()) {
            EXPECT_EQ(recorder.urls.first().toLocalFile(), helpFile());
        }
        EXPECT_EQ(ownViewerShown, c.ownViewerShows ? QStringList{helpFile()} : QStringList());
        if (*c.message) {
            EXPECT_TRUE(closer.text.contains(QLatin1String(c.message))) << closer.text.toStdString();
            EXPECT_TRUE(closer.text.contains(QDir::toNativeSeparators(helpFile())))
                << closer.text.toStdString();
            EXPECT_EQ(closer.parent, parent);
        } else {
            EXPECT_FALSE(closer.seen);
        }
    }
}

// The about box is a child of its window: a window closed while the box runs takes the box and the
// window's commands with it, and the command that ran the box must not touch either again.
// About and Feedback run their boxes over the window, which may close (and the commands with it) meanwhile.
TEST_F(ActionsTest, WindowMayCloseWhileItsAboutOrFeedbackBoxRuns)
{
    struct Case
    {
        const char* what;
        std::function<HDBaseAction*(VNLActionContainer*, QWidget*)> make;
        std::function<bool(QWidget*)> isBox;
    };
    const Case cases[] = {
        {"About",
         [](VNLActionContainer* c, QWidget* p) {
             return new HDActionForAbout(QStringLiteral("About"), {}, c, p);
         },
         [](QWidget* w) { return qobject_cast<KVXUtilityAboutFrame*>(w) != nullptr; }},
        {"FeedBack",
         [](VNLActionContainer* c, QWidget* p) {
             return new HDActionForSupport(QStringLiteral("FeedBack"), {}, c, p);
         },
         [](QWidget* w) { return qobject_cast<HDFeedbackDialog*>(w) != nullptr; }},
    };
    for (const Case& c : cases) {
        owner = std::make_unique<QWidget>();
        parent = owner.get();
        auto* commands = new VNLActionContainer;
        QPointer<QAction> trigger = c.make(commands, parent)->qAction();
        ASSERT_TRUE(trigger) << c.what;
        bool boxSeen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (c.isBox(widget) && widget->isVisible() && widget->parentWidget() == parent) {
                    boxSeen = true;
                    poll.stop();
                    delete commands;
                    owner.reset();
                    return;
                }
            }
        });
        poll.start(10);
        trigger->trigger();
        EXPECT_TRUE(boxSeen) << c.what;
        EXPECT_FALSE(owner) << c.what;
        EXPECT_FALSE(trigger) << c.what;
    }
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
