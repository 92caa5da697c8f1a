/*
 * Sends a usage event and then opens the login prompt; each enable query also looks for a login
 * picture on disk, so the icon can change while the program runs.
 */
#include "actions/HDActionForAccount.h"

#include "KVXAppInfo.h"
#include "KVXCollector.h"
#include "KVXLoginManager.h"

#include <QAction>
#include <QFile>
#include <QIcon>

HDActionForAccount::HDActionForAccount(const QString& caption, const QString& iconFile,
                                       VNLActionContainer* container, QWidget* parent)
    : HDBaseAction(caption, iconFile, container, parent)
{
}

bool HDActionForAccount::doAction()
{
    KVXCollector::getInstance()->sendEvent(QStringLiteral("Login"), QStringLiteral("LoginEntry"), {}, -1);
    KVXLoginManager::getInstance()->loginPrompt(KVXLaunchLoginPage);
    return true;
}

bool HDActionForAccount::QueryEnable()
{
    // The installation's login picture; without one the command keeps the icon it was made with.
    const QString file =
        KVXAppInfo::getInstance()->appInfoData(ProductImagesPath) + QStringLiteral("icon_login.png");
    if (QFile::exists(file)) {
        const QIcon icon(file);
        // The name changes with the icon: a refresh that rebuilds icons from their names would
        // otherwise bring back the old picture.
        setIconName(file);
        setIcon(icon);
        if (QAction* action = qAction())
            action->setIcon(icon);
    }
    return true;
}
