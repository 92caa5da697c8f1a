/*
 * Logs in either directly with a given account or through the login window. The direct way reports
 * its success to the engine itself, while the window's way goes by the dialog's result and may
 * then ask for consent to the privacy policy.
 */
#include "KVXLoginManager.h"

#include "KVXCollaborator.h"
#include "KVXLaunchFrame.h"
#include "KVXLicense.h"
#include "KVXLog.h"
#include "KVXUtilityApp.h"
#include "hxBizEngine.h"
#include "hxPrivatePolicyFrame.h"
#include "hxUser.h"

#include <QApplication>
#include <QMainWindow>

// Matches the extern template declaration in the header, so the singleton's code is generated here
// and not in each file that includes it.
template class IKVXSingleton<KVXLoginManager>;

namespace {

// May return null in a release build, where the assertion is gone, so the callers check the
// result.
hxBizEngine* engine()
{
    KVXUtilityApp* app = KVXUtilityApp::current();
    hxBizEngine* result = app ? app->getBizEngine() : nullptr;
    Q_ASSERT_X(result, __FILE__, "the application's engine must exist");
    return result;
}

// The program's main window, the parent of the login window; none before it exists.
QWidget* mainForm()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget))
            return widget;
    return nullptr;
}

} // namespace

// An empty user name or password fails before the back end is asked.
bool KVXLoginManager::login(const QString& user, const QString& password, KVXCWLogin::LoginType type)
{
    if (user.isEmpty() || password.isEmpty())
        return false;
    KVXCWLogin* manager = KVXCollaborator::getInstance()->loginManager();
    if (!manager || manager->login(user, password, type) != KVX_ERROR_SUCCESS)
        return false;
    // The second argument is where the login page passes its "Keep me logged in" box, so a direct
    // login counts as ticked.
    if (hxBizEngine* e = engine())
        e->slotLoginFinished(false, true);
    return true;
}

bool KVXLoginManager::loginPrompt(KVXLaunchPageIndex page)
{
    hxBizEngine* e = engine();
    KVXUtilityApp* app = KVXUtilityApp::current();
    QWidget* parent = mainForm();
    // A declined privacy notice opens a fresh window at the login page; one window at a time.
    for (;;) {
        {
            // The inner block destroys the window before the privacy notice opens.
            KVXLaunchFrame dialog(parent);
            dialog.showPage(page);
            if (dialog.exec() != QDialog::Accepted)
                return false;
        }
        hxUser* user = app ? app->getUser() : nullptr;
        // Without an engine or a user there is nothing to ask about, and the login counts as
        // complete.
        if (!e || !e->isNeedCheckGDPR() || !user || user->agreeGDPR())
            return true;
        {
            hxPrivatePolicyFrame notice(parent);
            if (notice.exec() == QDialog::Accepted) {
                const KVXLicense::StatusCode status =
                    KVXLicense::getInstance()->updatePrivacyStatus(user->userName());
                // A failure to store the consent is only logged; the user did agree, so the login
                // stands.
                if (status != KVXLicense::Success)
                    KVXLog::logError(
                        QStringLiteral("The privacy consent was not stored (status %1); it will be "
                                       "asked for again at the next login.")
                            .arg(int(status)));
                return true;
            }
        }
        page = KVXLaunchLoginPage;
    }
}
