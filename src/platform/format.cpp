#include "platform/format.h"

#include "platform/numbers.h"

#include <fmt/printf.h>

#include <charconv>
#include <string_view>

namespace {

struct Conversion {
    std::string flags;
    int width = 0;
    int precision = -1;
    char kind = 0;

    bool Has(char flag) const { return flags.find(flag) != flags.npos; }
};

template <typename Number>
Number NumberOf(const FormatArgument& argument)
{
    return std::visit(
        []<typename T>(const T& value) {
            if constexpr (std::is_same_v<T, QString>)
                return Number(0);
            else if constexpr (std::is_floating_point_v<T> && std::is_integral_v<Number>)
                return Saturate<Number>(value);
            else
                return Number(value);
        },
        argument.value);
}

class Formatter {
public:
    Formatter(const char* format, std::span<const FormatArgument> arguments) : m_rest(format), m_arguments(arguments) {}

    QString Run()
    {
        QString text;
        while (!m_rest.empty()) {
            if (Take("%%"))
                text += u'%';
            else if (Take("%"))
                text += Convert(ReadConversion());
            else
                text += TakeLiteral();
        }
        return text;
    }

private:
    bool Take(std::string_view start)
    {
        if (!m_rest.starts_with(start))
            return false;
        m_rest.remove_prefix(start.size());
        return true;
    }

    std::string_view TakeFirst(size_t count)
    {
        const std::string_view taken = m_rest.substr(0, count);
        m_rest.remove_prefix(taken.size());
        return taken;
    }

    std::string_view TakeAll(const char* characters) { return TakeFirst(m_rest.find_first_not_of(characters)); }

    QString TakeLiteral()
    {
        const std::string_view literal = TakeFirst(m_rest.find('%'));
        return QString::fromUtf8(literal.data(), qsizetype(literal.size()));
    }

    int TakeCount()
    {
        constexpr int kLongest = 4096;
        if (Take("*"))
            return std::clamp(NumberOf<int>(NextArgument()), 0, kLongest);
        const std::string_view digits = TakeAll("0123456789");
        int count = 0;
        std::from_chars(digits.begin(), digits.end(), count);
        return count;
    }

    const FormatArgument& NextArgument()
    {
        static const FormatArgument missing("");
        Q_ASSERT_X(m_next < m_arguments.size(), "Format", "too few arguments");
        return m_next < m_arguments.size() ? m_arguments[m_next++] : missing;
    }

    Conversion ReadConversion()
    {
        Conversion conversion;
        conversion.flags = TakeAll("-+ #0");
        conversion.width = TakeCount();
        if (Take("."))
            conversion.precision = TakeCount();
        if (!Take("I64"))
            TakeAll("lhz");
        if (!m_rest.empty())
            conversion.kind = TakeFirst(1)[0];
        return conversion;
    }

    QString Convert(const Conversion& conversion)
    {
        if (!conversion.kind)
            return QStringLiteral("%");
        const FormatArgument& argument = NextArgument();
        if (const auto* text = std::get_if<QString>(&argument.value))
            return Pad(conversion, conversion.precision < 0 ? *text : LeftGbk(*text, conversion.precision));

        const auto whole = NumberOf<int64_t>(argument);
        switch (conversion.kind) {
        case 'c': return Pad(conversion, QChar(char16_t(whole)));
        case 'e':
        case 'E':
        case 'f':
        case 'g':
        case 'G': return Print(conversion, conversion.kind, NumberOf<double>(argument));
        case 'o':
        case 'u':
        case 'x':
        case 'X': return Print(conversion, conversion.kind, argument.wide ? uint64_t(whole) : uint32_t(whole));
        default: return Print(conversion, 'd', whole);
        }
    }

    static QString Print(const Conversion& conversion, char kind, auto number)
    {
        std::string format = '%' + conversion.flags;
        if (conversion.width > 0)
            format += std::to_string(conversion.width);
        if (conversion.precision >= 0)
            format += '.' + std::to_string(conversion.precision);
        return QString::fromStdString(fmt::sprintf(format + kind, number));
    }

    static QString Pad(const Conversion& conversion, const QString& text)
    {
        const int missing = conversion.width > 0 ? conversion.width - GbkWidth(text) : 0;
        if (missing <= 0)
            return text;
        if (conversion.Has('-'))
            return text + QString(missing, u' ');
        return QString(missing, conversion.Has('0') ? u'0' : u' ') + text;
    }

    std::string_view m_rest;
    std::span<const FormatArgument> m_arguments;
    size_t m_next = 0;
};

template <typename Number>
Number ParseStart(QByteArrayView digits)
{
    digits = digits.trimmed();
    digits = digits.sliced(digits.startsWith('+'));
    Number number = 0;
    const auto error = std::from_chars(digits.begin(), digits.end(), number).ec;
    if constexpr (std::is_integral_v<Number>) {
        using Limits = std::numeric_limits<Number>;
        if (error == std::errc::result_out_of_range)
            return digits.startsWith('-') ? Limits::min() : Limits::max();
    }
    return number;
}

// Blanks beyond ASCII go before the text becomes Latin-1.
template <typename Number>
Number ParseStart(QStringView text)
{
    return ParseStart<Number>(QByteArrayView(text.trimmed().toLatin1()));
}

double Finite(double number)
{
    return std::isfinite(number) ? number : 0;
}

} // namespace

QString FormatList(const char* format, std::span<const FormatArgument> arguments)
{
    return Formatter(format, arguments).Run();
}

int ParseInt(QStringView text)
{
    return ParseStart<int>(text);
}

int64_t ParseInt64(QStringView text)
{
    return ParseStart<int64_t>(text);
}

double ParseDouble(QStringView text)
{
    return Finite(ParseStart<double>(text));
}

int ParseInt(QByteArrayView digits)
{
    return ParseStart<int>(digits);
}

double ParseDouble(QByteArrayView digits)
{
    return Finite(ParseStart<double>(digits));
}
