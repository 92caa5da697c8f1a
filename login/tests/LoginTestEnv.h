#pragma once

#include "KVXCollaborator.h"
#include "LoginScript.h"
#include "hxBizEngine.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class KVXSearchServerForm;
class KVXUtilityApp;

// The engine of the login tests: records what the login windows tell it.
class RecordingEngine : public hxBizEngine
{
public:
    void slotLoginFinished(bool flag, bool autoLogin) override
    {
        loginFinished << qMakePair(flag, autoLogin);
    }
    void slotRegistFinished(const QString& email, const QString&) override { registered << email; }
    QList<QPair<bool, bool>> loginFinished;
    QStringList registered;
};

namespace LoginTestEnv {
QString home();
QString programDir();
QString loginIni();
RecordingEngine* engine();
KVXUtilityApp* app();
// Loads the scripted back end as the given kind (a fresh collaborator) and returns its script, reset.
LoginScript* useKind(KVXCollaborator::CollaborationServer kind);
void setServerUrl(const QString& url);
// Empties the login INI.
void clearIni();
// A search dialog on the local back end, shown until its first search has ended.
std::unique_ptr<KVXSearchServerForm> searchedForm();
} // namespace LoginTestEnv
