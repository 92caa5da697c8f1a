#pragma once

#include "KVXLicenseExport.h"

#include <QString>

// The outcome of an account-service call made through Qt's network access: a status code (0 success) and
// the text to show. A new record has not been answered yet: status -1.
class KVXLICENSE_EXPORT ResponseEntity
{
public:
    ResponseEntity();
    ResponseEntity(const ResponseEntity& other);
    ResponseEntity& operator=(const ResponseEntity& other);
    virtual ~ResponseEntity();

    int getStatusCode() const;
    void setStatusCode(int code);
    QString getErrorMsg() const;
    void setErrorMsg(QString message);

private:
    int m_statusCode = -1;
    QString m_errorMsg;
};
