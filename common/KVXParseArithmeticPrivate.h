#pragma once

#include "WRVEngine.h"
#include "WRVQueryVarDataTypeImpl.h"
#include "WRVQueryVarValueImpl.h"

#include <QString>

// Evaluates one text with the expression engine; lives for one calc or check. A variable still in the text
// when it is computed makes the evaluation fail.
class KVXParseArithmeticPrivate : public contrava::expr::WRVQueryVarDataTypeImpl,
                                  public contrava::expr::WRVQueryVarValueImpl
{
public:
    KVXParseArithmeticPrivate();
    KVXParseArithmeticPrivate(const KVXParseArithmeticPrivate&) = delete;
    KVXParseArithmeticPrivate& operator=(const KVXParseArithmeticPrivate&) = delete;
    ~KVXParseArithmeticPrivate() override;

    // True with the number when the text evaluates to one; false with 0 otherwise. Never throws.
    bool evaluate(const QString& text, double& number);

    void onQueryVarDataType(contrava::expr::WRVVarNode* node, quint8& dataType, void* tag) override;
    void onQueryVarValue(contrava::expr::WRVVarNode* node, void* tag) override;

private:
    contrava::expr::WRVParser m_parser;
};
