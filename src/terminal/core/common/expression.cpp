#include "terminal/core/common/expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

using Result = std::optional<double>;

constexpr int kStackCapacity = 100;
constexpr int kMaxExponentDigits = 4;
constexpr char kDigits[] = "0123456789";
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr double kMinDivisor = 1e-6;
constexpr double kMaxExponent = 11356;
constexpr double kMaxAngle = 9e18;
constexpr double kMaxWhole = 1e9;
constexpr double kMaxSquared = 1e246;
constexpr double kFalseBelow = 0.001;

Result If(bool defined, double value)
{
    return defined ? Result(value) : std::nullopt;
}

// A half goes down.
double Round(double x)
{
    const double below = std::floor(x);
    return x - below > 0.5 ? below + 1 : below;
}

Result Divide(double x, double y)
{
    return std::abs(y) >= kMinDivisor ? Result(x / y) : std::nullopt;
}

Result Modulo(double x, double y)
{
    return If(Round(y) != 0, std::fmod(Round(x), Round(y)));
}

Result Raise(double x, double y)
{
    return If(x > 0 && std::abs(y * std::log(x)) <= kMaxExponent, std::pow(x, y));
}

struct NamedFunction {
    const char* name;
    Result (*function)(double);
};

constexpr NamedFunction kFunctions[] = {
    {"ABS", [](double x) { return Result(std::abs(x)); }},
    {"ATAN", [](double x) { return Result(std::atan(x)); }},
    {"COS", [](double x) { return If(std::abs(x) <= kMaxAngle, std::cos(x)); }},
    {"SIN", [](double x) { return If(std::abs(x) <= kMaxAngle, std::sin(x)); }},
    {"EXP", [](double x) { return If(std::abs(x) <= kMaxExponent, std::exp(x)); }},
    {"LN", [](double x) { return If(x > 0, std::log(x)); }},
    {"ROUND", [](double x) { return If(std::abs(x) <= kMaxWhole, Round(x)); }},
    {"TRUNC", [](double x) { return If(std::abs(x) <= kMaxWhole, std::trunc(x)); }},
    {"SQRT", [](double x) { return If(x >= 0, std::sqrt(x)); }},
    {"SQR", [](double x) { return If(std::abs(x) <= kMaxSquared, x * x); }},
    {"NOT", [](double x) { return Result(std::abs(x) < kFalseBelow ? 1 : 0); }},
    {"BOOL", [](double x) { return Result(std::abs(x) < kFalseBelow ? 0 : 1); }},
    {"SGN", [](double x) { return Result(x > 0 ? 1 : 0); }}, // never -1: users' formulas rely on it
};

} // namespace

std::optional<double> CExprParser::Parse()
{
    m_position = 0;
    m_stackSize = 1;
    m_stopped = m_mathError = false;
    m_error = ExprError::None;

    NextToken();
    const double value = Expression();
    if (m_token != Token::End)
        Stop(ExprError::OperatorExpected);
    return If(!m_stopped && !m_mathError, value + 0.0); // the sum turns -0 into 0
}

bool CExprParser::SkipOneOf(QByteArrayView characters)
{
    const bool found = characters.contains(Peek());
    m_position += found;
    return found;
}

void CExprParser::SkipDigits(qsizetype maxCount)
{
    while (maxCount > 0 && SkipOneOf(kDigits))
        --maxCount;
}

void CExprParser::NextToken()
{
    constexpr QByteArrayView kSymbols = "+-*/^()!"; // in the order of Token
    while (Peek() == ' ')
        ++m_position;

    const char first = Peek();
    if (m_position == m_source.size())
        m_token = Token::End;
    else if (SkipOneOf(kSymbols))
        m_token = Token(kSymbols.indexOf(first));
    else if (first == '.' || QByteArrayView(kDigits).contains(first))
        ScanNumber();
    else
        ScanWord();
}

void CExprParser::ScanNumber()
{
    const qsizetype start = m_position;
    SkipDigits(m_source.size());
    if (SkipOneOf("."))
        SkipDigits(m_source.size());
    if (SkipOneOf("E")) {
        SkipOneOf("+-");
        SkipDigits(kMaxExponentDigits);
    }
    const QByteArray text = '0' + m_source.sliced(start, m_position - start);
    if (std::from_chars(text.begin(), text.end(), m_number).ec == std::errc::result_out_of_range)
        m_number = text.contains('-') ? 0 : HUGE_VAL;
    m_token = Token::Number;
}

void CExprParser::ScanWord()
{
    const qsizetype start = m_position;
    while (SkipOneOf(kLetters) || SkipOneOf(kDigits) || SkipOneOf("_")) {
    }
    const QByteArray word = m_source.sliced(start, m_position - start);
    const auto known = std::ranges::find_if(kFunctions, [&word](const NamedFunction& row) { return word == row.name; });
    if (known != std::end(kFunctions)) {
        m_token = Token::Function;
        m_function = known->function;
    } else {
        m_token = word == "MOD" ? Token::Mod : Token::Bad;
    }
}

// Once parsing has stopped no token is accepted, so every rule returns at once.
bool CExprParser::Accept(Token token)
{
    if (m_stopped || m_token != token)
        return false;
    if (m_stackSize == kStackCapacity) {
        Stop(ExprError::StackFull);
        return false;
    }
    ++m_stackSize;
    NextToken();
    return true;
}

void CExprParser::Expect(Token token, ExprError error)
{
    if (!Accept(token))
        Stop(error);
}

// A "!" fails the calculation wherever it stands, and is no error of syntax.
void CExprParser::Stop(ExprError error)
{
    if (!std::exchange(m_stopped, true) && m_token != Token::Bang)
        m_error = error;
}

// The last symbols become one with this value.
double CExprParser::Reduce(int symbols, std::optional<double> value)
{
    m_stackSize -= symbols - 1;
    m_mathError |= !value;
    return value.value_or(0);
}

double CExprParser::Expression()
{
    double value = Term();
    for (;;) {
        if (Accept(Token::Plus))
            value = Reduce(3, value + Term());
        else if (Accept(Token::Minus))
            value = Reduce(3, value - Term());
        else
            return value;
    }
}

double CExprParser::Term()
{
    double value = Power();
    while (Accept(Token::Mod))
        value = Reduce(3, Modulo(value, Power()));
    for (;;) {
        if (Accept(Token::Times))
            value = Reduce(3, value * Power());
        else if (Accept(Token::Divide))
            value = Reduce(3, Divide(value, Power()));
        else
            return value;
    }
}

double CExprParser::Power()
{
    const double base = Signed();
    return Accept(Token::Power) ? Reduce(3, Raise(base, Power())) : base;
}

double CExprParser::Signed()
{
    if (Accept(Token::Open))
        return RestOfParentheses();
    return Accept(Token::Minus) ? Reduce(2, -Operand()) : Operand();
}

double CExprParser::Operand()
{
    const double number = m_number;
    const Function function = m_function;
    if (!Accept(Token::Function)) {
        Expect(Token::Number, ExprError::OperandExpected);
        return number;
    }
    Expect(Token::Open, ExprError::OpenExpected);
    return Reduce(2, function(RestOfParentheses()));
}

double CExprParser::RestOfParentheses()
{
    const double value = Expression();
    Expect(Token::Close, ExprError::CloseExpected);
    return Reduce(3, value);
}
