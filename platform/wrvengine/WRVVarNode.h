#pragma once

#include "WRVEngineExport.h"

#include <QString>

namespace contrava::expr {

// One named value of a parsed expression, as the callbacks see it. The parser owns its nodes.
class WRVENGINE_EXPORT WRVVarNode
{
public:
    enum Kind
    {
        Variable = 1
    };

    WRVVarNode(int varCode, const QString& name) : m_varCode(varCode), m_name(name) {}
    WRVVarNode(const WRVVarNode&) = delete;
    WRVVarNode& operator=(const WRVVarNode&) = delete;

    int nodeType() const { return Variable; }
    // Position of the variable among the expression's variables, in order of first appearance.
    int varCode() const { return m_varCode; }
    const QString& name() const { return m_name; }

    quint8 dataType() const { return m_dataType; }
    void setDataType(quint8 type) { m_dataType = type; }

    void setAsFloat(const double& value)
    {
        m_value = value;
        m_hasValue = true;
    }
    double asFloat() const { return m_value; }
    bool hasValue() const { return m_hasValue; }
    void clearValue()
    {
        m_value = 0.0;
        m_hasValue = false;
    }
    // Where the evaluator reads the value; stable for the node's life.
    double* valueSlot() { return &m_value; }

private:
    int m_varCode;
    QString m_name;
    quint8 m_dataType = 0;
    double m_value = 0.0;
    bool m_hasValue = false;
};

} // namespace contrava::expr
