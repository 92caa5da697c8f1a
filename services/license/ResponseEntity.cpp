/*
 * Stores a status code and its text for records such as UserRegist; the two setters are
 * independent, so code that changes one must update the other itself.
 */
#include "ResponseEntity.h"

ResponseEntity::ResponseEntity() = default;
ResponseEntity::ResponseEntity(const ResponseEntity& other) = default;
ResponseEntity& ResponseEntity::operator=(const ResponseEntity& other) = default;
ResponseEntity::~ResponseEntity() = default;

int ResponseEntity::getStatusCode() const
{
    return m_statusCode;
}

void ResponseEntity::setStatusCode(int code)
{
    m_statusCode = code;
}

QString ResponseEntity::getErrorMsg() const
{
    return m_errorMsg;
}

void ResponseEntity::setErrorMsg(QString message)
{
    m_errorMsg = std::move(message);
}
