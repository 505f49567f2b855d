#include "terminal/controls/draw/flat_style.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace {

// The colours of this file are 0x00BBGGRR. Everything is drawn pixel by pixel in the control's own pixels, never
// smoothed, so that a ring stays one pixel wide at any scale.
constexpr QColor kFrame = FromColorRef(0x8E8E8E);
constexpr QColor kButtonFrame = FromColorRef(0x5E5E5E);
constexpr QColor kCheckedText = FromColorRef(0x0000BC);
constexpr QColor kDisabledText = FromColorRef(0x808080);
constexpr QColor kMark = FromColorRef(0x21A221);
constexpr QColor kDisabledMark = FromColorRef(0xBDCBCE);
constexpr int kCheckBoxSize = 13;
constexpr int kCheckBoxTextLeft = 18;
constexpr int kRadioSize = 15;
constexpr QPoint kRadioTextShift(3, -1);
constexpr int kDropButtonWidth = 17; // the system's scroll thumb

// Top-left, top-right, bottom-left and bottom-right.
struct corners {
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

constexpr corners Even(uint32_t color)
{
    return {color, color, color, color};
}

QColor Mix(QColor from, QColor to, double share)
{
    const auto channel = [share](int a, int b) { return int(a + (b - a) * share + 0.5); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

// Equal top and equal bottom colours make one vertical gradient; otherwise the rectangle is two triangles, the
// top-left one and the bottom-right one, each shaded between its three corners.
QImage CornerGradient(QSize size, const corners& colors)
{
    QImage image(size, QImage::Format_RGB32);
    const QColor topLeft = FromColorRef(colors.topLeft), topRight = FromColorRef(colors.topRight);
    const QColor bottomLeft = FromColorRef(colors.bottomLeft), bottomRight = FromColorRef(colors.bottomRight);
    const bool vertical = colors.topLeft == colors.topRight && colors.bottomLeft == colors.bottomRight;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double across = (x + 0.5) / size.width(), down = (y + 0.5) / size.height();
            QColor color;
            if (vertical)
                color = Mix(topLeft, bottomRight, down);
            else if (across + down <= 1)
                color = Mix(Mix(topLeft, topRight, across / std::max(1e-9, 1 - down)), bottomLeft, down);
            else
                color = Mix(Mix(bottomLeft, bottomRight, 1 - (1 - across) / std::max(1e-9, down)), topRight, 1 - down);
            image.setPixel(x, y, color.rgb());
        }
    return image;
}

void FillGradient(QPainter& painter, const QRect& rect, const corners& colors)
{
    if (!rect.isEmpty())
        painter.drawImage(rect, CornerGradient(rect.size(), colors));
}

void Dot(QPainter& painter, int x, int y, const QColor& color)
{
    painter.fillRect(x, y, 1, 1, color);
}

QColor Face(const QStyleOption& option)
{
    return option.palette.color(QPalette::Button);
}

QColor DisabledFrame(const QStyleOption& option)
{
    const QColor face = Face(option);
    return QColor(std::max(face.red() - 0x20, 0), std::max(face.green() - 0x20, 0), std::max(face.blue() - 0x20, 0));
}

struct Look {
    explicit Look(const QStyleOption& option)
        : enabled(option.state & QStyle::State_Enabled), pressed(option.state & QStyle::State_Sunken),
          hot(enabled && option.state & QStyle::State_MouseOver), checked(option.state & QStyle::State_On),
          mixed(option.state & QStyle::State_NoChange), readOnly(option.state & QStyle::State_ReadOnly)
    {}

    bool enabled, pressed, hot, checked, mixed, readOnly;
};

corners ButtonState(const QStyleOption& option)
{
    const Look look(option);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    if (look.pressed)
        return {0xC1CCD1, 0xC1CCD1, 0xEEF1F2, 0xFFEEF1F2};
    if (look.hot)
        return Even(0x99EFEF);
    if (look.checked || look.mixed)
        return {0xBDCBD6, 0xC6CFD6, 0xEFF3F7, 0xFFEFF3F7};
    if (option.state & QStyle::State_HasFocus || (button && button->features & QStyleOptionButton::DefaultButton))
        return Even(0xEFEFEF);
    return {0xEFEFEF, 0xEFEFEF, 0xD6DFE2, 0xFFD6DFE2};
}

void DrawButton(const QStyleOption& option, QPainter& painter)
{
    const QRect& whole = option.rect;
    const QColor face = Face(option);
    CGdiUtil::DrawFrame(painter, whole, face);
    CGdiUtil::DrawFrame(painter, whole.adjusted(1, 1, -1, -1), kButtonFrame);
    FillGradient(painter, whole.adjusted(2, 2, -2, -2), ButtonState(option));
    FillGradient(painter, whole.adjusted(4, 4, -4, -4), {0xFFFFFF, 0xFFFFFF, 0xDEDEDE, 0xDEDEDE});

    // Rounded corners: each corner of the dark ring, of the state ring, and the dark pixels beside it.
    const int left = whole.left(), top = whole.top(), right = whole.right(), bottom = whole.bottom();
    for (const auto& [x, y, inward, downward] : {std::tuple{left, top, 1, 1}, std::tuple{right, top, -1, 1},
                                                 std::tuple{left, bottom, 1, -1}, std::tuple{right, bottom, -1, -1}}) {
        Dot(painter, x + inward, y + downward, face);
        Dot(painter, x + 2 * inward, y + 2 * downward, FromColorRef(0xA57D7D));
        Dot(painter, x + inward, y + 2 * downward, FromColorRef(0xAD9696));
        Dot(painter, x + 2 * inward, y + downward, FromColorRef(0xAD9696));
    }
}

corners IndicatorState(const Look& look)
{
    if (look.pressed)
        return {0xA5B2B5, 0xCED7D6, 0xCED7D6, 0xDEEFF7};
    if (look.hot)
        return {0xCEF3FF, 0x63CBFF, 0x63CBFF, 0x31B2FF};
    return {0xD6DFDE, 0xEFF3F7, 0xEFF3F7, 0xFFFFFF};
}

// Invalid where nothing is filled.
QColor IndicatorCentre(const Look& look)
{
    if (look.mixed)
        return FromColorRef(!look.enabled ? 0xBDCBCE : look.pressed ? 0x188A18 : look.hot ? 0x21A221 : 0x73C373);
    if (look.hot && !look.pressed)
        return FromColorRef(look.checked ? 0xF7F7F7 : 0xE7E7E7);
    return {};
}

QRect Square(const QRect& rect, int size)
{
    return {rect.left(), rect.top() + (rect.height() - size) / 2, size, size};
}

void DrawCheckBox(const QStyleOption& option, QPainter& painter)
{
    const Look look(option);
    const QRect box = Square(option.rect, kCheckBoxSize);
    CGdiUtil::DrawFrame(painter, box, look.enabled ? kFrame : DisabledFrame(option));
    const QRect inside = box.adjusted(1, 1, -1, -1);
    if (look.enabled)
        FillGradient(painter, inside, IndicatorState(look));
    else
        painter.fillRect(inside, Face(option));
    if (const QColor centre = IndicatorCentre(look); centre.isValid())
        painter.fillRect(box.adjusted(3, 3, -3, -3), centre);
    if (look.checked) {
        // Seven runs of three pixels, down and up again.
        constexpr int kRunTops[] = {5, 6, 7, 6, 5, 4, 3};
        for (int column = 0; column < int(std::size(kRunTops)); ++column)
            painter.fillRect(box.left() + 3 + column, box.top() + kRunTops[column], 1, 3,
                             look.enabled ? kMark : kDisabledMark);
    }
}

void DrawRadioButton(const QStyleOption& option, QPainter& painter)
{
    const Look look(option);
    const QColor face = Face(option);
    const QRect square = Square(option.rect, kRadioSize);
    const QRect inside = square.adjusted(1, 1, -1, -1);
    if (!look.enabled)
        painter.fillRect(inside, face);
    else if (look.pressed || look.hot)
        FillGradient(painter, inside, IndicatorState(look));
    if (const QColor centre = IndicatorCentre(look); centre.isValid())
        painter.fillRect(square, centre);

    // Rectangles of the outlines are one pixel smaller than the boxes that they fill to.
    const auto outline = [&](int inset, const QColor& color) {
        painter.setPen(color);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(square.adjusted(inset, inset, -inset - 1, -inset - 1));
    };
    if (look.checked) {
        const QRect dot = square.adjusted(3, 3, -3, -3);
        if (look.enabled)
            FillGradient(painter, dot, {0x21A221, 0x21A221, 0x187A18, 0x187A18});
        else
            painter.fillRect(dot, kDisabledMark); // so that a disabled choice still shows which it is
        // Rounded off to a dot within the two face-coloured rings at 3 and 4 pixels in, whatever the scale.
        QPainterPath corners;
        corners.addRect(dot);
        corners.addEllipse(QRectF(square).adjusted(5, 5, -5, -5));
        painter.fillPath(corners, face);
    }
    if (!look.hot) {
        QPainterPath outside;
        outside.addRect(square);
        outside.addEllipse(square.adjusted(2, 2, -2, -2));
        painter.fillPath(outside, face);
    }
    outline(2, look.enabled ? kFrame : DisabledFrame(option));
}

// The outer ring, and inside it a ring of the window colour, of the button face where nothing can be typed.
void DrawFieldFrame(const QStyleOption& option, QPainter& painter)
{
    const Look look(option);
    CGdiUtil::DrawFrame(painter, option.rect, kFrame);
    const QColor inner = !look.enabled || look.readOnly ? Face(option) : option.palette.color(QPalette::Base);
    CGdiUtil::DrawFrame(painter, option.rect.adjusted(1, 1, -1, -1), inner);
}

// Each of the three lines runs at 45 degrees from its first point to its last, which it leaves out.
void DrawChevron(QPainter& painter, QPoint centre, const QColor& color)
{
    const QPoint lines[3][3] = {{{-4, -2}, {0, 2}, {5, -3}}, {{-3, -2}, {0, 1}, {4, -3}}, {{-3, -3}, {0, 0}, {4, -4}}};
    for (const auto& line : lines)
        for (int part = 0; part < 2; ++part) {
            const QPoint from = centre + line[part], to = centre + line[part + 1];
            const int step = to.y() > from.y() ? 1 : -1;
            for (int i = 0; i < to.x() - from.x(); ++i)
                Dot(painter, from.x() + i, from.y() + i * step, color);
        }
}

void DrawDropButton(const QRect& button, const Look& look, QPainter& painter)
{
    const bool down = look.pressed || look.checked;
    FillGradient(painter, button,
                 down ? corners{0xDEAEA5, 0xF7CBBD, 0xDE8273, 0xF7C7B5}
                      : corners{0xEFC7B5, 0xE7AE94, 0xDEA284, 0xDEA68C});
    const uint32_t corner[] = {down ? 0xDEC3BDu : 0xEFDBCEu, down ? 0xDEB6ADu : 0xEFCFC6u, down ? 0xFFE3DEu : 0xE7CFC6u,
                               down ? 0xF7E3DEu : 0xE7CBBDu};
    Dot(painter, button.left(), button.top(), FromColorRef(corner[0]));
    Dot(painter, button.right(), button.top(), FromColorRef(corner[1]));
    Dot(painter, button.left(), button.bottom(), FromColorRef(corner[2]));
    Dot(painter, button.right(), button.bottom(), FromColorRef(corner[3]));
    FillGradient(painter, button.adjusted(1, 1, -1, -1),
                 down ? corners{0xF78E6B, 0xF79684, 0xEF9E8C, 0xEFDFD6}
                      : corners{0xFFFFFF, 0xFFE3CE, 0xFFDFC6, 0xFFDBBD});
    const QPoint centre(button.left() + button.width() / 2, button.top() + button.height() / 2);
    DrawChevron(painter, centre, FromColorRef(look.enabled ? 0x84614A : 0xC6CBCE));
}

QRect DropButton(const QRect& combo)
{
    const QRect inner = combo.adjusted(2, 2, -2, -2);
    return {inner.right() + 1 - kDropButtonWidth, inner.top(), kDropButtonWidth, inner.height()};
}

class FlatStyle : public ApplicationStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight: return kCheckBoxSize;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return kRadioSize;
        case PM_CheckBoxLabelSpacing: return kCheckBoxTextLeft - kCheckBoxSize;
        case PM_RadioButtonLabelSpacing: return kRadioTextShift.x();
        default: return ApplicationStyle::pixelMetric(metric, option, widget);
        }
    }

    // The square at the left, or at the right of a right-to-left box (text first); the text beside it.
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        const QRect& whole = option->rect;
        const auto beside = [&](int size, QPoint shift) {
            const QRect square = Square(whole, size);
            const bool indicator = element == SE_CheckBoxIndicator || element == SE_RadioButtonIndicator;
            const QRect rect =
                indicator ? square
                          : QRect(square.right() + 1, whole.top(), whole.right() - square.right(), whole.height())
                                .translated(shift);
            return visualRect(option->direction, whole, rect);
        };
        switch (element) {
        case SE_CheckBoxIndicator:
        case SE_CheckBoxContents: return beside(kCheckBoxSize, {kCheckBoxTextLeft - kCheckBoxSize, 0});
        case SE_RadioButtonIndicator:
        case SE_RadioButtonContents: return beside(kRadioSize, kRadioTextShift);
        default: return ApplicationStyle::subElementRect(element, option, widget);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        painter->save();
        const auto restore = qScopeGuard([painter] { painter->restore(); });
        painter->setRenderHint(QPainter::Antialiasing, false);
        switch (element) {
        case PE_PanelButtonCommand: return DrawButton(*option, *painter);
        case PE_IndicatorCheckBox: return DrawCheckBox(*option, *painter);
        case PE_IndicatorRadioButton: return DrawRadioButton(*option, *painter);
        case PE_Frame:
        case PE_FrameLineEdit: return DrawFieldFrame(*option, *painter);
        case PE_FrameGroupBox: {
            painter->setPen(kFrame);
            painter->setBrush(Qt::NoBrush);
            // The rectangle takes in the title, which stands above the outline.
            const auto* group = qobject_cast<const QGroupBox*>(option->styleObject);
            const int title = group && !group->title().isEmpty() ? group->fontMetrics().height() + 3 : 0;
            return painter->drawRoundedRect(option->rect.adjusted(0, title, -1, -1), 3, 3);
        }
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
        const QColor text = !look.enabled  ? kDisabledText
                            : look.checked ? kCheckedText
                                           : option->palette.color(QPalette::ButtonText);
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            label.palette.setColor(group, QPalette::ButtonText, text);
        ApplicationStyle::drawControl(element, &label, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        if (control != CC_ComboBox || (part != SC_ComboBoxArrow && part != SC_ComboBoxEditField))
            return ApplicationStyle::subControlRect(control, option, part, widget);
        const QRect button = DropButton(option->rect);
        if (part == SC_ComboBoxArrow)
            return button;
        const QRect inner = option->rect.adjusted(2, 2, -2, -2);
        return QRect(inner.left() + 1, inner.top(), button.left() - inner.left() - 1, inner.height());
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        painter->save();
        const auto restore = qScopeGuard([painter] { painter->restore(); });
        painter->setRenderHint(QPainter::Antialiasing, false);
        switch (control) {
        case CC_ComboBox: {
            painter->fillRect(option->rect, option->palette.base());
            QStyleOption frame = *option;
            frame.state &= ~State_ReadOnly;
            DrawFieldFrame(frame, *painter);
            return DrawDropButton(DropButton(option->rect), Look(*option), *painter);
        }
        case CC_SpinBox:
            // The base style's buttons, in this frame.
            ApplicationStyle::drawComplexControl(control, option, painter, widget);
            return DrawFieldFrame(*option, *painter);
        default: return ApplicationStyle::drawComplexControl(control, option, painter, widget);
        }
    }
};

} // namespace

void EnableFlatControls(bool enable)
{
    QApplication::setStyle(enable ? new FlatStyle : new ApplicationStyle);
}
