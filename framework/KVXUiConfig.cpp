/*
 * Unpacks the product's UI configuration from its zip archive, answers questions about it from the
 * parsed XML, and builds the actions it describes. The constructor loads the document once; if a
 * step before parsing fails, m_document stays as constructed. A caller usually gets a frame from
 * findFrame and passes it to createActions. saveText and storeFile work in the other direction:
 * they write a new archive to the data folder and leave the document in memory unchanged.
 */
#include "KVXUiConfig.h"

#include "KVXAppInfo.h"
#include "KVXLog.h"
#include "KVXZipFile.h"
#include "VNLStrings.h"
#include "hxBaseAction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

// Matches the extern declaration in the header, so code that includes it uses this instantiation.
template class IKVXSingleton<KVXUiConfig>;

namespace {

const QString kFrameTag = QStringLiteral("KVXFrame");
const QString kActionTag = QStringLiteral("KVXAction");
const QString kEntryName = QStringLiteral("UiConfig.xml");

// Only the exact text "true" counts; "True", "1" and an absent attribute all give false.
bool isTrue(const VNLXMLNode& node, const QString& name)
{
    return node.attribute(name) == QLatin1String("true");
}

} // namespace

KVXUiConfig::KVXUiConfig()
{
    // Creating this object therefore also creates KVXAppInfo if it does not exist yet, since its
    // table supplies the folders.
    load(KVXAppInfo::getInstance()->uiConfigFile());
}

KVXUiConfig::~KVXUiConfig() = default;

// Unpacked in a temporary folder that goes away on every path; a broken archive gives an empty document.
void KVXUiConfig::load(const QString& archive)
{
    if (!QFile::exists(archive))
        return;
    QTemporaryDir folder;
    if (!folder.isValid())
        return;
    // Extraction works on a private copy, so the original archive is read only while it is being
    // copied.
    const QString copy = folder.filePath(QStringLiteral("temp.zip"));
    if (!QFile::copy(archive, copy))
        return;
    QMap<QString, QString> files;
    // The archive must yield exactly one file. Its name is not checked, and with two or more
    // entries nothing is loaded.
    if (!KVXZipFile::extractFiles(copy, folder.filePath(QStringLiteral("content")), files, QString()) ||
        files.size() != 1)
        return;
    m_document.loadFromFile(files.first());
}

QString KVXUiConfig::rootAttribute(const QString& name, const QString& defaultValue) const
{
    return m_document.documentElement().attribute(name, defaultValue);
}

QString KVXUiConfig::version() const
{
    return rootAttribute(QStringLiteral("version"));
}

QString KVXUiConfig::server() const
{
    return rootAttribute(QStringLiteral("server"));
}

bool KVXUiConfig::isCheckGDPR() const
{
    // A document without the attribute means no check, as does any value other than "true".
    return rootAttribute(QStringLiteral("checkGDPR"), QStringLiteral("false")) == QLatin1String("true");
}

QString KVXUiConfig::defaultItemName() const
{
    QList<VNLXMLNode> frames;
    elementsByTagName(m_document.documentElement(), kFrameTag, frames);
    return frames.isEmpty() ? QString() : frames.first().attribute(QStringLiteral("name"));
}

bool KVXUiConfig::findFrame(const QString& name, VNLXMLNode& frame, bool& showGroupName, bool& showActionName,
                            bool& showTooltips) const
{
    QList<VNLXMLNode> frames;
    elementsByTagName(m_document.documentElement(), kFrameTag, frames);
    for (const VNLXMLNode& candidate : qAsConst(frames)) {
        if (candidate.attribute(QStringLiteral("name")) != name)
            continue;
        // The outputs are written only after a match, which lets a caller set defaults beforehand
        // and keep them when the name is not found.
        frame = candidate;
        showGroupName = isTrue(candidate, QStringLiteral("showGroupName"));
        showActionName = isTrue(candidate, QStringLiteral("showActionName"));
        showTooltips = isTrue(candidate, QStringLiteral("showTooltips"));
        return true;
    }
    return false;
}

// Actions are appended to what the list already holds, and the result looks at the whole list: if
// it held one action and every element fails, the result is still true. Pass an empty list to
// learn whether this frame gave any. The actions are neither deleted nor given a parent here, so
// the caller has to see to their lifetime.
bool KVXUiConfig::createActions(const VNLXMLNode& frame, QList<hxBaseAction*>& actions) const
{
    QList<VNLXMLNode> elements;
    elementsByTagName(frame, kActionTag, elements);
    for (const VNLXMLNode& element : qAsConst(elements)) {
        if (hxBaseAction* action = createAction(element))
            actions.append(action);
        else
            KVXLog::logError(QStringLiteral("The action:%1 is create faild.")
                                 .arg(element.attribute(QStringLiteral("name"))));
    }
    return !actions.isEmpty();
}

hxBaseAction* KVXUiConfig::createAction(const VNLXMLNode& element) const
{
    const QString name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty())
        return nullptr;
    QString icon = element.attribute(QStringLiteral("icon"));
    // A relative name such as "save.png" is placed in the product's image folder, while an
    // absolute path is kept. The test for empty comes first because an element without an icon
    // would otherwise get the folder itself as its icon.
    if (!icon.isEmpty() && QDir::isRelativePath(icon))
        icon = productImagesPath() + icon;
    // Only registered action classes are made: any other registered type would not be an action.
    hxBaseAction* action = hxBaseAction::createByName(name);
    if (!action)
        return nullptr;
    action->setPageName(element.attribute(QStringLiteral("pageName")));
    action->setGroupName(element.attribute(QStringLiteral("groupName")));
    action->setParentName(element.attribute(QStringLiteral("parentName")));
    action->setCaption(element.attribute(QStringLiteral("caption")));
    action->setHint(element.attribute(QStringLiteral("hint")));
    action->setIconName(icon);
    action->setShortcut(element.attribute(QStringLiteral("shortCut")));
    action->setLevel(strToIntDef(element.attribute(QStringLiteral("level")), 0));
    action->setIsSupportUndoRedo(isTrue(element, QStringLiteral("IsSupportUntoRedo")));
    action->setIsSupportCollection(isTrue(element, QStringLiteral("IsSupportCollection")));
    action->setFnCode(strToIntDef(element.attribute(QStringLiteral("fnCode")), 0));
    return action;
}

QString KVXUiConfig::productImagesPath() const
{
    return KVXAppInfo::getInstance()->appInfoData(ProductImagesPath);
}

bool KVXUiConfig::saveText(const QString& xmlText)
{
    if (!xmlText.contains(QLatin1String("<?xml")))
        return false;
    // A broken download must not replace a working configuration.
    VNLXMLDocument check;
    // Parsing goes into a local document, so the configuration in use is not touched whatever the
    // text holds.
    if (!check.loadFromText(xmlText)) {
        KVXLog::logError(QStringLiteral("UiConfig: the downloaded document is not well-formed: %1")
                             .arg(check.errorString()));
        return false;
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    QSaveFile file(folder.filePath(kEntryName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = xmlText.toUtf8();
    // The count is compared in UTF-8 bytes, not characters, as one accented letter takes two. The
    // commit must come before storeFile, because the file appears under its final name only then.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // The temporary folder is removed when this method returns, so the archive has to be finished
    // within this call.
    return storeFile(file.fileName());
}

// Tests only that the file exists. Whether its content is a usable configuration must be settled
// before the call, as saveText does by parsing and the update worker does with
// isConfigurationDocument.
bool KVXUiConfig::storeFile(const QString& xmlFile)
{
    if (!QFile::exists(xmlFile))
        return false;
    // This is the path that KVXAppInfo::uiConfigFile tries first, which is how the stored archive
    // gets picked up at the next start. The archive and its single entry have the same name.
    const QString target = KVXAppInfo::getInstance()->appInfoData(AppDataPath) + kEntryName;
    // Written beside the target and renamed over it: a failure leaves the old archive in place.
    return KVXZipFile::compressFiles(target, {{kEntryName, xmlFile}}, QString());
}

// https is accepted for any host and http for loopback hosts; other schemes are refused even on
// localhost. Strict parsing makes malformed text invalid instead of repairing it, and an address
// without a host is refused before its scheme is looked at.
bool KVXUiConfig::isTrustedServerUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = parsed.host().toLower();
    // The anchors make the pattern cover the whole host; without the closing one, a longer name
    // that merely begins like a 127 address would match.
    static const QRegularExpression loopbackV4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    // QUrl::host returns an IPv6 address without its square brackets, hence the bare "::1".
    return host == QLatin1String("localhost") || host == QLatin1String("::1") ||
           loopbackV4.match(host).hasMatch();
}
