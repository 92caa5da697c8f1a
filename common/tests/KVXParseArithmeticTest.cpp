/*
 * Checks how formulas given as text are evaluated, from name substitution to the final number.
 * calc takes a map of values and the prefix and suffix that enclose a name; beforeCalc exposes the
 * substituted text on its own, while check judges an expression without any values. A failed calc
 * is expected to leave zero in its result, so tests preset -1 to see that it was written. The last
 * tests cover collecting names by pattern and splitting names at underscores.
 */
#include "KVXParseArithmetic.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

const QMap<QString, double> kNoValues;

} // namespace

TEST(KVXParseArithmeticTest, SubstitutesBracketedNames)
{
    double result = -1;
    EXPECT_TRUE(KVXParseArithmetic::calc("[A]*2", result, {{"A", 3}}, "[", "]", false));
    EXPECT_DOUBLE_EQ(result, 6);

    QString expr = "[A]*2+[B]-[A]";
    KVXParseArithmetic().beforeCalc(expr, {{"A", 3}, {"B", -0.5}}, "[", "]");
    // Values go in with 15 decimals and in parentheses, so that a negative one after an operator
    // still parses, as in +(-0.5).
    EXPECT_EQ(expr, "(3.000000000000000)*2+(-0.500000000000000)-(3.000000000000000)");
    EXPECT_TRUE(KVXParseArithmetic::calc("[A]*2+[B]-[A]", result, {{"A", 3}, {"B", -0.5}}, "[", "]", false));
    // 3 * 2 + (-0.5) - 3 = 2.5.
    EXPECT_DOUBLE_EQ(result, 2.5);
    // Case-sensitive; with no prefix or suffix an empty name substitutes nothing.
    expr = "[a]+x";
    KVXParseArithmetic().beforeCalc(expr, {{"A", 1}, {"", 2}}, "", "");
    EXPECT_EQ(expr, "[a]+x");
}

TEST(KVXParseArithmeticTest, MissingOrBadValuesFail)
{
    double result = -1;
    // One name without a value fails the whole expression, and the result is reset to zero.
    EXPECT_FALSE(KVXParseArithmetic::calc("[A]*[B]", result, {{"A", 3}}, "[", "]", false));
    EXPECT_EQ(result, 0);
    result = -1;
    EXPECT_FALSE(KVXParseArithmetic::calc("A*2", result, kNoValues, "", "", true)); // a bare name
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(KVXParseArithmetic::calc("[A]/0", result, {{"A", 1}}, "[", "]", false)); // infinite
    // The words nan and inf must not pass as numbers, although common number parsers accept them.
    EXPECT_FALSE(KVXParseArithmetic::calc("nan", result, kNoValues, "", "", false));
    EXPECT_FALSE(KVXParseArithmetic::calc("inf", result, kNoValues, "", "", false));
    EXPECT_FALSE(KVXParseArithmetic::calc(QString::fromUtf8("[长]*2"), result, {{"宽", 1}}, "[", "]", false));
    EXPECT_EQ(result, 0);
}

TEST(KVXParseArithmeticTest, EmptyPlainAndFullwidth)
{
    double result = -1;
    // Empty text counts as zero in this call, but fails in the one below with a value map,
    // brackets and a false flag.
    EXPECT_TRUE(KVXParseArithmetic::calc("", result, kNoValues, "", "", true));
    EXPECT_EQ(result, 0);
    result = -1;
    EXPECT_FALSE(KVXParseArithmetic::calc("", result, {{"A", 1}}, "[", "]", false));
    EXPECT_EQ(result, 0);
    // A plain number does not reach the engine, which refuses texts this long.
    const QString longNumber = QString(20001, '0') + "7.5";
    EXPECT_FALSE(KVXParseArithmetic::check(longNumber));
    EXPECT_TRUE(KVXParseArithmetic::calc(longNumber, result, kNoValues, "", "", false));
    EXPECT_DOUBLE_EQ(result, 7.5);
    // Fullwidth parentheses are treated like ASCII ones: (1+2)*2 = 6.
    EXPECT_TRUE(
        KVXParseArithmetic::calc(QString::fromUtf8("（1+2）*[A]"), result, {{"A", 2}}, "[", "]", false));
    EXPECT_DOUBLE_EQ(result, 6);
    EXPECT_TRUE(KVXParseArithmetic::check(QString::fromUtf8("（1+2）*3")));
}

TEST(KVXParseArithmeticTest, Check)
{
    // Syntax alone is not enough: 1/0 parses but has no finite value. [A] fails because check has
    // no values to put in.
    const std::vector<std::pair<QString, bool>> cases = {{"1+", false},  {"1+2", true},  {"(1", false},
                                                         {"", false},    {"[A]", false}, {"2*(3-1)^2", true},
                                                         {"1/0", false}, {"abc", false}, {"sqrt(2)", true}};
    for (const auto& [expr, valid] : cases)
        EXPECT_EQ(KVXParseArithmetic::check(expr), valid) << expr.toStdString();
}

TEST(KVXParseArithmeticTest, ExprParams)
{
    QString text = "[a]*[b_1_c]+[a]";
    // The result is a set, so the repeated [a] appears once, and the names keep their brackets.
    EXPECT_EQ(KVXParseArithmetic::parseExprParams("\\[[^\\]]*\\]", text), QSet<QString>({"[a]", "[b_1_c]"}));
    QString empty;
    EXPECT_TRUE(KVXParseArithmetic::parseExprParams("a", empty).isEmpty());
    EXPECT_TRUE(KVXParseArithmetic::parseExprParams("([", text).isEmpty()); // invalid pattern
}

TEST(KVXParseArithmeticTest, ExpandedNames)
{
    // The base ends at the first underscore and the rest starts after the last one. The index is
    // the part after the first underscore, or 0 if that is no number: a_x_y_z gives a, 0 and z. In
    // a_12 the same 12 is both index and rest. Without an underscore the index is -1.
    const std::vector<std::tuple<QString, bool, QString, int, QString>> cases = {
        {"a_1_b", true, "a", 1, "b"},    {"[a_1_b]", true, "a", 1, "b"}, {"abc", false, "", -1, "abc"},
        {"[abc]", false, "", -1, "abc"}, {"a_", true, "a", 0, ""},       {"a_x_y_z", true, "a", 0, "z"},
        {"a_12", true, "a", 12, "12"},
    };
    for (const auto& [name, expanded, base, index, rest] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(KVXParseArithmetic::isExpandVar(name), expanded);
        // These starting values match no expected result, so an output left unwritten shows up.
        QString b = "?", r = "?";
        int i = 99;
        KVXParseArithmetic::parseVar(name, b, i, r);
        EXPECT_EQ(b, base);
        EXPECT_EQ(i, index);
        EXPECT_EQ(r, rest);
    }
}
