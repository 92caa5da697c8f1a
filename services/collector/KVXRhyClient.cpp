/*
 * Turns user actions into JSON records and passes them to a usage server held in g_server. start()
 * stores the application's data, gets a server from the factory or a drop server, and fills the
 * code table; LogAction() then finds the action's number, builds the record and sends it.
 * bindAction() connects menu actions and buttons so that using them calls LogAction(). All state
 * is static, and nothing is logged without a server, so start() has to come before binding and
 * logging.
 */
#include "KVXRhyClient.h"

#include "KVXRhyDropServer.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

QString KVXRhyClient::m_strAppName;
QString KVXRhyClient::m_strAppVer;
QString KVXRhyClient::m_strProductCode;
QString KVXRhyClient::m_strGID;
QString KVXRhyClient::m_strUserName;
QString KVXRhyClient::m_strInstallerId;
QMap<QString, int> KVXRhyClient::m_mapFNCodes;
// Null until start() and again after stop(), when bindAction() ignores its calls. The guarded
// pointers turn null by themselves when a bound object is deleted.
QVector<QPointer<QObject>>* KVXRhyClient::m_vecBindObject = nullptr;

namespace {

std::unique_ptr<IKVXRhyServer> g_server;

// A static inside a function is made on first use, so a factory can be set even while other files'
// globals are still being initialised.
KVXRhyServerFactory& serverFactory()
{
    static KVXRhyServerFactory factory;
    return factory;
}

struct CodeTable
{
    const char* category;
    std::initializer_list<std::pair<const char*, int>> codes;
};

// Look-up is exact and case-sensitive, so the spelling of an entry is part of its key: changing it
// makes the old text unknown. The category matters too, as "Close" is 100005 under "File" and
// 400003 under "Option".
const CodeTable kCodes[] = {
    {"Application", {{"Open", 9900001}, {"Close", 9900002}}},
    {"File",
     {{"Import", 100001},
      {"Export", 100002},
      {"NewOK", 100003},
      {"Open", 100004},
      {"Close", 100005},
      {"Associated Import", 100006}}},
    {"Convert",
     {{"Convert", 200001},
      {"Render Picture", 206001},
      {"Upload Picture", 206002},
      {"Identify", 206003},
      {"Download Files", 206004},
      {"Convert successful!", 209001},
      {"Open", 209002},
      {"Open folder", 209003},
      {"Close", 209004},
      {"Cancel", 209005}}},
    {"Tool",
     {{"Previous", 301001},
      {"Next", 301002},
      {"Enter page", 301003},
      {"Zoomin", 302001},
      {"Zoomout", 302002},
      {"Rotate", 302003},
      {"Drag-Select", 302004},
      {"Coincide", 302005},
      {"2-UP", 302006},
      {"Overlay", 302007},
      {"Capture", 303001},
      {"Compare", 303002},
      {"Apply", 303003}}},
    {"Option",
     {{"Option", 400001},
      {"OK", 400002},
      {"Close", 400003},
      {"Language", 401001},
      {"English", 401101},
      {"Chinese Traditional", 401102},
      {"Portugese", 401103},
      {"Indonesian", 401104},
      {"Vietnanese", 401105},
      {"Save As", 402001},
      {"Browser", 402101},
      {"Excel", 402201},
      {"Word", 402202},
      {"Layer", 403101},
      {"Difference", 403102},
      {"Parameters", 403103}}},
    {"About", {{"About", 500001}, {"Website", 501001}}},
    {"Feedback", {{"Feedback", 600001}}},
    {"Login",
     {{"LoginEntry", 700001},
      {"Close", 700002},
      {"Logout", 700003},
      {"AutoLogin", 700004},
      {"Login Successful!", 700005},
      {"User", 701001},
      {"Login Password", 701002},
      {"Forget Password", 701003},
      {"Login", 701004},
      {"Keep me loggin", 701005},
      {"RegisterEntry", 702001},
      {"Email", 702002},
      {"Register Password", 702003},
      {"Confirm password", 702004},
      {"Enter characters", 702005},
      {"Refresh", 702006},
      {"Register", 702007},
      {"Cancel", 702008},
      {"Register Successful!", 702009},
      {"Check Email", 703001},
      {"OK", 703002}}},
    {"Acount",
     {{"GoLottery", 704001},
      {"ShowLotteryRecords", 704002},
      {"MoreLotteryRecords", 704003},
      {"Invite", 704004}}},
    {"Lottery", {{"AutoPopDisable", 705001}, {"Draw", 705002}, {"Invite", 705003}}},
};

// Joins both names into one map key, so "File" and "Open" give "[File]-[Open]".
QString codeKey(const QString& category, const QString& action)
{
    return QStringLiteral("[%1]-[%2]").arg(category, action);
}

} // namespace

void KVXRhyClient::setServerFactory(KVXRhyServerFactory factory)
{
    // Takes effect the next time a server is made; one that already exists is kept.
    serverFactory() = std::move(factory);
}

void KVXRhyClient::start(const QString& appName, const QString& appVersion, const QString& productCode)
{
    // Frees the list of an earlier start that was not followed by stop(); deleting null is
    // harmless.
    delete m_vecBindObject;
    m_vecBindObject = new QVector<QPointer<QObject>>;
    m_strAppName = appName;
    m_strAppVer = appVersion;
    m_strProductCode = productCode;
    // Without a server the stored names and the empty list remain, but no codes are registered and
    // LogAction() returns at once.
    if (!InitRhyClient())
        return;
    g_server->start(appName, appVersion);
    g_server->activate();
    RegistFNCodes();
}

void KVXRhyClient::stop()
{
    // Connected actions and buttons stay connected; with the server gone, their handlers end at
    // the first test in LogAction().
    g_server.reset();
    UninitRhyClient();
    delete m_vecBindObject;
    m_vecBindObject = nullptr;
}

int KVXRhyClient::InitRhyClient()
{
    // A factory that returns null is asked once more; after two failures there is no server. The
    // drop server stands in only when no factory is set. An existing server skips the loop and
    // counts as success.
    for (int attempt = 0; attempt < 2 && !g_server; ++attempt) {
        if (serverFactory())
            g_server.reset(serverFactory()());
        else
            g_server = std::make_unique<KVXRhyDropServer>();
    }
    return g_server ? 1 : 0;
}

void KVXRhyClient::UninitRhyClient()
{
    // Nothing to end: the server is an object of this process.
}

void KVXRhyClient::RegistFNCodes()
{
    for (const CodeTable& table : kCodes)
        for (const auto& code : table.codes)
            RegistFNCode(QString::fromLatin1(table.category), QString::fromLatin1(code.first), code.second);
}

void KVXRhyClient::RegistFNCode(const QString& category, const QString& action, int code)
{
    // Inserting replaces an equal key, so registering the table again on a later start does not
    // make the map grow.
    m_mapFNCodes.insert(codeKey(category, action), code);
}

int KVXRhyClient::GetFNCode(const QString& category, const QString& action)
{
    // 0 means unknown; LogAction() relies on the table holding no code below 1.
    return m_mapFNCodes.value(codeKey(category, action), 0);
}

QString KVXRhyClient::record(const QString& category, const QString& action,
                             const QMap<QString, QString>& labels, int code, int duration)
{
    QJsonObject object{{QStringLiteral("pcode"), m_strProductCode},
                       {QStringLiteral("fncode"), code},
                       {QStringLiteral("fnname"), action},
                       {QStringLiteral("fngroup"), category},
                       {QStringLiteral("gid"), m_strGID},
                       {QStringLiteral("vername"), QStringLiteral("Harlo-") + m_strAppName},
                       {QStringLiteral("ver"), m_strAppVer},
                       {QStringLiteral("ver2"), QString()},
                       {QStringLiteral("username"), m_strUserName},
                       {QStringLiteral("instid"), m_strInstallerId},
                       {QStringLiteral("optime"), QDateTime::currentDateTimeUtc().toString(Qt::TextDate)},
                       {QStringLiteral("debug"), QStringLiteral("false")},
                       {QStringLiteral("usetype"), QStringLiteral("Normal")}};
    // Negative means not measured and leaves the field out; a duration of 0 is still written.
    if (duration >= 0)
        object.insert(QStringLiteral("duration"), duration);
    if (!labels.isEmpty()) {
        QJsonObject query;
        for (auto it = labels.cbegin(); it != labels.cend(); ++it)
            query.insert(it.key(), it.value());
        // The labels go in as JSON text inside a string, not as a nested object: a label from=menu
        // gives the string {"from":"menu"}, which the outer document then escapes.
        object.insert(QStringLiteral("query"),
                      QString::fromUtf8(QJsonDocument(query).toJson(QJsonDocument::Compact)));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void KVXRhyClient::LogAction(const QString& category, const QString& action,
                             const QMap<QString, QString>& labels, int code, int duration)
{
    if (!g_server)
        return;
    // A positive code from the caller is used unchecked; others are looked up. With -1, "File" and
    // "Open" become 100004, while an unlisted action gives 0 and is dropped below without a
    // record.
    if (code < 1)
        code = GetFNCode(category, action);
    if (code < 1)
        return;
    g_server->logAction(category, record(category, action, labels, code, duration));
    QString answer;
    bool hasAnswer = false;
    g_server->lastAnswer(&answer, &hasAnswer);
}

void KVXRhyClient::LogActCount(const QString& name, long count)
{
    if (g_server)
        g_server->logActCount(name, count);
}

void KVXRhyClient::bindAction(QObject* object, QString category, QString action)
{
    if (!m_vecBindObject || !object)
        return;
    // Entries of deleted objects have turned null and equal an empty pointer, so this clears them
    // and the list does not grow with each closed window.
    m_vecBindObject->removeAll(QPointer<QObject>());
    // A second connection would log each click twice. The first binding wins, so another category
    // or action given later for the same object is ignored.
    for (const QPointer<QObject>& bound : qAsConst(*m_vecBindObject))
        if (bound.data() == object)
            return;
    m_vecBindObject->append(object);
    if (auto* qaction = qobject_cast<QAction*>(object)) {
        // The action is also the connection's context, so the handler goes away with it and the
        // captured pointer stays valid. Empty names are filled in when it is triggered, not when
        // bound, so a text changed later is the one looked up.
        QObject::connect(qaction, &QAction::triggered, qaction, [qaction, category, action] {
            LogAction(category.isEmpty() ? qaction->text() : category,
                      action.isEmpty() ? qaction->toolTip() : action, {}, -1, -1);
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        // Works as for actions, with the button's text as category and its tool tip as action when
        // those are empty. An object of neither type stays in the list but is connected to
        // nothing.
        QObject::connect(button, &QAbstractButton::clicked, button, [button, category, action] {
            LogAction(category.isEmpty() ? button->text() : category,
                      action.isEmpty() ? button->toolTip() : action, {}, -1, -1);
        });
    }
}
