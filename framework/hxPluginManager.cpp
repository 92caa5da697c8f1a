/*
 * Walks the engine's plug-in folder and starts the libraries found there. LoadPlugins() checks the
 * folder and each library before it hands the path to LoadPlugin(), which loads and initializes
 * one file. A plug-in that fails is logged and skipped, so it does not change the result of
 * LoadPlugins().
 */
#include "hxPluginManager.h"

#include "KVXLog.h"
#include "KVXUtilityApp.h"
#include "hxBaseAction.h"
#include "hxBizEngine.h"
#include "hxPluginInterface.h"
#include "hxServerRequest.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>

template class IKVXSingleton<hxPluginManager>;

namespace {

// A folder or library that another account can write could hand its code to this program.
bool writableByOthers(const QFileInfo& info)
{
    return info.permissions() & QFileDevice::WriteOther;
}

} // namespace

hxPluginManager::~hxPluginManager()
{
    UnLoad();
}

void hxPluginManager::UnLoad() {}

bool hxPluginManager::LoadPlugins()
{
    // Before anything else: configured separators and spacers can be made even without plug-ins.
    hxBaseAction::registerBuiltinActions();
    KVXUtilityApp* application = hxServerRequest::app();
    hxBizEngine* engine = application ? application->getBizEngine() : nullptr;
    // The folder comes from the engine, so the application must have created it before this call.
    if (!engine)
        return false;
    const QString folder = engine->getPluginDir();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return false;
    // A relative path would be resolved against the current directory, which depends on how the
    // program was started.
    if (folderInfo.isRelative()) {
        KVXLog::logError(
            QStringLiteral("The plugin folder: %1 is no absolute path; no plugin loaded.").arg(folder));
        return false;
    }
    if (writableByOthers(folderInfo)) {
        KVXLog::logError(
            QStringLiteral("The plugin folder: %1 is writable by others; no plugin loaded.").arg(folder));
        return false;
    }
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // isLibrary() goes by the file name's suffix alone, so other files beside the plug-ins are
        // passed over.
        if (!QLibrary::isLibrary(entry.fileName()))
            continue;
        if (writableByOthers(entry)) {
            KVXLog::logError(
                QStringLiteral("The plugin file: %1 is writable by others; skipped.").arg(entry.fileName()));
            continue;
        }
        if (!LoadPlugin(entry.absoluteFilePath()))
            KVXLog::logError(QStringLiteral("The plugin file: %1 load faild.").arg(entry.fileName()));
    }
    return true;
}

bool hxPluginManager::LoadPlugin(const QString& filePath)
{
    // The library outlives this local loader: QPluginLoader's destructor does not unload it.
    QPluginLoader loader(filePath);
    if (auto* plugin = qobject_cast<hxPluginInterface*>(loader.instance()))
        return plugin->initialize();
    // Reached when the file cannot be loaded and also when its root object lacks the interface. A
    // plug-in whose initialize() answers false has already returned above.
    KVXLog::logError(filePath);
    KVXLog::logError(QStringLiteral("LoadPlugin faild :") + loader.errorString());
    return false;
}
