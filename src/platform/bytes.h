// Little-endian reading and writing. Every byte from outside passes through ByteReader.
#pragma once

#include "platform/gbk.h"
#include "platform/numbers.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstring>
#include <span>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

template <typename T>
concept PlainRecord = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

template <PlainRecord T>
QByteArrayView BytesOf(const T& record)
{
    return {reinterpret_cast<const char*>(&record), qsizetype(sizeof record)};
}

// A cursor over bytes that it does not own. Past the end it gives zeros and empty texts and remembers that it
// overran, so a decoder reads straight through and asks Overran() once.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(QByteArrayView bytes) : m_bytes(bytes) {}
    ByteReader(const QByteArray& bytes) : m_bytes(bytes) {}

    template <PlainRecord T>
    T Read()
    {
        T value{};
        if (const QByteArrayView bytes = Bytes(sizeof value); !bytes.empty())
            std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof value);
        return value;
    }
    uint8_t U8() { return Read<uint8_t>(); }
    int8_t I8() { return Read<int8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    int16_t I16() { return Read<int16_t>(); }
    uint32_t U32() { return Read<uint32_t>(); }
    int32_t I32() { return Read<int32_t>(); }
    float F32() { return Read<float>(); }
    double F64() { return Read<double>(); }

    // All `count` bytes or none. A negative count overruns.
    QByteArrayView Bytes(qsizetype count)
    {
        if (count < 0 || count > Remaining()) {
            m_position = m_bytes.size();
            m_overran = true;
            return {};
        }
        m_position += count;
        return {m_bytes.data() + m_position - count, count};
    }
    QByteArrayView Rest() { return Bytes(Remaining()); }
    void Skip(qsizetype count) { Bytes(count); }
    void Seek(qsizetype offset);

    // A GBK field of a fixed width.
    QString Text(qsizetype width) { return FromGbk(Bytes(width)); }
    // A GBK text up to and including its NUL, or up to the end when it has none.
    QString TerminatedText();

    // Takes the next `count` bytes as a reader of their own. When they are not there, both readers have overrun.
    ByteReader Sub(qsizetype count);
    // A reader from an offset to the end, leaving this one as it is: body.At(66).U8().
    ByteReader At(qsizetype offset) const;

    qsizetype Size() const { return m_bytes.size(); }
    qsizetype Position() const { return m_position; }
    qsizetype Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return Remaining() == 0; }
    bool Overran() const { return m_overran; }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
    bool m_overran = false;
};

// Appends fields: ByteWriter().U16(code).Text(name, 8).Take().
class ByteWriter {
public:
    template <PlainRecord T>
    ByteWriter& Write(T value)
    {
        return Bytes(BytesOf(value));
    }
    ByteWriter& U8(uint8_t value) { return Write(value); }
    ByteWriter& I8(int8_t value) { return Write(value); }
    ByteWriter& U16(uint16_t value) { return Write(value); }
    ByteWriter& I16(int16_t value) { return Write(value); }
    ByteWriter& U32(uint32_t value) { return Write(value); }
    ByteWriter& I32(int32_t value) { return Write(value); }
    ByteWriter& F32(float value) { return Write(value); }
    ByteWriter& F64(double value) { return Write(value); }

    ByteWriter& Bytes(QByteArrayView bytes);
    ByteWriter& Zeros(qsizetype count);
    // Zeros up to an offset that is not yet passed.
    ByteWriter& PadTo(qsizetype offset);
    // A GBK field of a fixed width, padded with zeros. The text may fill it.
    ByteWriter& Text(const QString& text, qsizetype width);
    // Likewise, but the last byte is always a NUL.
    ByteWriter& TerminatedText(const QString& text, qsizetype width);

    // Overwrites what was written before, such as a length that is known only at the end.
    template <PlainRecord T>
    ByteWriter& Patch(qsizetype offset, T value)
    {
        Q_ASSERT(offset >= 0 && offset + qsizetype(sizeof value) <= Size());
        m_bytes.replace(offset, sizeof value, BytesOf(value));
        return *this;
    }

    qsizetype Size() const { return m_bytes.size(); }
    const QByteArray& Data() const { return m_bytes; }
    QByteArray Take() { return std::exchange(m_bytes, {}); }

private:
    QByteArray m_bytes;
};
