#pragma once

#include "KVXLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

// The family log of one test, read back as its texts without time stamps and levels.
class LogCapture
{
public:
    // What initLog writes itself is not part of the capture.
    LogCapture()
    {
        KVXLog::initLog(m_dir.path() + "/log.txt", "TEST", 0);
        m_skip = allLines().size();
    }
    ~LogCapture() { KVXLog::closeLog(); }

    QStringList lines() const { return allLines().mid(m_skip); }
    // The texts as one block, for readable failure messages.
    std::string text() const { return lines().join('\n').toStdString(); }
    bool contains(const QString& text) const { return lines().contains(text); }

private:
    QStringList allLines() const
    {
        QFile f(m_dir.path() + "/log.txt");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression prefix(QStringLiteral("^.*?\\[(INFO|ERROR)\\] "));
        QStringList texts;
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
            texts << QString(line).remove(prefix);
        return texts;
    }
    QTemporaryDir m_dir;
    int m_skip = 0;
};
