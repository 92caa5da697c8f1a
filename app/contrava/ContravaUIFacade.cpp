/*
 * Makes document windows for a main form and, ahead of each one, makes sure the plug-in libraries
 * are loaded. Opening runs through every library name, turns it into a path in the program folder,
 * loads the file and asks its exported function for a facade. A library that is absent or fails is
 * logged and passed over, so the document still opens without it. The document receives this
 * object as its plug-in manager and reads the collected facades from there.
 */
#include "ContravaUIFacade.h"

#include "ContravaMDIChild.h"
#include "IVNLUIPluginFacade.h"
#include "VNLPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPlugins, "contrava.plugins")
} // namespace

ContravaUIFacade::ContravaUIFacade(IVNLMainForm* mainForm) : KVXUtilityUiFacade(mainForm) {}

ContravaUIFacade::~ContravaUIFacade()
{
    releasePlugins();
}

bool ContravaUIFacade::init()
{
    return false;
}

int ContravaUIFacade::getVersion()
{
    return 0;
}

IVNLMDIChild* ContravaUIFacade::openFile(const QString&, bool, const QString&, const QString&)
{
    // Comes before the document is made, so that getUIPluginFacades() is already filled when
    // initialize runs.
    loadUIPlugins();
    auto* child = new ContravaMDIChild(mainForm(), this);
    child->initialize(nullptr, this);
    return child;
}

QString ContravaUIFacade::getRegionName()
{
    return QString();
}

IVNLUIPluginFacadeManager* ContravaUIFacade::getUiPluginFacadeMgr()
{
    return this;
}

QString ContravaUIFacade::plugInLibraryName()
{
    return QStringLiteral("PixelDeck.dll");
}

QList<IVNLUIPluginFacade*>* ContravaUIFacade::getUIPluginFacades()
{
    // This is the live list, not a copy: releasePlugins empties it for everyone who holds the
    // pointer.
    return &m_facades;
}

QStringList ContravaUIFacade::pluginLibraryNames()
{
    return {QStringLiteral("ViewDeck.dll"), QStringLiteral("MatchDeck.dll")};
}

QString ContravaUIFacade::pluginFilePath(const QString& libraryName)
{
    // Only the last suffix is dropped, and the parts are joined without a separator, so exePath()
    // has to end in one.
    const QString base = QFileInfo(libraryName).completeBaseName();
    return QDir::fromNativeSeparators(exePath() + QStringLiteral("lib") + base + QStringLiteral(".so"));
}

void ContravaUIFacade::loadUIPlugins()
{
    for (const QString& name : pluginLibraryNames())
        loadUIPlugin(name);
}

void ContravaUIFacade::loadUIPlugin(const QString& libraryName)
{
    const QString path = pluginFilePath(libraryName);
    QLibrary* library = libraryFor(path);
    if (library && library->isLoaded())
        return; // its facade is listed already
    if (!fileExists(path)) {
        qCInfo(lcPlugins).noquote() << "UI plug-in" << libraryName << "not installed:" << path;
        return;
    }
    // A QLibrary left from an earlier failed load is used again, so each new document retries the
    // file while m_libraries keeps one entry per path.
    if (!library) {
        library = new QLibrary(path);
        m_libraries.append(library);
    }
    m_lastLibrary = library;
    if (!library->load()) {
        qCWarning(lcPlugins).noquote() << "UI plug-in" << path << "skipped:" << library->errorString();
        return;
    }
    auto getFacade = reinterpret_cast<GetUIPluginFacadeFunc>(library->resolve(VNL_UI_PLUGIN_FACADE_SYMBOL));
    if (!getFacade) {
        qCWarning(lcPlugins).noquote()
            << "UI plug-in" << path << "skipped: it exports no" << VNL_UI_PLUGIN_FACADE_SYMBOL;
        library->unload();
        return;
    }
    IVNLUIPluginFacade* facade = getFacade();
    if (!facade) {
        qCWarning(lcPlugins).noquote() << "UI plug-in" << path << "offers no facade";
        return;
    }
    if (!m_facades.contains(facade))
        m_facades.append(facade);
}

QLibrary* ContravaUIFacade::libraryFor(const QString& path) const
{
    for (QLibrary* library : m_libraries) {
        if (library->fileName() == path)
            return library;
    }
    return nullptr;
}

void ContravaUIFacade::releasePlugins()
{
    // The facades come from the libraries, so their pointers are dropped before any code is
    // unloaded. A second call finds empty lists and does nothing.
    m_facades.clear();
    m_lastLibrary = nullptr;
    while (!m_libraries.isEmpty()) {
        QLibrary* library = m_libraries.takeLast();
        // Deleting a QLibrary does not unload its file, hence the explicit call.
        if (library->isLoaded())
            library->unload();
        delete library;
    }
}
