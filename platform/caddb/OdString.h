#pragma once

#include <string>

namespace caddb {

// The database's string: UTF-16 on every platform we build for, carried as a wide standard string.
class OdString
{
public:
    OdString() = default;
    OdString(const wchar_t* s) : m_s(s ? s : L"") {}
    OdString(std::wstring s) : m_s(std::move(s)) {}

    const wchar_t* c_str() const { return m_s.c_str(); }
    const std::wstring& str() const { return m_s; }
    bool isEmpty() const { return m_s.empty(); }
    int getLength() const { return static_cast<int>(m_s.size()); }
    bool operator==(const OdString& o) const { return m_s == o.m_s; }
    bool operator!=(const OdString& o) const { return m_s != o.m_s; }

private:
    std::wstring m_s;
};

} // namespace caddb
