#pragma once

#include <QString>
#include <QStringList>

class KVXCWLogin;

namespace LocalTestEnv {
QString home();
QString programDir();
QString logFile();
// The family REST server the framework's workers talk to.
void setServerUrl(const QString& url);
// Writes (or with empty text removes) "Config.ini" in the program folder and drops the server record.
void writeConfig(const QByteArray& text);
// The login manager of the real back end, loaded by name by the collaboration front (kind 2); fresh per call.
KVXCWLogin* freshLoginManager();
// Every file under the test home whose bytes contain the text.
QStringList filesContaining(const QByteArray& text);
} // namespace LocalTestEnv
