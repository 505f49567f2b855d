// A font for charts and grids. It shapes each character once, so a text that was never seen costs no layout.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QSize>

#include <array>
#include <map>
#include <unordered_map>
#include <vector>

class QPainter;

// Measures are whole logical pixels and the same at every scale. There is no kerning, so digits line up.
class CellFont {
public:
    CellFont(const QString& face, int cellHeight, int weight);

    // For widgets that are to match.
    const QFont& Font() const { return m_font; }
    int Height() const { return m_height; }
    int Width(QStringView text) const;
    QSize Extent(QStringView text) const { return {Width(text), m_height}; }
    // Cut to that width, with an ellipsis; never wider than it.
    QString Elided(const QString& text, int width) const;
    // Broken at line ends, and wherever a line would pass that width.
    QStringList Wrapped(const QString& text, int width) const;

    // In the painter's pen. The painter and `topLeft` are in device pixels, `scale` of them to a logical one.
    void Draw(QPainter& painter, QPoint topLeft, qreal scale, QStringView text) const;

private:
    static constexpr int kUnknown = -2;
    static constexpr int kBlank = -1;

    struct Glyph {
        int face = kUnknown; // a position in Glyphs::faces
        quint32 index = 0;
        int advance = 0;
    };
    // Of one size in device pixels.
    struct Glyphs {
        QFont font;
        std::vector<QGlyphRun> faces;
        std::array<Glyph, 128> ascii;
        std::unordered_map<char32_t, Glyph> others;
    };

    Glyphs& GlyphsAt(qreal scale) const;
    const Glyph& Find(Glyphs& glyphs, char32_t character) const;
    Glyph Shape(Glyphs& glyphs, char32_t character) const;

    QFont m_font;
    int m_height;
    int m_baseline;
    mutable std::map<int, Glyphs> m_glyphsBySize;
};
