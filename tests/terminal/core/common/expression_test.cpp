#include "support/environment.h"
#include "terminal/core/common/expression.h"

namespace {

TEST(Expression, Calculates)
{
    const std::pair<const char*, double> cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"8-2-1", 5},
        {"8/2/2", 2},
        {"2^3^2", 512},
        {"2^-1", 0.5},
        {"3--2", 5},
        {"7 MOD 3", 1},
        {"-7 mod 3", -1},
        {"7.6 MOD 3 * 2", 4},
        {"1/0.000001", 1e6},
        {"1.5E+2", 150},
        {"3+1.5e-2", 3.015},
        {".5", 0.5},
        {"2.+1.E1+1E", 13},
        {" abs( -2 ) ", 2},
        {"-SQR(-3)", -9},
        {"SQRT(9)", 3},
        {"ROUND(2.5)", 2},
        {"ROUND(-2.5)", -3},
        {"ROUND(2.7)", 3},
        {"TRUNC(-2.7)", -2},
        {"TRUNC(2^3)", 8},
        {"NOT(0.0005)", 1},
        {"BOOL(-0.002)", 1},
        {"SGN(-3)", 0},
        {"LN(EXP(2))", 2},
        {"COS(0)+SIN(0)+ATAN(0)", 1},
        {"EXP(1000)", INFINITY},
        {"1E999", INFINITY},
    };
    for (const auto& [text, value] : cases)
        EXPECT_THAT(CExprParser(text).Parse(), testing::Optional(testing::DoubleEq(value))) << text;
}

TEST(Expression, SaysWhyItFails)
{
    using enum ExprError;
    const std::pair<const char*, ExprError> cases[] = {
        {"1/0.0000001", None},
        {"-2^2", None},
        {"0^2", None},
        {"10^9999", None},
        {"LN(0)", None},
        {"SQRT(-1)", None},
        {"5 MOD 0.4", None},
        {"ROUND(2E9)", None},
        {"2*3!", None},
        {"0*(1/0)", None},
        {"", OperandExpected},
        {"1+", OperandExpected},
        {"-(2)", OperandExpected},
        {"ABSX(2)", OperandExpected},
        {"现价", OperandExpected},
        {"2 3", OperatorExpected},
        {"1.2.3", OperatorExpected},
        {"1)", OperatorExpected},
        {"2*7 MOD 3", OperatorExpected},
        {"1E00001", OperatorExpected},
        {"1\t", OperatorExpected},
        {"ABS 2", OpenExpected},
        {"(1+2", CloseExpected},
        {"ABS(1 2)", CloseExpected},
    };
    for (const auto& [text, error] : cases) {
        CExprParser parser(text);
        EXPECT_EQ(parser.Parse(), std::nullopt) << text;
        EXPECT_EQ(parser.SyntaxError(), error) << text;
    }
}

TEST(Expression, LimitsNestingButNotLength)
{
    const auto nested = [](int depth) { return CExprParser(QString(depth, '(') + "1" + QString(depth, ')')); };
    EXPECT_EQ(nested(97).Parse(), 1);
    for (const int depth : {98, 100'000}) {
        CExprParser parser = nested(depth);
        EXPECT_EQ(parser.Parse(), std::nullopt);
        EXPECT_EQ(parser.SyntaxError(), ExprError::StackFull);
    }
    EXPECT_EQ(CExprParser(QString("ABS(-1)*(2^1)/2+").repeated(500) + "0").Parse(), 500);
}

} // namespace
