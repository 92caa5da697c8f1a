// One QApplication for the run, and a temporary program folder for the theme files the tests write.

#include "StyleTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Set between SetUp and TearDown and null otherwise, so testProgramDir() may be called just from
// running tests, not from static initialisers.
QTemporaryDir* programDir = nullptr;

class StyleEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        programDir = new QTemporaryDir;
        qputenv("CONTRAVA_PROGRAM_DIR", programDir->path().toUtf8());
        if (!QApplication::instance()) {
            // QApplication keeps references to argc and argv, so they must outlive this function.
            static int argc = 1;
            static char name[] = "HWMRibbonStyle_tests";
            static char* argv[] = {name, nullptr};
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            m_app = new QApplication(argc, argv);
        }
    }
    void TearDown() override
    {
        // The application goes before the folder. m_app is null if another application already
        // existed, and that one is left alone.
        delete m_app;
        m_app = nullptr;
        delete programDir;
        programDir = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

// googletest takes ownership of the environment; registering it in a static initialiser puts it in
// place before the tests run.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new StyleEnvironment);

} // namespace

QString testProgramDir()
{
    return programDir->path() + QLatin1Char('/');
}

void writeTheme(const QString& name, const QByteArray& content)
{
    const QString folder = testProgramDir() + QStringLiteral("res/Theme_") + name;
    QDir().mkpath(folder);
    // The file is flushed and closed when it goes out of scope, so a style can read it as soon as
    // this returns.
    QFile file(folder + QStringLiteral("/HWMRibbonStyle.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// LeakSanitizer finds this hook by its unmangled, exported name.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen\nleak:QScreen::QScreen\nleak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\nleak:libfontconfig\nleak:libdbus\nleak:libglib\n";
}
