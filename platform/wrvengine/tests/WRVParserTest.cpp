/*
 * Tests the expression engine through its public classes: computed numbers, rejected texts, the
 * order of the callbacks, exceptions passing through, missing values and engines shared by name.
 * Table plays both callback roles and records what it was asked, so the tests can tell the parse
 * phase from the evaluation phase. The helper run goes through both phases with a new parser and
 * returns the result.
 */
#include "WRVEngine.h"
#include "WRVVarNode.h"

#include <gtest/gtest.h>

#include <QMap>

#include <stdexcept>
#include <vector>

using namespace contrava::expr;

namespace {

// Answers type 11 for every variable and the values of a table; a name missing from the table throws.
class Table : public WRVQueryVarDataTypeImpl, public WRVQueryVarValueImpl
{
public:
    QMap<QString, double> values;
    // Holds the varCode() of each node asked about, in call order, not its data type.
    std::vector<int> typeCodes;
    QStringList asked;

    void onQueryVarDataType(WRVVarNode* node, quint8& dataType, void*) override
    {
        typeCodes.push_back(node->varCode());
        if (node->nodeType() == WRVVarNode::Variable)
            dataType = 11;
    }
    void onQueryVarValue(WRVVarNode* node, void* tag) override
    {
        asked << node->name();
        // The tests pass the Table itself as tag, which shows that the parser hands the pointer on
        // unchanged.
        EXPECT_EQ(tag, this);
        if (!values.contains(node->name()))
            throw std::runtime_error("no value");
        node->setAsFloat(values.value(node->name()));
    }
};

// Without a table both callbacks are null, which suits expressions without variables. After a
// failure the returned value is empty.
WRVData run(const QString& text, Table* table = nullptr)
{
    WRVParser parser = wrvEngine("")->createParser();
    parser.setOnQueryVarValue(table);
    if (!parser.setExpression(text, table, table))
        return parser.result();
    parser.evaluate(table);
    return parser.result();
}

} // namespace

TEST(WRVParserTest, NumbersEvaluateToFloat)
{
    const std::vector<std::pair<QString, double>> cases = {
        {"1+2*3", 7},   {"(1+2)*3", 9},           {"2^10", 1024},
        {"-4/8", -0.5}, {"sqrt(16)+min(3,1)", 5}, {" 1.5e2 ", 150}};
    for (const auto& [text, value] : cases) {
        const WRVData r = run(text);
        EXPECT_EQ(r.dataType(), WRVData::Float) << text.toStdString();
        EXPECT_DOUBLE_EQ(r.asFloat(), value) << text.toStdString();
    }
}

TEST(WRVParserTest, BadTextsGiveNoNumber)
{
    // The full-width parentheses and the control character are stopped by the ASCII check; the
    // others get as far as muparser.
    const QStringList texts = {"",         "1+",
                               "(1",       "1/0",
                               "sqrt(-1)", "2 3",
                               "1,,2",     QString::fromUtf8("（1）"),
                               "1\x01",    QString(30000, '1')};
    for (const QString& text : texts) {
        WRVParser parser = wrvEngine("x")->createParser();
        // The return value is ignored because some texts may fail only when evaluated; evaluate()
        // must return false in either case.
        parser.setExpression(text, nullptr);
        EXPECT_FALSE(parser.evaluate()) << text.left(20).toStdString();
        EXPECT_TRUE(parser.result().isEmpty());
        EXPECT_FALSE(parser.errorText().isEmpty());
    }
}

TEST(WRVParserTest, VariablesAskTypeThenValue)
{
    Table t;
    t.values = {{"a", 2}, {"[b_1]", 5}};
    WRVParser parser = wrvEngine("")->createParser();
    parser.setOnQueryVarValue(&t);
    ASSERT_TRUE(parser.setExpression("a*[b_1]+a", &t, &t));
    // "a" occurs twice in the text but is asked about once, so only the codes 0 and 1 appear.
    EXPECT_EQ(t.typeCodes, std::vector<int>({0, 1})); // once per name, in order
    // Parsing computes with the slots at 0 and must not ask for values.
    EXPECT_TRUE(t.asked.isEmpty());
    ASSERT_TRUE(parser.evaluate(&t));
    // 2*5+2 = 12; after "a" changes to 1 the same parse gives 1*5+1 = 6.
    EXPECT_DOUBLE_EQ(parser.result().asFloat(), 12);
    // The same parse, new values.
    t.values["a"] = 1;
    ASSERT_TRUE(parser.evaluate(&t));
    EXPECT_DOUBLE_EQ(parser.result().asFloat(), 6);
}

TEST(WRVParserTest, CallbackExceptionReachesCaller)
{
    Table t;
    WRVParser parser = wrvEngine("")->createParser();
    parser.setOnQueryVarValue(&t);
    // The table is empty, yet parsing succeeds, since a missing value matters only at evaluation.
    ASSERT_TRUE(parser.setExpression("[A]*2", &t, &t));
    EXPECT_THROW(parser.evaluate(&t), std::runtime_error);
}

TEST(WRVParserTest, VariableWithoutValueFails)
{
    WRVParser parser = wrvEngine("")->createParser();
    // No value callback is set, so x stays without a value and evaluate() must name it in the
    // error.
    ASSERT_TRUE(parser.setExpression("x+1", nullptr));
    EXPECT_FALSE(parser.evaluate());
    EXPECT_TRUE(parser.result().isEmpty());
    EXPECT_TRUE(parser.errorText().contains("x"));
}

TEST(WRVParserTest, EnginesByName)
{
    EXPECT_EQ(wrvEngine("a"), wrvEngine("a"));
    EXPECT_NE(wrvEngine("a"), wrvEngine("b"));
    EXPECT_EQ(wrvEngine("b")->name(), "b");
    // A parser moves without losing its expression.
    WRVParser first = wrvEngine("a")->createParser();
    ASSERT_TRUE(first.setExpression("2+2", nullptr));
    // The move comes between parsing and evaluating, so the parsed state has to travel along.
    WRVParser moved(std::move(first));
    ASSERT_TRUE(moved.evaluate());
    EXPECT_DOUBLE_EQ(moved.result().asFloat(), 4);
}
