/*
 * Keeps the current user's data in memory and mirrors name, token, id and login time in the
 * settings store. Empty fields are read from the store on demand. The name comes first because it
 * forms the keys of the other values, and changing it empties them. Methods call one another while
 * holding the lock, which is why the mutex must be recursive.
 */
#include "hxUser.h"

#include "VNLRegistry.h"
#include "hxUserSettingManager.h"

#include <QDateTime>
#include <QMutexLocker>

namespace {

hxUserSettingManager* store()
{
    return hxUserSettingManager::getInstance();
}

const QString kCurrentUser = QStringLiteral("CurrentUser");
// Appended to the user name: user "u1" has the token under "u1/Token". QSettings takes the slash
// as a group separator, so each account becomes a group.
const QString kToken = QStringLiteral("/Token");
const QString kUserId = QStringLiteral("/UserId");
const QString kLoginTime = QStringLiteral("/LoginTime");

} // namespace

hxUser::hxUser() : m_bAgreeGDPR(false), m_bFirstLoginToday(false) {}

hxUser::~hxUser() = default;

QString hxUser::defaultAccountName()
{
    return VNLRegistry::readString(QString(), defaultAccountSetting(),
                                   QStringLiteral("guest@contrava.invalid"));
}

QString hxUser::userName() const
{
    QMutexLocker lock(&m_mutex);
    if (m_sName.isEmpty())
        m_sName = store()->stringValue(kCurrentUser, defaultAccountName());
    return m_sName;
}

void hxUser::setUserName(const QString& name, bool save)
{
    QMutexLocker lock(&m_mutex);
    if (name == m_sName)
        return;
    // Must come before the assignment, because clear() empties the name too.
    clear();
    m_sName = name;
    // With save false the default account is written, so the next start does not come up with this
    // name.
    store()->setValue(kCurrentUser, save ? name : defaultAccountName());
}

QString hxUser::password() const
{
    QMutexLocker lock(&m_mutex);
    return m_sPassword;
}

void hxUser::setPassword(const QString& password)
{
    QMutexLocker lock(&m_mutex);
    m_sPassword = password;
}

QString hxUser::cachedSetting(QString& cache, const QString& suffix) const
{
    QMutexLocker lock(&m_mutex);
    // Emptiness means "not read yet", so a user without a stored value causes a look-up on each
    // call.
    if (cache.isEmpty())
        cache = store()->stringValue(userName() + suffix);
    return cache;
}

QString hxUser::token() const
{
    return cachedSetting(m_sToken, kToken);
}

QString hxUser::userId() const
{
    return cachedSetting(m_sUserId, kUserId);
}

QString hxUser::lastLoginTime() const
{
    return store()->stringValue(userName() + kLoginTime);
}

bool hxUser::agreeGDPR() const
{
    QMutexLocker lock(&m_mutex);
    return m_bAgreeGDPR;
}

bool hxUser::isFirstLoginToday() const
{
    QMutexLocker lock(&m_mutex);
    return m_bFirstLoginToday;
}

QString hxUser::findToken(const QString& name)
{
    return store()->stringValue(name + kToken);
}

void hxUser::setUserData(const QJsonObject& data)
{
    QMutexLocker lock(&m_mutex);
    // The values are stored under the current name, so setUserName() has to be called before the
    // login reply is recorded.
    const QString name = userName();
    // Each key is optional: an absent one leaves the field and its stored value as they were.
    if (data.contains(QStringLiteral("id"))) {
        m_sUserId = data.value(QStringLiteral("id")).toString();
        store()->setValue(name + kUserId, m_sUserId);
    }
    if (data.contains(QStringLiteral("idToken"))) {
        m_sToken = data.value(QStringLiteral("idToken")).toString();
        store()->setValue(name + kToken, m_sToken);
    }
    if (data.contains(QStringLiteral("agreeGDPR")))
        m_bAgreeGDPR = data.value(QStringLiteral("agreeGDPR")).toBool(false);
    // An unreadable or missing time is an invalid date, earlier than today: a first login of the day.
    const QDate last = QDateTime::fromString(lastLoginTime(), Qt::TextDate).date();
    // Calendar days count, not hours: after a login at 23:50, one at 00:10 is the first of its
    // day.
    m_bFirstLoginToday = !last.isValid() || last < QDate::currentDate();
    // Stamped last, since the comparison above needs the time of the previous login.
    store()->setValue(name + kLoginTime, QDateTime::currentDateTime().toString(Qt::TextDate));
}

void hxUser::clear()
{
    QMutexLocker lock(&m_mutex);
    // An empty name makes the next userName() read the store again.
    m_sName.clear();
    m_sPassword.clear();
    m_sToken.clear();
    m_sUserId.clear();
    m_bAgreeGDPR = false;
}
