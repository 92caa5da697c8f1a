/*
 * Checks how the program reads its command line, how it reports what it did not accept, and which
 * identity it gives itself. Single arguments go through parseArgument() from a table, whole
 * command lines through parseArguments(), and the message boxes are opened over a real window and
 * closed by a click. The box and identity tests need a running application object, and the
 * identity test needs it to be a ContravaApp.
 */
#include "ContravaApp.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// One row of the table: the argument, then the kind and the two output texts expected for it. An
// empty text means that the output must come back empty.
struct ArgumentCase
{
    const char* argument;
    ContravaApp::ArgumentKind kind;
    const char* serverUrl;
    const char* file;
};

class ArgumentsTest : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P(ArgumentsTest, FirstArgumentIsAServerAddressOrAFile)
{
    const ArgumentCase& c = GetParam();
    // Both outputs start with a leftover value, so a row passes when parseArgument() clears the
    // output it does not fill.
    QString url = QStringLiteral("stale");
    QString file = QStringLiteral("stale");
    EXPECT_EQ(ContravaApp::parseArgument(QString::fromUtf8(c.argument), url, file), c.kind);
    EXPECT_EQ(url, QString::fromUtf8(c.serverUrl));
    EXPECT_EQ(file, QString::fromUtf8(c.file));
}

// The prefix is matched without regard to case. A refused address is still returned as text, so
// that it can be named to the user, while an unknown option leaves both outputs empty. A host name
// that merely begins with the loopback digits is refused like other plain-http hosts, and a file
// whose name starts with a dash can be given with a leading "./".
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentsTest,
    ::testing::Values(
        ArgumentCase{"-url=https://h", ContravaApp::ServerAddress, "https://h", ""},
        ArgumentCase{"-URL=https://h", ContravaApp::ServerAddress, "https://h", ""},
        // Alone it keeps the configured address.
        ArgumentCase{"-url=", ContravaApp::ServerAddress, "", ""},
        // Passwords and tokens go to no plain-http address off this machine.
        ArgumentCase{"-url=http://10.1.2.3", ContravaApp::RefusedServerAddress, "http://10.1.2.3", ""},
        ArgumentCase{"-url=http://127.0.0.1:9", ContravaApp::ServerAddress, "http://127.0.0.1:9", ""},
        ArgumentCase{"-url=http://[::1]:8080/api", ContravaApp::ServerAddress, "http://[::1]:8080/api", ""},
        ArgumentCase{"-url=http://localhost:80", ContravaApp::ServerAddress, "http://localhost:80", ""},
        ArgumentCase{"-url=http://127.0.0.1.evil.example", ContravaApp::RefusedServerAddress,
                     "http://127.0.0.1.evil.example", ""},
        ArgumentCase{"-url=ftp://h", ContravaApp::RefusedServerAddress, "ftp://h", ""},
        ArgumentCase{"-url=https://user:pw@h", ContravaApp::RefusedServerAddress, "https://user:pw@h", ""},
        ArgumentCase{"-url=h", ContravaApp::RefusedServerAddress, "h", ""},
        ArgumentCase{"/data/plans/site a.dxf", ContravaApp::FileArgument, "", "/data/plans/site a.dxf"},
        ArgumentCase{"plan.dwg", ContravaApp::FileArgument, "", "plan.dwg"},
        // An option the program does not know is no file to open.
        ArgumentCase{"-bogus", ContravaApp::UnknownOption, "", ""},
        ArgumentCase{"-url", ContravaApp::UnknownOption, "", ""},
        ArgumentCase{"./-plan.dxf", ContravaApp::FileArgument, "", "./-plan.dxf"},
        ArgumentCase{"", ContravaApp::NoArgument, "", ""}));

// A server address and a file on one command line are both taken, whichever comes first; an address that is
// refused, or an option not known, is named and takes nothing else with it.
TEST(ContravaCommandLine, AddressAndFileInEitherOrder)
{
    const QString dxf = QStringLiteral("/data/plans/site a.dxf");
    // Each row lists the arguments, then the address, file, refused addresses and unknown options
    // expected from them. A refused address does not displace one accepted earlier, and of two
    // files the first is kept.
    const struct
    {
        QStringList arguments;
        QString serverUrl;
        QString file;
        QStringList refused;
        QStringList unknown;
    } cases[] = {
        {{"-url=https://h", dxf}, "https://h", dxf, {}, {}},
        {{dxf, "-url=https://h"}, "https://h", dxf, {}, {}},
        {{"-url=http://10.1.2.3", dxf}, "", dxf, {"http://10.1.2.3"}, {}},
        {{dxf, "-url=http://10.1.2.3"}, "", dxf, {"http://10.1.2.3"}, {}},
        {{"-url=https://h", "-url=ftp://h"}, "https://h", "", {"ftp://h"}, {}},
        {{dxf, "other.dwg"}, "", dxf, {}, {}},
        {{"-bogus", dxf}, "", dxf, {}, {"-bogus"}},
        {{dxf, "-bogus"}, "", dxf, {}, {"-bogus"}},
        {{"-bogus", "-url=https://h", dxf, "--help"}, "https://h", dxf, {}, {"-bogus", "--help"}},
        {{}, "", "", {}, {}},
    };
    for (const auto& c : cases) {
        const ContravaApp::CommandLine line = ContravaApp::parseArguments(c.arguments);
        // The joined command line labels each failure, since all rows run in the same loop.
        const std::string name = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.serverUrl.toStdString(), c.serverUrl.toStdString()) << name;
        EXPECT_EQ(line.file.toStdString(), c.file.toStdString()) << name;
        // Joining the lists compares their order as well as their contents: unknown options must
        // come out in the order they were given.
        EXPECT_EQ(line.refusedUrls.join(' ').toStdString(), c.refused.join(' ').toStdString()) << name;
        EXPECT_EQ(line.unknownOptions.join(' ').toStdString(), c.unknown.join(' ').toStdString()) << name;
    }
}

// A refused address and an unknown option are named over the window, which goes on working meanwhile.
TEST(ContravaCommandLine, RefusedAddressOrUnknownOptionIsNamedWithoutHoldingTheStart)
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    const struct
    {
        // Both functions have the same signature, so one loop can run the same checks on either.
        QMessageBox* (*show)(QWidget*, const QStringList&);
        QStringList arguments;
        QStringList says;
    } cases[] = {
        {&ContravaApp::showRefusedUrls, {"http://10.1.2.3"}, {"http://10.1.2.3", "not used"}},
        {&ContravaApp::showUnknownOptions, {"-bogus"}, {"The option -bogus", "not known", "ignored"}},
        {&ContravaApp::showUnknownOptions, {"-bogus", "--help"}, {"The options -bogus, --help", "not known"}},
    };
    for (const auto& c : cases) {
        const std::string name = c.arguments.join(' ').toStdString();
        // An empty list must open no box and return null, so a caller can pass its list on without
        // testing it first.
        EXPECT_EQ(c.show(&window, {}), nullptr) << name;
        // The QPointer turns null when the box is destroyed, which lets the end of the loop see
        // the deletion without touching a dead object.
        QPointer<QMessageBox> box = c.show(&window, c.arguments);
        ASSERT_FALSE(box.isNull()) << name;
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->parentWidget(), &window);
        for (const QString& part : c.says)
            EXPECT_TRUE(box->text().contains(part)) << box->text().toStdString();
        box->button(QMessageBox::Ok)->click();
        // Clicking OK must also delete the box. The wait runs the event loop, so a deletion put
        // off until then can happen, and it allows up to five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
    }
}

TEST(ContravaIdentity, ProductIdentityAndSwitches)
{
    auto* app = qobject_cast<ContravaApp*>(QCoreApplication::instance());
    // The cast gives null if the test program runs under another application class; the assertion
    // then ends the test before app is used.
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->productCode(), QStringLiteral("HARLDIFFER"));
    EXPECT_EQ(app->productNumber(), QStringLiteral("-106002"));
    EXPECT_EQ(app->productShortVersion(), QStringLiteral("2.1"));
    EXPECT_EQ(app->appName(), QStringLiteral("HarlDiffer"));
    EXPECT_EQ(app->productCategory(), QStringLiteral("Harlo"));
    EXPECT_EQ(app->windowTitle(), QStringLiteral("HarlDiffer"));
    EXPECT_FALSE(app->GATrackingId().isEmpty());
    EXPECT_TRUE(app->isSupportLog());
    EXPECT_FALSE(app->isSupportQA());
    // Starts at NoCollector so that the check below shows the call itself has written the type.
    KVXCollector::CollectorType type = KVXCollector::NoCollector;
    EXPECT_TRUE(app->isSupportCollection(type));
    EXPECT_EQ(type, KVXCollector::AllCollectorType);
    // Settings and the data folder keep the program's own names, whatever the identity strings say.
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Harlo"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Contrava"));
}

} // namespace
