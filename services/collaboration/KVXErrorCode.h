#pragma once

#include "KVXCollaborationExport.h"

#include <QString>

// Result codes of the collaboration managers; 1 is success.
enum KVXErrorCode : int
{
    KVX_ERROR_FAILED = 0,
    KVX_ERROR_SUCCESS = 1,
    KVX_ERROR_NO_CONNECTION = 2,
    KVX_ERROR_SERVICE_STARTING = 5,
    KVX_ERROR_ALREADY_LOGGED_IN = 204,
    KVX_ERROR_NOT_REGISTERED = 205,
    KVX_ERROR_WRONG_PASSWORD = 206,
    KVX_ERROR_NOT_ACTIVATED = 207,
    KVX_ERROR_SERVER_STOPPED = 215,
    KVX_ERROR_CLIENT_TOO_OLD = 216,
    KVX_ERROR_SERVER_TOO_OLD = 217,
    KVX_ERROR_PROJECT_DISK_LOW = 220,
    KVX_ERROR_NO_DISK_SPACE = 221,
    KVX_ERROR_BACKUP_DISK_LOW = 222,
    KVX_ERROR_BACKUP_DISK_FULL = 223,
    KVX_ERROR_EMPTY_ACCOUNT = 224,
    KVX_ERROR_EMPTY_PASSWORD = 225,
    KVX_ERROR_CLIENT_OUTDATED = 232,
    KVX_ERROR_TOO_MANY_TRIES = 234,
    KVX_ERROR_TRIES_LEFT = 235,
    KVX_ERROR_WRONG_ACCOUNT_OR_PASSWORD = 236,
    KVX_ERROR_NO_SUCH_ACCOUNT = 237,
    KVX_ERROR_NOT_IN_CLOUD = 239,
    // The service answered and refused the login for a reason this program has no text of its own for.
    KVX_ERROR_LOGIN_REFUSED = 240,
    // The server answered the login with an HTTP error status: it was reached, and failed the request.
    KVX_ERROR_SERVER_ERROR = 241,
    // The login reached the server and it sent no answer within the network service's time-out.
    KVX_ERROR_SERVER_TIMEOUT = 242,
};

// The message the login UI shows for a code, translated under the context "KVXLonginErrorMsg"; the text of
// KVX_ERROR_SERVER_ERROR names httpStatus.
KVXCOLLABORATION_EXPORT QString ErrorCodeToString(KVXErrorCode code, int httpStatus = 0);
