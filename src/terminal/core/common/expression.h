// Evaluates the arithmetic of the grid's formula columns. From the loosest binding to the tightest:
//
//   expression = term {("+" | "-") term}
//   term       = power {MOD power} {("*" | "/") power}
//   power      = signed ["^" power]
//   signed     = ["-"] (number | function "(" expression ")")  |  "(" expression ")"
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

enum class ExprError {
    None = 0,
    StackFull = 1, // nested too deeply
    OperandExpected = 3,
    OperatorExpected = 4,
    OpenExpected = 5, // after a function's name
    CloseExpected = 6,
};

class CExprParser {
public:
    explicit CExprParser(const QString& expression) : m_source(expression.toUtf8().toUpper()) {}

    // Nothing after an error of syntax, or of calculation such as a division by zero.
    std::optional<double> Parse();
    // Of the last Parse. None after an error of calculation.
    ExprError SyntaxError() const { return m_error; }

private:
    enum class Token { Plus, Minus, Times, Divide, Power, Open, Close, Bang, Number, Function, Mod, End, Bad };
    using Function = std::optional<double> (*)(double);

    char Peek() const { return m_position < m_source.size() ? m_source[m_position] : '\0'; }
    bool SkipOneOf(QByteArrayView characters);
    void SkipDigits(qsizetype maxCount);
    void NextToken();
    void ScanNumber();
    void ScanWord();

    bool Accept(Token token);
    void Expect(Token token, ExprError error);
    void Stop(ExprError error);
    double Reduce(int symbols, std::optional<double> value);

    double Expression();
    double Term();
    double Power();
    double Signed();
    double Operand();
    double RestOfParentheses();

    QByteArray m_source;
    qsizetype m_position = 0;
    Token m_token = Token::End;
    double m_number = 0;
    Function m_function = nullptr;

    int m_stackSize = 0; // the symbols read and not yet reduced, which bounds the recursion
    bool m_stopped = false;
    bool m_mathError = false;
    ExprError m_error = ExprError::None;
};
