// printf texts, type-safe. Format("%-8s%6.2f", name, price) counts widths in GBK bytes, so columns line up.
#pragma once

#include "platform/gbk.h"

#include <QString>

#include <array>
#include <concepts>
#include <span>
#include <variant>

struct FormatArgument {
    std::variant<int64_t, uint64_t, double, QString> value;
    bool wide = false; // a negative number prints under %u and %x with 64 bits, not 32

    FormatArgument(std::signed_integral auto number) : value(int64_t(number)), wide(sizeof number == 8) {}
    FormatArgument(std::unsigned_integral auto number) : value(uint64_t(number)), wide(true) {}
    FormatArgument(std::floating_point auto number) : value(double(number)) {}
    FormatArgument(const QString& text) : value(text) {}
    FormatArgument(QStringView text) : value(text.toString()) {}
    FormatArgument(QChar character) : value(QString(character)) {}
    FormatArgument(const char* utf8) : value(QString::fromUtf8(utf8)) {}
    template <size_t N>
    FormatArgument(const GbkText<N>& text) : value(text.Text())
    {}
    template <typename Enum>
    FormatArgument(Enum number) requires std::is_enum_v<Enum> : value(int64_t(number))
    {}
};

QString FormatList(const char* format, std::span<const FormatArgument> arguments);

// The format is a UTF-8 text of our own. It is not a QString, so that a text from outside cannot become one.
// Length modifiers (l, h, I64) are ignored: the argument's type decides. The 0 flag pads texts too.
template <typename... Arguments>
QString Format(const char* format, Arguments... arguments)
{
    return FormatList(format, std::array<FormatArgument, sizeof...(Arguments)>{FormatArgument(arguments)...});
}

// As C's atoi and atof: the number at the start of the text, after blanks; 0 when there is none. Integers saturate.
int ParseInt(QStringView text);
int64_t ParseInt64(QStringView text);
double ParseDouble(QStringView text);
// The same for ASCII bytes, such as a fixed-width numeric field.
int ParseInt(QByteArrayView digits);
double ParseDouble(QByteArrayView digits);
