#include "terminal/controls/draw/flat_style.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>

namespace {

// The colours of this file are 0x00BBGGRR.
constexpr QColor kFrame = FromColorRef(0x8E8E8E);
constexpr QColor kButtonFrame = FromColorRef(0x5E5E5E);
constexpr QColor kCheckedText = FromColorRef(0x0000BC);
constexpr QColor kMark = FromColorRef(0x21A221);
constexpr QColor kDisabledMark = FromColorRef(0xBDCBCE);

QBrush Gradient(const QRectF& area, uint32_t top, uint32_t bottom)
{
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setStops({{0, FromColorRef(top)}, {1, FromColorRef(bottom)}});
    return gradient;
}

QRectF Inset(const QRectF& rect, qreal pixels)
{
    return rect.adjusted(pixels, pixels, -pixels, -pixels);
}

struct Look {
    explicit Look(const QStyleOption& option)
        : enabled(option.state & QStyle::State_Enabled), pressed(option.state & QStyle::State_Sunken),
          hot(enabled && option.state & QStyle::State_MouseOver), checked(option.state & QStyle::State_On),
          mixed(option.state & QStyle::State_NoChange)
    {}

    bool enabled, pressed, hot, checked, mixed;
};

QBrush ButtonRing(const QStyleOption& option)
{
    const Look look(option);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (look.pressed)
        return Gradient(option.rect, 0xC1CCD1, 0xEEF1F2);
    if (look.hot)
        return FromColorRef(0x99EFEF);
    if (look.checked || look.mixed)
        return Gradient(option.rect, 0xBDCBD6, 0xEFF3F7);
    if (option.state & QStyle::State_HasFocus || (button && button->features & QStyleOptionButton::DefaultButton))
        return FromColorRef(0xEFEFEF);
    return Gradient(option.rect, 0xEFEFEF, 0xD6DFE2);
}

void DrawButton(const QStyleOption& option, QPainter& painter)
{
    const Look look(option);
    painter.setPen(look.enabled ? kButtonFrame : kFrame.lighter(130));
    painter.setBrush(ButtonRing(option));
    painter.drawRoundedRect(Inset(option.rect, 0.5), 2.5, 2.5);
    painter.fillRect(Inset(option.rect, 3), Gradient(option.rect, 0xFFFFFF, 0xDEDEDE));
}

// Leaves the painter with the outline and the fill of a check box or a radio button.
void PrepareIndicator(const QStyleOption& option, QPainter& painter)
{
    const Look look(option);
    const QColor face = option.palette.button().color();
    painter.setPen(look.enabled ? kFrame : QColor(face.red() - 0x20, face.green() - 0x20, face.blue() - 0x20));
    if (!look.enabled)
        painter.setBrush(face);
    else if (look.pressed)
        painter.setBrush(Gradient(option.rect, 0xA5B2B5, 0xDEEFF7));
    else if (look.hot)
        painter.setBrush(Gradient(option.rect, 0xCEF3FF, 0x31B2FF));
    else
        painter.setBrush(Gradient(option.rect, 0xD6DFDE, 0xFFFFFF));
}

// Transparent where the fill is to show.
QColor IndicatorCentre(const Look& look)
{
    if (look.mixed)
        return !look.enabled               ? kDisabledMark
               : look.hot && !look.pressed ? kMark
                                           : FromColorRef(look.pressed ? 0x188A18 : 0x73C373);
    return look.hot && !look.pressed ? FromColorRef(look.checked ? 0xF7F7F7 : 0xE7E7E7) : Qt::transparent;
}

void DrawCheckBox(const QStyleOption& option, QPainter& painter)
{
    const Look look(option);
    PrepareIndicator(option, painter);
    painter.drawRect(Inset(option.rect, 0.5));
    painter.fillRect(Inset(option.rect, 3), IndicatorCentre(look));
    if (look.checked) {
        const QPointF centre = QRectF(option.rect).center();
        painter.setPen(QPen(look.enabled ? kMark : kDisabledMark, 2));
        painter.drawPolyline(QPolygonF{centre + QPointF(-3, 0), centre + QPointF(-1, 2.5), centre + QPointF(3, -2.5)});
    }
}

void DrawRadioButton(const QStyleOption& option, QPainter& painter)
{
    const Look look(option);
    PrepareIndicator(option, painter);
    painter.drawEllipse(Inset(option.rect, 0.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(IndicatorCentre(look));
    painter.drawEllipse(Inset(option.rect, 2.5));
    if (look.checked) {
        painter.setBrush(look.enabled ? Gradient(option.rect, 0x21A221, 0x187A18) : kDisabledMark);
        painter.drawEllipse(Inset(option.rect, 3.5));
    }
}

void DrawDropButton(const QRect& area, const Look& look, QPainter& painter)
{
    const bool down = look.pressed || look.checked;
    painter.setPen(look.enabled ? FromColorRef(down ? 0xDE8273 : 0xE7AE94) : kDisabledMark);
    painter.setBrush(down ? Gradient(area, 0xF78E6B, 0xEFDFD6)
                          : Gradient(area, 0xFFFFFF, look.enabled ? 0xFFDBBD : 0xF0F0F0));
    painter.drawRoundedRect(Inset(area, 0.5), 1.5, 1.5);
    const QPointF centre = QRectF(area).center();
    painter.setPen(QPen(FromColorRef(look.enabled ? 0x84614A : 0xC6CBCE), 2));
    painter.drawPolyline(QPolygonF{centre + QPointF(-3, -1.5), centre + QPointF(0, 1.5), centre + QPointF(3, -1.5)});
}

class FlatStyle : public ApplicationStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        painter->save();
        const auto restore = qScopeGuard([painter] { painter->restore(); });
        const auto smoothly = [&](auto draw) {
            painter->setRenderHint(QPainter::Antialiasing);
            draw(*option, *painter);
        };
        switch (element) {
        case PE_PanelButtonCommand: return smoothly(DrawButton);
        case PE_IndicatorCheckBox: return smoothly(DrawCheckBox);
        case PE_IndicatorRadioButton: return smoothly(DrawRadioButton);
        case PE_Frame:
        case PE_FrameLineEdit: return CGdiUtil::DrawFrame(*painter, option->rect, kFrame);
        case PE_FrameGroupBox:
            return smoothly([](const QStyleOption& box, QPainter& outline) {
                outline.setPen(kFrame);
                outline.setBrush(Qt::NoBrush);
                // The rectangle takes in the title, which stands above the outline.
                const auto* group = qobject_cast<const QGroupBox*>(box.styleObject);
                const int title = group && !group->title().isEmpty() ? group->fontMetrics().height() + 3 : 0;
                outline.drawRoundedRect(Inset(box.rect.adjusted(0, title, 0, 0), 0.5), 3, 3);
            });
        default: ApplicationStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonLabel || !button)
            return ApplicationStyle::drawControl(element, option, painter, widget);

        const Look look(*option);
        QStyleOptionButton label = *button;
        label.rect.translate(0, look.pressed ? 1 : 0);
        if (look.checked && look.enabled)
            label.palette.setColor(QPalette::ButtonText, kCheckedText);
        ApplicationStyle::drawControl(element, &label, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        if (control != CC_ComboBox)
            return ApplicationStyle::drawComplexControl(control, option, painter, widget);

        painter->save();
        painter->fillRect(option->rect, option->palette.base());
        const bool focused = option->state & State_HasFocus;
        CGdiUtil::DrawFrame(*painter, option->rect, focused ? option->palette.highlight().color() : kFrame);
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect arrow = subControlRect(control, option, SC_ComboBoxArrow, widget) & option->rect;
        DrawDropButton(arrow.adjusted(1, 2, -2, -2), Look(*option), *painter);
        painter->restore();
    }
};

} // namespace

void EnableFlatControls(bool enable)
{
    QApplication::setStyle(enable ? new FlatStyle : new ApplicationStyle);
}
