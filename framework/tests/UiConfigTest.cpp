// The UI configuration: reading the archive, frames and custom actions, storing a download, and the
// server address it may give.
#include "FrameworkTestEnv.h"
#include "KVXAppInfo.h"
#include "KVXSeparatorAction.h"
#include "KVXUiConfig.h"
#include "KVXZipFile.h"
#include "LogCapture.h"
#include "VNLRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using FrameworkTestEnv::app;

// Stands for a plain action that a KVXAction element can name. The copy constructor is written by
// hand because a QObject cannot be copied: it starts a fresh base and carries nothing over.
class ConfiguredAction : public hxBaseAction
{
    Q_OBJECT
public:
    ConfiguredAction() = default;
    ConfiguredAction(const ConfiguredAction&) : hxBaseAction() {}
};

// A registered type that is no action: the configuration must never make one.
class NotAnAction : public QObject
{
    Q_OBJECT
public:
    NotAnAction() = default;
    // Registering a metatype by value needs a copy constructor, and QObject deletes its own, so
    // this one starts a fresh QObject.
    NotAnAction(const NotAnAction&) : QObject() {}
};

// The five KVXAction elements yield two actions: one name is unknown, one is absent and one
// belongs to a type that is no action. The second VIEW frame has all three flags reversed, so
// reading it in place of the first would show. The level "x1" and fnCode "12abc" are deliberately
// not numbers.
const char* kDocument = R"(<?xml version="1.0" encoding="UTF-8"?>
<UiConfig version="3.2" server="https://config.example" checkGDPR="true">
  <Frames>
    <KVXFrame name="VIEW" showGroupName="true" showActionName="false" showTooltips="true">
      <Group>
        <KVXAction name="ConfiguredAction" caption="Export" pageName="Home" groupName="Files" parentName="More"
                   hint="Export the drawing" icon="export.png" shortCut="Ctrl+E" IsSupportUntoRedo="true"
                   IsSupportCollection="true" level="3" fnCode="302001"/>
        <KVXAction name="Nope" caption="Unknown"/>
        <KVXAction caption="Nameless"/>
        <KVXAction name="NotAnAction"/>
        <KVXAction name="KVXSeparatorAction" icon="/abs/sep.png" level="x1" fnCode="12abc"/>
      </Group>
    </KVXFrame>
    <KVXFrame name="COMPARE" showGroupName="false"/>
    <KVXFrame name="VIEW" showGroupName="false" showActionName="true" showTooltips="false"/>
  </Frames>
</UiConfig>
)";

// KVXUiConfig is a singleton that reads its archive when created, so a test puts the archive in
// place first and then drops the instance. Both possible archives are removed before and after
// each test, since either would otherwise feed the next one.
class UiConfigTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        hxBaseAction::registerBuiltinActions();
        hxBaseAction::registerActionType<ConfiguredAction>("ConfiguredAction");
        // Registered under its own name, so a lookup by name alone would find it; the refusal has
        // to come from the check that the type is an action.
        qRegisterMetaType<NotAnAction>("NotAnAction");
    }
    void SetUp() override
    {
        QFile::remove(downloaded());
        QFile::remove(shipped());
        KVXUiConfig::delInstance();
    }
    void TearDown() override
    {
        QFile::remove(downloaded());
        QFile::remove(shipped());
        KVXUiConfig::delInstance();
    }
    // Where a stored download goes. When this archive and the shipped one both exist, this one is
    // used.
    static QString downloaded()
    {
        return KVXAppInfo::getInstance()->appInfoData(AppDataPath) + "UiConfig.xml";
    }
    static QString shipped() { return KVXAppInfo::getInstance()->appInfoData(ConfigsPath) + "UiConfig.xml"; }

    // Packs the texts as the entries of an archive at target.
    void pack(const QString& target, const QMap<QString, QByteArray>& entries)
    {
        // Maps the entry name inside the archive to the file on disk that holds its content.
        // compressFiles takes files, not bytes, so the texts are first written to m_dir.
        QMap<QString, QString> files;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const QString path = m_dir.path() + "/" + it.key();
            FrameworkTestEnv::writeFile(path, it.value());
            files.insert(it.key(), path);
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(KVXZipFile::compressFiles(target, files, QString()));
    }
    // Packs the text as the single entry UiConfig.xml and builds a new configuration from it. The
    // returned pointer belongs to the singleton and dies at the next load() or delInstance(), so a
    // test must not keep it across either.
    KVXUiConfig* load(const QByteArray& xml, const QString& target = shipped())
    {
        pack(target, {{"UiConfig.xml", xml}});
        KVXUiConfig::delInstance();
        return KVXUiConfig::getInstance();
    }
    // Checks four values that kDocument sets, so any part of it that was taken over would make
    // this false.
    static bool isEmpty(KVXUiConfig* c)
    {
        return c->version().isEmpty() && c->server().isEmpty() && !c->isCheckGDPR() &&
               c->defaultItemName().isEmpty();
    }
    QTemporaryDir m_dir;
};

TEST_F(UiConfigTest, RootAttributesAndDefaultItem)
{
    KVXUiConfig* c = load(kDocument);
    EXPECT_EQ(c->version(), "3.2");
    EXPECT_EQ(c->server(), "https://config.example");
    EXPECT_TRUE(c->isCheckGDPR());
    EXPECT_EQ(c->defaultItemName(), "VIEW");
}

// The comparison is case-sensitive, and a missing attribute counts as false.
TEST_F(UiConfigTest, CheckGDPRMustBeLowerCaseTrue)
{
    EXPECT_FALSE(load("<r checkGDPR=\"TRUE\"/>")->isCheckGDPR());
    EXPECT_FALSE(load("<r/>")->isCheckGDPR());
    EXPECT_TRUE(load("<r checkGDPR=\"true\"/>")->isCheckGDPR());
}

TEST_F(UiConfigTest, BrokenArchivesGiveAnEmptyDocument)
{
    // Both entries are well-formed on their own, so the empty result comes from how the archive is
    // made up and not from the XML.
    pack(shipped(), {{"a.xml", kDocument}, {"b.xml", kDocument}});
    KVXUiConfig::delInstance();
    EXPECT_TRUE(isEmpty(KVXUiConfig::getInstance()));
    // The version attribute stands before the error, yet it must not survive: a document that
    // fails to parse is dropped whole.
    EXPECT_TRUE(isEmpty(load("<r version=\"1\"><unclosed></r>")));
    FrameworkTestEnv::writeFile(shipped(), kDocument); // plain XML, not an archive
    KVXUiConfig::delInstance();
    EXPECT_TRUE(isEmpty(KVXUiConfig::getInstance()));
    QFile::remove(shipped());
    KVXUiConfig::delInstance();
    EXPECT_TRUE(isEmpty(KVXUiConfig::getInstance()));
    // No unpacking folder is left behind in the temporary folder.
    for (const QFileInfo& folder : QDir(QDir::tempPath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_FALSE(QFileInfo::exists(folder.filePath() + "/temp.zip")) << folder.filePath().toStdString();
}

TEST_F(UiConfigTest, DuplicateFramesUseTheFirst)
{
    KVXUiConfig* c = load(kDocument);
    VNLXMLNode frame;
    // Each flag starts as the opposite of what the first VIEW frame says, so the checks below
    // prove that findFrame wrote all three.
    bool group = false, names = true, tips = false;
    ASSERT_TRUE(c->findFrame("VIEW", frame, group, names, tips));
    EXPECT_TRUE(group);
    EXPECT_FALSE(names);
    EXPECT_TRUE(tips);
    EXPECT_EQ(frame.attribute("showActionName"), "false");
    VNLXMLNode untouched;
    bool flag = true;
    // Frame names are case-sensitive. A failed search must leave its outputs alone: the node stays
    // null, and the one variable passed for all three flags would show a false written through any
    // of them.
    EXPECT_FALSE(c->findFrame("view", untouched, flag, flag, flag));
    EXPECT_TRUE(untouched.isNull());
    EXPECT_TRUE(flag);
}

TEST_F(UiConfigTest, ActionsFromTheFrameSkippingWhatCannotBeMade)
{
    KVXUiConfig* c = load(kDocument);
    // Must exist before createActions runs, as the messages about skipped elements are checked
    // below.
    LogCapture log;
    VNLXMLNode frame;
    bool a, b, d;
    ASSERT_TRUE(c->findFrame("VIEW", frame, a, b, d));
    QList<hxBaseAction*> actions;
    ASSERT_TRUE(c->createActions(frame, actions));
    // Elements that cannot be made are skipped without failing the call: five elements give two
    // actions and a true result.
    ASSERT_EQ(actions.size(), 2);
    // One message per skipped element, in document order. The nameless one leaves nothing between
    // the colon and "is".
    EXPECT_EQ(log.text(), "The action:Nope is create faild.\nThe action: is create faild.\n"
                          "The action:NotAnAction is create faild.");

    hxBaseAction* exported = actions[0];
    EXPECT_EQ(exported->getName(), "ConfiguredAction");
    EXPECT_EQ(exported->getCaption(), "Export");
    EXPECT_EQ(exported->getPageName(), "Home");
    EXPECT_EQ(exported->getGroupName(), "Files");
    EXPECT_EQ(exported->getParentName(), "More");
    EXPECT_EQ(exported->getHint(), "Export the drawing");
    // A relative icon name gets the product image folder put in front; the absolute path of the
    // separator below is kept as it is.
    EXPECT_EQ(exported->getIconName(), c->productImagesPath() + "export.png");
    EXPECT_EQ(exported->getShortCut(), "Ctrl+E");
    EXPECT_TRUE(exported->getIsSupportUndoRedo());
    EXPECT_TRUE(exported->getIsSupportCollection());
    EXPECT_EQ(exported->getLevel(), 3);
    EXPECT_EQ(exported->getFnCode(), 302001);

    hxBaseAction* separator = actions[1];
    EXPECT_EQ(separator->actionType(), hxBaseAction::SeparatorAction);
    EXPECT_EQ(separator->getIconName(), "/abs/sep.png");
    // Text that is not wholly a number gives 0, so "12abc" is not read as 12.
    EXPECT_EQ(separator->getLevel(), 0);
    EXPECT_EQ(separator->getFnCode(), 0);
    // The caller owns the created actions. Both pointers taken from the list above are dangling
    // after this.
    qDeleteAll(actions);

    VNLXMLNode compare;
    ASSERT_TRUE(c->findFrame("COMPARE", compare, a, b, d));
    QList<hxBaseAction*> none;
    // A frame without any action elements is found, but creating its actions reports false.
    EXPECT_FALSE(c->createActions(compare, none));
}

TEST_F(UiConfigTest, SaveTextNeedsADeclarationAndWellFormedXml)
{
    KVXUiConfig* c = load("<?xml version=\"1.0\"?><r version=\"1\"/>", downloaded());
    // The bytes of the stored archive before the refused calls. Comparing them afterwards shows
    // that a refusal leaves the earlier download untouched.
    const QByteArray before = FrameworkTestEnv::readFile(downloaded());
    // Well-formed, but without the XML declaration; the next text has the declaration but never
    // closes its root. Either fault alone is enough for a refusal.
    EXPECT_FALSE(c->saveText("<r version=\"2\"/>"));
    EXPECT_FALSE(c->saveText("<?xml version=\"1.0\"?><r version=\"2\">"));
    EXPECT_EQ(FrameworkTestEnv::readFile(downloaded()), before);
    EXPECT_FALSE(c->storeFile(m_dir.path() + "/missing.xml"));
    EXPECT_EQ(FrameworkTestEnv::readFile(downloaded()), before);
}

TEST_F(UiConfigTest, StoredDocumentIsUsedFromTheNextLoad)
{
    KVXUiConfig* c = load("<r version=\"shipped\"/>");
    EXPECT_EQ(c->version(), "shipped");
    ASSERT_TRUE(c->saveText("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r version=\"downloaded\"/>"));
    // The running document stays the one loaded at start.
    EXPECT_EQ(c->version(), "shipped");
    QMap<QString, QString> entries;
    QTemporaryDir out;
    // The download is stored as an archive with the one entry UiConfig.xml, the same form that
    // load() packs.
    ASSERT_TRUE(KVXZipFile::extractFiles(downloaded(), out.path(), entries, QString()));
    EXPECT_EQ(entries.keys(), QStringList({"UiConfig.xml"}));
    // Dropping the instance stands for the next start. Both archives exist now, and the downloaded
    // one wins over the shipped one.
    KVXUiConfig::delInstance();
    EXPECT_EQ(KVXUiConfig::getInstance()->version(), "downloaded");
}

// The order is the address set on the application, then the server of the configuration, then the
// stored setting. The setting is present throughout, so each step shows what outranks it.
TEST_F(UiConfigTest, ServerAddressOrder)
{
    LogCapture log;
    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), "https://setting.example");
    QString url;
    load("<r server=\"https://config.example\"/>");
    app()->setServerUrl("https://command-line.example");
    ASSERT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, "https://command-line.example");
    // An empty address withdraws the override, and the configuration's server shows through again.
    app()->setServerUrl(QString());
    ASSERT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, "https://config.example");

    // Plain http to another machine is passed over with a log message, and the stored setting
    // answers instead. Plain http to the loopback address further down is accepted.
    load("<r server=\"http://config.example\"/>");
    ASSERT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, "https://setting.example");
    EXPECT_TRUE(log.contains("UiConfig: server http://config.example ignored: not an https address."))
        << log.text();

    load("<r server=\"http://127.0.0.1:8080\"/>");
    ASSERT_TRUE(app()->getServerRequestUrl(url));
    EXPECT_EQ(url, "http://127.0.0.1:8080");
    // The setting outlives this test, so it is blanked for whatever runs later.
    VNLRegistry::writeValue(QString(), KVXUtilityApp::serverUrlSetting(), QString());
}

TEST(UiConfigServer, TrustedAddresses)
{
    // https is accepted with any of these hosts, ports and paths; http only where the host is the
    // local machine, by name or by IPv4 or IPv6 loopback address.
    for (const char* good : {"https://a.example", "https://a.example:8443/api", "http://localhost:3000",
                             "http://127.0.0.1", "https://[::1]:99", "http://[::1]"})
        EXPECT_TRUE(KVXUiConfig::isTrustedServerUrl(good)) << good;
    for (const char* bad : {"", "http://a.example", "ftp://a.example", "https://", "file:///etc/passwd",
                            "http://127.0.0.1.evil.example", "javascript:alert(1)", "not a url"})
        EXPECT_FALSE(KVXUiConfig::isTrustedServerUrl(bad)) << bad;
}

} // namespace

#include "UiConfigTest.moc"
