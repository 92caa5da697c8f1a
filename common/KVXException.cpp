/*
 * Builds the what text once, in toWhatString, from the message and throw site held at that moment,
 * so initBaseInfo has to run before it.
 */
#include "KVXException.h"

#include <sstream>

namespace {

const char* orEmpty(const char* text)
{
    // Streaming a null character pointer is undefined behaviour, so null becomes empty text.
    return text ? text : "";
}

} // namespace

KVXException::KVXException(const char* message)
    : m_pMessage(message), m_pFile("unknow file"), m_pFunction("unknow func"), m_nLine(-1)
{
}

KVXException::~KVXException() = default;

void KVXException::initBaseInfo(const char* file, const char* function, int line)
{
    m_pFile = file;
    m_pFunction = function;
    m_nLine = line;
}

const char* KVXException::what() const noexcept
{
    return m_sWhat.c_str();
}

void KVXException::toWhatString()
{
    std::ostringstream out;
    out << "file : " << orEmpty(m_pFile) << "func : " << orEmpty(m_pFunction) << "line : " << m_nLine
        << "msg : " << orEmpty(m_pMessage);
    m_sWhat = out.str();
}
