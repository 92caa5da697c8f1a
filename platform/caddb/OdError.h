#pragma once

#include "CadDbExport.h"
#include "OdResult.h"

#include <exception>
#include <string>

namespace caddb {

// What the database throws when a call cannot be carried out.
class CADDB_EXPORT OdError : public std::exception
{
public:
    explicit OdError(OdResult code, std::string detail = std::string());
    OdResult code() const { return m_code; }
    // A readable text: the code's meaning and, where known, what it concerned.
    const std::string& description() const { return m_text; }
    // What it concerned, without the code's meaning; may be empty.
    const std::string& detail() const { return m_detail; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    OdResult m_code;
    std::string m_detail;
    std::string m_text;
};

// A checked cast met an object of another class.
class CADDB_EXPORT OdError_NotThatKindOfClass : public OdError
{
public:
    OdError_NotThatKindOfClass(const char* from, const char* to);
};

} // namespace caddb
