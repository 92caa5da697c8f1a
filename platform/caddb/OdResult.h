#pragma once

namespace caddb {

// Result codes of the database's calls and of its errors.
enum OdResult
{
    eOk = 0,
    eNotThatKindOfClass,
    eInvalidInput,
    eCantOpenFile,
    eNullObjectId,
    eKeyNotFound,
    eInvalidExtents,
    eNotApplicable,
    eWasErased,
    eUserBreak
};

} // namespace caddb
