#pragma once

#include <QList>
#include <QPair>
#include <QString>

class KVXUtilityApp;

// Inside the library only. What the framework's REST workers share: the running application, the server's
// base address, query strings and the failure line.
namespace hxServerRequest {

// The running application object; null in a process without one.
KVXUtilityApp* app();
// The family server's base address; false when there is no application or no address.
bool baseAddress(QString& base);
// The address with the items appended as a query. Every value is percent-encoded, "+" and "@" included,
// so an e-mail or a version reaches the server as it was and cannot add parameters of its own.
QString withQuery(const QString& address, const QList<QPair<QString, QString>>& items);
// The error line of a request answered with anything but 200.
void logRequestFailed(const QString& workerName, int status);

} // namespace hxServerRequest
