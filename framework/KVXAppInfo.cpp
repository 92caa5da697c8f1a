/*
 * Computes the table of folders, files, names and identifiers that other code looks up by key. The
 * constructor and setProductType both fill it through initData, which starts from an empty table
 * and inserts in dependency order, because later entries are built from earlier ones. Folder texts
 * are joined to file names without adding a separator, so they must already end in one. The
 * configuration-file methods take their folders from the finished table, and the login and user
 * files are created on first request.
 */
#include "KVXAppInfo.h"

#include "KVXFileUtils.h"
#include "KVXUtilityApp.h"
#include "VNLPaths.h"
#include "VNLRegistry.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

// The header declares this instantiation extern, so code that includes it relies on the definition
// made here.
template class IKVXSingleton<KVXAppInfo>;

namespace {

QString forward(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Without an application object the code is empty, and ProductImagesPath and ConfigsPath then have
// no product level.
QString productCodeOfApp()
{
    KVXUtilityApp* app = KVXUtilityApp::current();
    return app ? app->productCode() : QString();
}

} // namespace

KVXAppInfo::KVXAppInfo()
{
    initData();
}

KVXAppInfo::~KVXAppInfo() = default;

QString KVXAppInfo::appInfoData(KVXAppInfoType key) const
{
    return m_facts.value(key);
}

void KVXAppInfo::setAppInfoData(KVXAppInfoType key, const QString& value)
{
    // The test goes by number alone, so computed facts above 20 can be replaced too. Setting
    // UserDataPath (24) is accepted and moves the files that seededConfigFile creates, while
    // UserProductPath (4), which starts with the same text, is silently left alone.
    if (int(key) > 20)
        m_facts.insert(key, value);
}

void KVXAppInfo::setProductType(ZUFProductType type)
{
    m_productType = type;
    initData();
}

// The name serves both as the AppName fact and as the last level of the user's and the common
// product folders, so changing it moves those folders.
QString KVXAppInfo::getProductFolder() const
{
    KVXUtilityApp* app = KVXUtilityApp::current();
    return app ? app->appName() : QCoreApplication::applicationName();
}

void KVXAppInfo::initData()
{
    const QString program = exePath();
    const QString executable = exeFullName();
    const QString data = checkDirectory(QStandardPaths::writableLocation(QStandardPaths::DataLocation));
    KVXUtilityApp* app = KVXUtilityApp::current();
    const QString code = productCodeOfApp();
    const QString folder = getProductFolder();

    m_facts.clear();
    m_facts.insert(AppPath, forward(slash(program)));
    m_facts.insert(AppDataPath, forward(slash(data)));
    m_facts.insert(ProductNumber, app ? app->productNumber() : QString());
    m_facts.insert(AppName, folder);
    m_facts.insert(FileVersion, GetFileVertion(executable));

    const QString harlo = QStringLiteral("Harlo");
    const QString user = forward(slash(slash(getUserDocumentsPath() + slash(harlo) + slash(folder))));
    const QString common = forward(slash(slash(getCommonDocumentsPath()) + slash(harlo) + slash(folder)));
    // The reference stays valid during the inserts below because QMap keeps each entry in its own
    // node. It must be taken after clear() and after AppPath is inserted, or it would dangle or
    // refer to an empty text.
    const QString& path = m_facts[AppPath];

    m_facts.insert(UserProductPath, checkDirectory(user));
    m_facts.insert(UserDataPath, checkDirectory(user));
    m_facts.insert(CommonProductPath, checkDirectory(common));
    m_facts.insert(ImagesPath, forward(slash(path + QStringLiteral("Images"))));
    // With program folder "C:/App/" and product code "X1", ImagesPath is "C:/App/Images/" and this
    // entry is "C:/App/Images/X1/".
    m_facts.insert(ProductImagesPath, forward(slash(m_facts.value(ImagesPath) + code)));
    m_facts.insert(UserInfoDbFile, path + QStringLiteral("UserInfo.db"));
    m_facts.insert(ClientPath, forward(slash(checkDirectory(common + QStringLiteral("Client")))));
    m_facts.insert(ExePath, path);
    m_facts.insert(AppQmbPath, forward(slash(path + QStringLiteral("QMB"))));
    m_facts.insert(UserQmbPath, forward(slash(m_facts.value(UserProductPath) + QStringLiteral("QMB"))));
    m_facts.insert(SafetyXmlFile, m_facts.value(UserDataPath) + QStringLiteral("ProjectDataSafetyEx.xml"));
    m_facts.insert(KnowledgeBaseUrl,
                   VNLRegistry::readString(QString(), knowledgeBaseUrlSetting(), defaultKnowledgeBaseUrl()));
    m_facts.insert(LibraryProjectName, QStringLiteral("LibraryProject"));
    m_facts.insert(LibraryProjectGuid, QStringLiteral("{fb614a65-ea1d-4fa3-800d-22569335a873}"));
    m_facts.insert(ProjectGuid, QStringLiteral("{fceee122-43f6-4c37-851c-db075bc5e94f}"));
    m_facts.insert(ConfigsPath, slash(m_facts.value(AppPath) + slash(QStringLiteral("Configs")) + code));

    // Comes last because it reads SafetyXmlFile from the table filled above.
    checkSafetyXmlFileExists();
}

// Creates a document that holds just the XML declaration, without a root element. An existing file
// is left as it is.
void KVXAppInfo::checkSafetyXmlFileExists()
{
    const QString file = m_facts.value(SafetyXmlFile);
    if (file.isEmpty() || fileExists(file))
        return;
    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"utf-8\"")));
    // QSaveFile writes to a temporary file and puts it in place at commit, so an interrupted write
    // leaves no partial document under the real name.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return; // left missing: nothing reads it back
    QTextStream stream(&out);
    // The encoding is taken from the declaration added above, here utf-8, and not from the
    // stream's own codec.
    doc.save(stream, 2, QDomNode::EncodingFromDocument);
    // The text stream has its own buffer; it must be emptied into the file before commit, or the
    // end of the document could be lost.
    stream.flush();
    out.commit();
}

// An existing target is never overwritten here, so later changes to the shipped "Config.ini" do
// not reach it. If the seed cannot be opened, no file is created, yet the path is still returned,
// so callers must cope with a file that is not there.
QString KVXAppInfo::seededConfigFile(const QString& fileName)
{
    const QString folder = m_facts.value(UserDataPath);
    if (folder.isEmpty())
        return QString();
    const QString target = slash(folder) + fileName;
    if (!fileExists(target)) {
        // The file will hold the login token: it is created readable by its owner only, never widened.
        QFile seed(m_facts.value(AppPath) + QStringLiteral("Config.ini"));
        if (seed.open(QIODevice::ReadOnly))
            createOwnerOnlyFile(target, seed.readAll());
    }
    return target;
}

QString KVXAppInfo::loginConfigFile()
{
    return seededConfigFile(QStringLiteral("LoginConfig.ini"));
}

QString KVXAppInfo::userConfigFile()
{
    return seededConfigFile(QStringLiteral("UserConfig.ini"));
}

// Only the copy in the data folder is tested for existence. The shipped path is returned
// unchecked, and KVXUiConfig::load does the test for it.
QString KVXAppInfo::uiConfigFile()
{
    const QString candidate = m_facts.value(AppDataPath) + QStringLiteral("UiConfig.xml");
    if (fileExists(candidate))
        return candidate;
    return m_facts.value(ConfigsPath) + QStringLiteral("UiConfig.xml");
}
