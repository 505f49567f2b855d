#include "terminal/controls/draw/cell_font.h"

#include "libs/skin/look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QVarLengthArray>

namespace {

// Of a Chinese character's square, the share that stands above the baseline.
constexpr qreal kAscent = 0.86;

char32_t NextCharacter(QStringView text, qsizetype& position)
{
    const QChar first = text[position++];
    if (first.isHighSurrogate() && position < text.size() && text[position].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[position++]);
    return first.unicode();
}

} // namespace

CellFont::CellFont(const QString& face, int cellHeight, int weight)
    : m_font(MakeFont(face, cellHeight, weight)), m_height(std::max(cellHeight, m_font.pixelSize())),
      m_baseline(qRound((m_height - m_font.pixelSize()) / 2.0 + kAscent * m_font.pixelSize()))
{
    m_font.setStyleStrategy(QFont::NoSubpixelAntialias);
}

CellFont::Glyphs& CellFont::GlyphsAt(qreal scale) const
{
    const int size = std::max(1, qRound(m_font.pixelSize() * scale));
    const auto [entry, isNew] = m_glyphsBySize.try_emplace(size);
    if (isNew) {
        entry->second.font = m_font;
        entry->second.font.setPixelSize(size);
    }
    return entry->second;
}

const CellFont::Glyph& CellFont::Find(Glyphs& glyphs, char32_t character) const
{
    Glyph& glyph = character < glyphs.ascii.size() ? glyphs.ascii[character] : glyphs.others[character];
    if (glyph.face == kUnknown)
        glyph = Shape(glyphs, character);
    return glyph;
}

CellFont::Glyph CellFont::Shape(Glyphs& glyphs, char32_t character) const
{
    if (character < ' ')
        return {kBlank};
    const QString text = QString::fromUcs4(&character, 1);
    Glyph glyph{kBlank, 0, qRound(QFontMetricsF(m_font).horizontalAdvance(text))};

    QTextLayout layout(text, glyphs.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (QChar::isSpace(character) || runs.isEmpty())
        return glyph;

    const QRawFont face = runs.front().rawFont();
    glyph.index = runs.front().glyphIndexes().value(0);
    glyph.face = int(std::ranges::find(glyphs.faces, face, &QGlyphRun::rawFont) - glyphs.faces.begin());
    if (glyph.face == std::ssize(glyphs.faces))
        glyphs.faces.emplace_back().setRawFont(face);
    return glyph;
}

int CellFont::Width(QStringView text) const
{
    Glyphs& glyphs = GlyphsAt(1);
    int width = 0;
    for (qsizetype position = 0; position < text.size();)
        width += Find(glyphs, NextCharacter(text, position)).advance;
    return width;
}

QString CellFont::Elided(const QString& text, int width) const
{
    if (Width(text) <= width)
        return text;
    const QString ellipsis = "…";
    // The first line holds a character even where none fits: then the ellipsis stands alone, or nothing.
    const QString head = Wrapped(text, width - Width(ellipsis)).front();
    if (Width(head) + Width(ellipsis) <= width)
        return head + ellipsis;
    return Width(ellipsis) <= width ? ellipsis : QString();
}

QStringList CellFont::Wrapped(const QString& text, int width) const
{
    Glyphs& glyphs = GlyphsAt(1);
    QStringList lines;
    qsizetype start = 0;
    int used = 0;
    for (qsizetype position = 0; position < text.size();) {
        const qsizetype here = position;
        const char32_t character = NextCharacter(text, position);
        const int advance = Find(glyphs, character).advance;
        if (character == '\n' || (used > 0 && advance > 0 && advance > width - used)) {
            lines << text.mid(start, here - start);
            start = character == '\n' ? position : here;
            used = 0;
        }
        used += advance;
    }
    return lines << text.mid(start);
}

void CellFont::Draw(QPainter& painter, QPoint topLeft, qreal scale, QStringView text) const
{
    Glyphs& glyphs = GlyphsAt(scale);
    QVarLengthArray<quint32, 64> indexes;
    QVarLengthArray<QPointF, 64> places;
    int face = kBlank;
    const auto flush = [&] {
        if (indexes.isEmpty())
            return;
        glyphs.faces[face].setRawData(indexes.data(), places.data(), int(indexes.size()));
        painter.drawGlyphRun(topLeft, glyphs.faces[face]);
        indexes.clear();
        places.clear();
    };

    const int baseline = qRound(m_baseline * scale);
    int x = 0;
    for (qsizetype position = 0; position < text.size();) {
        const Glyph& glyph = Find(glyphs, NextCharacter(text, position));
        if (glyph.face != kBlank) {
            if (glyph.face != face)
                flush();
            face = glyph.face;
            indexes.append(glyph.index);
            places.append(QPointF(qRound(x * scale), baseline));
        }
        x += glyph.advance;
    }
    flush();
}
