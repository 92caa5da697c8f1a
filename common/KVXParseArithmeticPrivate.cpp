/*
 * Runs the engine's parser on one text and reduces the outcome to a number or a failure. The
 * object is also the parser's listener for variables: it supplies a type for them but throws when
 * a value is wanted, and evaluate turns that exception into false.
 */
#include "KVXParseArithmeticPrivate.h"

#include "KVXException.h"
#include "WRVVarNode.h"

using namespace contrava::expr;

namespace {

bool isNumberType(quint8 code)
{
    return code == 10 || code == 11 || code == 17 || code == 70;
}

} // namespace

KVXParseArithmeticPrivate::KVXParseArithmeticPrivate() : m_parser(wrvEngine(QString())->createParser())
{
    m_parser.setOnQueryVarValue(this);
}

KVXParseArithmeticPrivate::~KVXParseArithmeticPrivate() = default;

bool KVXParseArithmeticPrivate::evaluate(const QString& text, double& number)
{
    number = 0.0;
    try {
        m_parser.setExpression(text, this, nullptr);
        m_parser.evaluate(nullptr);
        const WRVData result = m_parser.result();
        // A text can be computed without an error and still give no number, so the result's type
        // is checked as well.
        if (result.isEmpty() || !isNumberType(result.dataType()))
            return false;
        number = result.asFloat();
        return true;
    } catch (...) {
        // A variable left in the text (see onQueryVarValue) or any failure of the engine: no number.
        number = 0.0;
        return false;
    }
}

void KVXParseArithmeticPrivate::onQueryVarDataType(WRVVarNode* node, quint8& dataType, void*)
{
    if (node->nodeType() == WRVVarNode::Variable)
        dataType = 11;
}

void KVXParseArithmeticPrivate::onQueryVarValue(WRVVarNode* node, void*)
{
    if (node->nodeType() != WRVVarNode::Variable)
        return;
    // Thrown through the engine and caught in evaluate.
    KVXException error("KVXParseArithmeticPrivate queryVarValue error");
    error.initBaseInfo("KVXParseArithmeticPrivate", "KVXParseArithmeticPrivate::queryVarValue", __LINE__);
    throw error;
}
