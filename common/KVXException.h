#pragma once

#include "KVXCommonExport.h"

#include <exception>
#include <string>

// The common utilities' exception: a message with the file, function and line of the throw site.
// The three texts are not owned: throw sites pass string literals.
class KVXCOMMON_EXPORT KVXException : public std::exception
{
public:
    explicit KVXException(const char* message);
    KVXException(const KVXException& other) = default;
    KVXException& operator=(const KVXException& other) = default;
    ~KVXException() override;

    void initBaseInfo(const char* file, const char* function, int line);
    // The what text; empty until toWhatString has run.
    const char* what() const noexcept override;

protected:
    // "file : <file>func : <function>line : <line>msg : <message>"
    void toWhatString();

    std::string m_sWhat;
    const char* m_pMessage;
    const char* m_pFile;
    const char* m_pFunction;
    int m_nLine;
};
