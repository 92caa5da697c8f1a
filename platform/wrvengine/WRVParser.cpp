/*
 * Runs expressions on muparser in two phases. setExpression clears the old state, parses through a
 * trial computation and creates a node per variable; evaluate then fills the nodes' value slots
 * through the callback and computes again. muparser holds raw pointers to these slots, so the
 * nodes must outlive its use of them. WRVParser itself only forwards to Impl.
 */
#include "WRVParser.h"
#include "WRVParserImpl.h"

#include <cmath>

namespace contrava::expr {

namespace {

// With brackets allowed in names, [b_1] is read as one variable.
const char kNameChars[] = "0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ[]";

// muparser works on 8-bit text and takes only printable ASCII; anything else is refused before it gets there.
bool isPlainAscii(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    }
    return true;
}

QString muError(const mu::Parser::exception_type& e)
{
    return QString::fromStdString(e.GetMsg());
}

} // namespace

WRVParser::Impl::Impl()
{
    m_parser.DefineNameChars(kNameChars);
    // muparser keeps this pointer, so the Impl must stay at its address.
    m_parser.SetVarFactory(&Impl::createVariable, this);
}

double* WRVParser::Impl::createVariable(const char* name, void* self)
{
    return static_cast<Impl*>(self)->addVariable(name);
}

double* WRVParser::Impl::addVariable(const char* name)
{
    // The code is the deque's size before insertion: the first variable gets 0, the second 1.
    m_nodes.emplace_back(static_cast<int>(m_nodes.size()), QString::fromLatin1(name));
    WRVVarNode& node = m_nodes.back();
    if (m_dataTypeEvent) {
        quint8 type = 0;
        m_dataTypeEvent->onQueryVarDataType(&node, type, m_parseTag);
        node.setDataType(type);
    }
    return node.valueSlot();
}

// Empties the result, so no number of an earlier run survives an error, and returns false for
// direct use in a return statement.
bool WRVParser::Impl::fail(const QString& why)
{
    error = why;
    result = WRVData();
    return false;
}

bool WRVParser::Impl::setExpression(const QString& expression, WRVQueryVarDataTypeEvent dataTypeEvent,
                                    void* tag)
{
    // Set to true only after the trial run, so a callback that throws leaves nothing to evaluate.
    m_parsed = false;
    result = WRVData();
    error.clear();
    // The variables go before the nodes, as muparser still points into the nodes' slots.
    m_parser.ClearVar();
    m_nodes.clear();
    if (!isPlainAscii(expression))
        return fail(QStringLiteral("the expression holds characters outside printable ASCII"));
    m_dataTypeEvent = dataTypeEvent;
    m_parseTag = tag;
    try {
        m_parser.SetExpr(expression.toStdString());
        // muparser parses on the first computation: run it now (variables at 0) so that the variables are
        // known and syntax errors show here.
        m_parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        m_dataTypeEvent = nullptr;
        return fail(muError(e));
    }
    m_dataTypeEvent = nullptr;
    m_parsed = true;
    return true;
}

bool WRVParser::Impl::evaluate(void* tag)
{
    // After a failed parse its message is repeated; without any earlier message there was no
    // expression.
    if (!m_parsed)
        return fail(error.isEmpty() ? QStringLiteral("no expression") : error);
    result = WRVData();
    for (WRVVarNode& node : m_nodes) {
        // Clearing first makes a value from the previous run count as missing unless the callback
        // sets it again.
        node.clearValue();
        if (valueEvent)
            valueEvent->onQueryVarValue(&node, tag);
        if (!node.hasValue())
            return fail(QStringLiteral("the variable %1 has no value").arg(node.name()));
    }
    double value = 0.0;
    try {
        value = m_parser.Eval();
    } catch (const mu::Parser::exception_type& e) {
        return fail(muError(e));
    }
    // Floating-point arithmetic can give infinity or NaN without an exception, as a division by
    // zero does.
    if (!std::isfinite(value))
        return fail(QStringLiteral("the result is not a finite number"));
    result = WRVData::fromFloat(value);
    error.clear();
    return true;
}

WRVParser::WRVParser(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
// Moving hands over the pointer only, so the Impl and the addresses muparser holds stay put; the
// moved-from parser has no Impl left.
WRVParser::WRVParser(WRVParser&& other) noexcept = default;
WRVParser& WRVParser::operator=(WRVParser&& other) noexcept = default;
WRVParser::~WRVParser() = default;

void WRVParser::setOnQueryVarValue(WRVQueryVarValueEvent event)
{
    d->valueEvent = event;
}

bool WRVParser::setExpression(const QString& expression, WRVQueryVarDataTypeEvent dataTypeEvent, void* tag)
{
    return d->setExpression(expression, dataTypeEvent, tag);
}

bool WRVParser::evaluate(void* tag)
{
    return d->evaluate(tag);
}

WRVData WRVParser::result() const
{
    return d->result;
}

QString WRVParser::errorText() const
{
    return d->error;
}

} // namespace contrava::expr
