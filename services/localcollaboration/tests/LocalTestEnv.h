#pragma once

#include "hxBizEngine.h"

#include <QList>
#include <QPair>
#include <QString>

class KVXCWLogin;

// The engine of these tests: records what the login page tells it.
class RecordingEngine : public hxBizEngine
{
public:
    void slotLoginFinished(bool flag, bool autoLogin) override
    {
        loginFinished << qMakePair(flag, autoLogin);
    }
    QList<QPair<bool, bool>> loginFinished;
};

namespace LocalTestEnv {
QString home();
QString programDir();
QString logFile();
RecordingEngine* engine();
// The family REST server the framework's workers talk to.
void setServerUrl(const QString& url);
// Writes (or with empty text removes) "Config.ini" in the program folder and drops the server record.
void writeConfig(const QByteArray& text);
// The login manager of the real back end, loaded by name by the collaboration front (kind 2); fresh per call.
KVXCWLogin* freshLoginManager();
// Every file under the test home whose bytes contain the text.
QStringList filesContaining(const QByteArray& text);
} // namespace LocalTestEnv
