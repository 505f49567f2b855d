#include "platform/bytes.h"

void ByteReader::Seek(qsizetype offset)
{
    m_position = 0;
    Skip(offset);
}

QString ByteReader::TerminatedText()
{
    const qsizetype terminator = m_bytes.indexOf('\0', m_position);
    return FromGbk(terminator < 0 ? Rest() : Bytes(terminator + 1 - m_position));
}

ByteReader ByteReader::Sub(qsizetype count)
{
    ByteReader sub(Bytes(count));
    sub.m_overran = m_overran;
    return sub;
}

ByteReader ByteReader::At(qsizetype offset) const
{
    ByteReader whole(m_bytes);
    whole.Skip(offset);
    return whole.Sub(whole.Remaining());
}

ByteWriter& ByteWriter::Bytes(QByteArrayView bytes)
{
    m_bytes.append(bytes);
    return *this;
}

ByteWriter& ByteWriter::Zeros(qsizetype count)
{
    m_bytes.append(count, '\0');
    return *this;
}

ByteWriter& ByteWriter::PadTo(qsizetype offset)
{
    Q_ASSERT(offset >= Size());
    return Zeros(offset - Size());
}

ByteWriter& ByteWriter::Text(const QString& text, qsizetype width)
{
    const qsizetype end = Size() + width;
    return Bytes(ToGbk(LeftGbk(text, int(width)))).PadTo(end);
}

ByteWriter& ByteWriter::TerminatedText(const QString& text, qsizetype width)
{
    return Text(text, width - 1).U8(0);
}
