#include "platform/gbk.h"

#include <QStringDecoder>

#include <array>

namespace {

constexpr char16_t kReplacement = QChar::ReplacementCharacter;

// Both directions as plain look-ups, filled once from Qt's codec: grids convert thousands of names a second.
struct GbkTables {
    std::array<char16_t, 0x10000> characterOfPair{};
    std::array<uint16_t, 0x10000> pairOfCharacter{};

    GbkTables()
    {
        QStringDecoder decoder("GBK", QStringDecoder::Flag::Stateless);
        if (!decoder.isValid())
            qFatal("This Qt has no GBK codec");
        for (int lead = 0x81; lead <= 0xFE; ++lead)
            for (int trail = 0x40; trail <= 0xFE; ++trail)
                Learn(decoder, lead, trail);
    }

    void Learn(QStringDecoder& decoder, int lead, int trail)
    {
        const char pair[] = {char(lead), char(trail)};
        std::array<QChar, 8> text;
        if (decoder.appendToBuffer(text.data(), QByteArrayView(pair, 2)) != &text[1] || text[0] == kReplacement)
            return;
        characterOfPair[lead << 8 | trail] = text[0].unicode();
        pairOfCharacter[text[0].unicode()] = lead << 8 | trail;
    }
};

const GbkTables& Tables()
{
    static const GbkTables tables;
    return tables;
}

// One byte, or a lead and a trail byte.
uint16_t CodeOf(QChar character)
{
    if (character.unicode() < 0x80)
        return character.unicode();
    const uint16_t pair = Tables().pairOfCharacter[character.unicode()];
    return pair ? pair : '?';
}

int WidthOf(QChar character)
{
    return CodeOf(character) > 0xFF ? 2 : 1;
}

} // namespace

QByteArray ToGbk(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar character : text) {
        const uint16_t code = CodeOf(character);
        if (code > 0xFF)
            bytes += char(code >> 8);
        bytes += char(code);
    }
    return bytes;
}

QString FromGbk(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size() && bytes[i] != 0; ++i) {
        const uint8_t byte = bytes[i];
        if (!IsGbkLeadByte(byte)) {
            *out++ = byte < 0x80 ? char16_t(byte) : kReplacement;
            continue;
        }
        if (i + 1 == bytes.size() || bytes[i + 1] == 0)
            break;
        // A damaged pair must not swallow the separator or line end that follows its lead byte.
        const char16_t character = Tables().characterOfPair[byte << 8 | uint8_t(bytes[i + 1])];
        *out++ = character ? character : kReplacement;
        i += character != 0;
    }
    text.truncate(out - text.constData());
    return text;
}

int GbkWidth(QStringView text)
{
    int width = 0;
    for (const QChar character : text)
        width += WidthOf(character);
    return width;
}

QString LeftGbk(QStringView text, int width)
{
    qsizetype count = 0;
    while (count < text.size() && (width -= WidthOf(text[count])) >= 0)
        ++count;
    return text.first(count).toString();
}

int CompareGbk(QStringView a, QStringView b)
{
    // Every single byte is below every lead byte, so the codes compare as their bytes do.
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        if (const int difference = CodeOf(a[i]) - CodeOf(b[i]))
            return difference;
    return int(a.size() - b.size());
}

void FillGbkField(char* field, size_t size, QStringView text, size_t room)
{
    const QByteArray bytes = ToGbk(LeftGbk(text, int(room)));
    std::memset(field, 0, size);
    std::memcpy(field, bytes.constData(), bytes.size());
}
