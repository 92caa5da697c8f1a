#pragma once

#include "WRVParser.h"
#include "WRVVarNode.h"

#include <muParser.h>

#include <deque>

namespace contrava::expr {

// The parser's state on muparser: variables are created through muparser's variable factory while a text is
// parsed, and read from their nodes' value slots when it is computed.
class WRVParser::Impl
{
public:
    Impl();

    bool setExpression(const QString& expression, WRVQueryVarDataTypeEvent dataTypeEvent, void* tag);
    bool evaluate(void* tag);

    WRVQueryVarValueEvent valueEvent = nullptr;
    WRVData result;
    QString error;

private:
    static double* createVariable(const char* name, void* self);
    double* addVariable(const char* name);
    bool fail(const QString& why);

    mu::Parser m_parser;
    std::deque<WRVVarNode> m_nodes; // a deque keeps the value slots in place
    WRVQueryVarDataTypeEvent m_dataTypeEvent = nullptr;
    void* m_parseTag = nullptr;
    bool m_parsed = false;
};

} // namespace contrava::expr
