#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The framework's exception: a message and an integer code, thrown by value across the family's libraries.
// Default visibility, so every library that throws or catches it sees one type.
class __attribute__((visibility("default"))) VNLException : public std::exception
{
public:
    explicit VNLException(const QString& message = QString(), int code = -1)
        : m_message(message), m_code(code), m_what(message.toUtf8())
    {
    }

    const QString& message() const noexcept { return m_message; }
    int code() const noexcept { return m_code; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    int m_code;
    QByteArray m_what;
};
