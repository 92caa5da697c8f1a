/*
 * Prepares the program folder and the Qt log for tests of the main form. A PluginFolder first
 * checks that neither library path is still mapped in the process, then puts the chosen file under
 * each name and deletes both when it goes. LogCapture swaps in a message handler that appends to a
 * file-wide list under one mutex, and puts the former handler back at its end.
 */
#include "MainFormTestSupport.h"

#include "VNLPaths.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <dlfcn.h>

namespace {

QMutex g_logMutex;
QStringList g_logLines;
QtMessageHandler g_previousHandler = nullptr;

void captureMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        // The lock covers only the append, so the former handler writes without holding up other
        // threads that log or read the list.
        QMutexLocker locker(&g_logMutex);
        g_logLines << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QString sourceOf(MainFormTest::PluginFile kind)
{
    switch (kind) {
    case MainFormTest::PluginFile::Frames:
        return QStringLiteral(CONTRAVA_TEST_PLUGIN_1);
    case MainFormTest::PluginFile::NullFacade:
        return QStringLiteral(CONTRAVA_TEST_PLUGIN_2);
    case MainFormTest::PluginFile::NoExport:
        return QStringLiteral(CONTRAVA_TEST_PLUGIN_3);
    // None and Garbage have no source file; install() deals with both before it asks for one.
    default:
        return QString();
    }
}

} // namespace

namespace MainFormTest {

PluginFolder::PluginFolder(PluginFile viewDeck, PluginFile matchDeck)
{
    for (const QString& path : {viewDeckPath(), matchDeckPath()}) {
        if (isLoaded(path))
            m_problem = QStringLiteral("%1 is still loaded by an earlier case of this process").arg(path);
    }
    if (!m_problem.isEmpty())
        return;
    install(viewDeck, viewDeckPath());
    install(matchDeck, matchDeckPath());
}

PluginFolder::~PluginFolder()
{
    // Unlinking leaves a library that is still mapped intact.
    QFile::remove(viewDeckPath());
    QFile::remove(matchDeckPath());
}

QString PluginFolder::viewDeckPath()
{
    return exePath() + QStringLiteral("libViewDeck.so");
}

QString PluginFolder::matchDeckPath()
{
    return exePath() + QStringLiteral("libMatchDeck.so");
}

bool PluginFolder::isLoaded(const QString& path)
{
    // RTLD_NOLOAD maps nothing: it gives a handle only if the library is already resident. That
    // handle adds a reference, which dlclose() has to give back.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

void PluginFolder::install(PluginFile kind, const QString& path)
{
    // QFile::copy() does not overwrite, so a file left under this name would make the copy fail.
    QFile::remove(path);
    if (kind == PluginFile::None)
        return;
    if (kind == PluginFile::Garbage) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("this is not a shared object\n");
        return;
    }
    if (!QFile::copy(sourceOf(kind), path))
        m_problem = QStringLiteral("cannot copy the test plug-in to %1").arg(path);
}

std::unique_ptr<ContravaMainForm> makeForm(const QString& mode)
{
    auto form = std::make_unique<ContravaMainForm>();
    form->setMode(mode);
    form->initialize(exePath());
    form->resize(1280, 800);
    return form;
}

// The list and the saved handler are shared globals, so only one capture may live at a time. Each
// one starts with an empty list.
LogCapture::LogCapture()
{
    QMutexLocker locker(&g_logMutex);
    g_logLines.clear();
    g_previousHandler = qInstallMessageHandler(captureMessage);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker locker(&g_logMutex);
    return g_logLines;
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& line : lines()) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace MainFormTest
