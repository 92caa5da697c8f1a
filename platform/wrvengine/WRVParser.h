#pragma once

#include "WRVData.h"
#include "WRVEngineExport.h"
#include "WRVQueryVarDataTypeImpl.h"
#include "WRVQueryVarValueImpl.h"

#include <QString>

#include <memory>

namespace contrava::expr {

class WRVEngine;

// Parses and evaluates one arithmetic expression (numbers, + - * / ^, parentheses, the usual functions such
// as sin, sqrt, min, max, and the constants _pi and _e). Names are made of ASCII letters, digits, "_", "["
// and
// "]"; each name is a variable whose value the value callback supplies at evaluation. No exception of the
// underlying parser leaves this class: errors give false and an empty result. Exceptions thrown by the
// callbacks reach the caller unchanged.
class WRVENGINE_EXPORT WRVParser
{
public:
    WRVParser(WRVParser&& other) noexcept;
    WRVParser& operator=(WRVParser&& other) noexcept;
    ~WRVParser();

    void setOnQueryVarValue(WRVQueryVarValueEvent event);
    // Parses the text; asks dataTypeEvent (when given) for the type of every variable. False on a syntax
    // error; errorText() tells why.
    bool setExpression(const QString& expression, WRVQueryVarDataTypeEvent dataTypeEvent,
                       void* tag = nullptr);
    // Asks the value callback for every variable, then computes. False when no expression is parsed, a
    // variable got no value, the computation fails or the result is not a finite number.
    bool evaluate(void* tag = nullptr);
    // The last evaluation's value; empty after a failure.
    WRVData result() const;
    QString errorText() const;

private:
    friend class WRVEngine;
    class Impl;
    explicit WRVParser(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> d;
};

} // namespace contrava::expr
