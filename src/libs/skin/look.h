// The look that all three programs share: style, translations and fonts.
#pragma once

#include <QFont>
#include <QProxyStyle>

// Fusion, with small list icons and the same dialog buttons on every desktop.
class ApplicationStyle : public QProxyStyle {
public:
    ApplicationStyle() : QProxyStyle("Fusion") {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override;
};

// Gives the application Fusion in light colours, Qt's Chinese texts and a CJK font, keeps its windows on the
// screen (ScreenFit), a held key where it was pressed (`GuardHeldKeys`) and Space with a modifier away from the
// buttons (`KeepModifiedSpaceFromButtons`). Call once, before any window.
void ApplyApplicationLook();

// The installed family that stands for a face name in a setting. "System", "宋体" and every other face that is not
// installed mean the CJK font.
QString FamilyOfFace(const QString& face);

// `cellHeight` is the height of a line in pixels, as settings give it; `weight` runs from 100 to 900.
QFont MakeFont(const QString& face, int cellHeight, int weight = QFont::Normal);
// The cell height that MakeFont draws at this pixel size, the smallest of them, so that a size chosen in pixels or
// points is the size read back.
int CellHeightOfPixels(int pixelSize);
