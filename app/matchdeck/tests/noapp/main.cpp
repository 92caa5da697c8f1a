// The plug-in under an application without the compare request: it says so in the log and the compare
// window still comes up (with its log panel), waiting for nothing.
#include "MatchDeckWorkspace.h"
#include "TestMainSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {
QStringList& messages()
{
    static QStringList list;
    return list;
}

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    messages() << message;
}
} // namespace

TEST(MatchDeckHostWithoutRequests, AFailedConnectIsLogged)
{
    messages().clear();
    QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        MatchDeckTest::Workspace workspace;
        workspace.start();
        qInstallMessageHandler(previous);
        ASSERT_NE(workspace.container(), nullptr);
        EXPECT_NE(MatchDeckTest::logWidget(), nullptr);
    }
    EXPECT_TRUE(messages().filter(QStringLiteral("offers no sigCompare(QString,QString)")).size() == 1)
        << messages().join('\n').toStdString();
}

int main(int argc, char** argv)
{
    TestMainSetup setup;
    setup.standardPathsTestMode = true;
    return runTestMain<QApplication>(argc, argv, setup);
}
