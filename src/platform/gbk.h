// GBK, the encoding of every file and wire text. Logic and screen use QString.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>

constexpr bool IsGbkLeadByte(char byte)
{
    return uint8_t(byte) >= 0x81 && uint8_t(byte) <= 0xFE;
}

// A character that GBK lacks becomes '?'.
QByteArray ToGbk(QStringView text);
// Stops at the first NUL. A damaged pair becomes U+FFFD; half a character at the end is dropped.
QString FromGbk(QByteArrayView bytes);

// Limits and column widths count GBK bytes: two for a Chinese character.
int GbkWidth(QStringView text);
// The longest start of the text that fits `width` bytes and ends on a character boundary.
QString LeftGbk(QStringView text, int width);
// The order of the GBK bytes, which for common characters is that of their pinyin. Negative, zero or positive.
int CompareGbk(QStringView a, QStringView b);

// Fills a field of `size` bytes with at most `room` bytes of the text, then zeros.
void FillGbkField(char* field, size_t size, QStringView text, size_t room);

// A text field of a packed record. Reading never passes its end, whether or not it holds a terminator.
template <size_t N>
struct [[gnu::packed]] GbkText {
    char bytes[N] = {};

    QByteArrayView View() const { return {bytes, qsizetype(strnlen(bytes, N))}; }
    QString Text() const { return FromGbk(View()); }
    bool IsEmpty() const { return bytes[0] == 0; }

    // Leaves room for the terminator.
    void Set(QStringView text) { FillGbkField(bytes, N, text, N - 1); }
    void Set(const QString& text) { Set(QStringView(text)); }
    // For fields that have no terminator when full, such as a six-byte code on the wire.
    void SetUnterminated(const QString& text) { FillGbkField(bytes, N, text, N); }

    GbkText& operator=(const QString& text)
    {
        Set(text);
        return *this;
    }
    bool operator==(const GbkText& other) const { return View() == other.View(); }
};
