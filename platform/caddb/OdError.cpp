/*
 * Turns a result code and an optional detail into the message of an exception. The text is
 * composed once in the constructor, so what() can return a pointer into it without allocating.
 */
#include "OdError.h"

#include <utility>

namespace caddb {

namespace {

const char* meaning(OdResult code)
{
    switch (code) {
    case eOk:
        return "no error";
    case eNotThatKindOfClass:
        return "object of another class";
    case eInvalidInput:
        return "invalid input";
    case eCantOpenFile:
        return "cannot open the file";
    case eNullObjectId:
        return "null object id";
    case eKeyNotFound:
        return "no such name";
    case eInvalidExtents:
        return "no extents";
    case eNotApplicable:
        return "not applicable";
    case eWasErased:
        return "object was erased";
    case eUserBreak:
        return "cancelled";
    }
    // Codes without a case above end here.
    return "unknown error";
}

} // namespace

OdError::OdError(OdResult code, std::string detail)
    : m_code(code), m_detail(std::move(detail)), m_text(meaning(code))
{
    // Reads the member because the parameter was moved from; eKeyNotFound with detail "A" gives
    // "no such name: A".
    if (!m_detail.empty())
        m_text += ": " + m_detail;
}

// A null name becomes "?", since std::string cannot be built from null.
OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const char* from, const char* to)
    : OdError(eNotThatKindOfClass, std::string(from ? from : "?") + " is not " + (to ? to : "?"))
{
}

} // namespace caddb
