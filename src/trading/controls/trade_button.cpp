#include "trading/controls/trade_button.h"

#include "libs/skin/gdi_util.h"
#include "trading/session/settings/trade_settings.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr QColor kBorderColor = FromColorRef(0xB99D7E);
constexpr QColor kPressedColor = FromColorRef(0x665700);
constexpr QColor kFocusedColor = FromColorRef(0x996911);
constexpr QColor kFocusBandColor = FromColorRef(0x00E4FF);
constexpr int kFocusBandHeight = 2;
constexpr int kUsualWidth = 68;
constexpr QSize kPadding{18, 10};
constexpr QPoint kPressedShift{3, 1};

} // namespace

CTradeButton::CTradeButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

QSize CTradeButton::sizeHint() const
{
    return minimumSizeHint().expandedTo({kUsualWidth, 0});
}

QSize CTradeButton::minimumSizeHint() const
{
    return fontMetrics().size(Qt::TextShowMnemonic, text()) + kPadding;
}

QColor CTradeButton::CaptionColor() const
{
    if (isDown())
        return kPressedColor;
    if (hasFocus())
        return kFocusedColor;
    return isEnabled() ? g_tradeColors.text : palette().color(QPalette::Disabled, QPalette::ButtonText);
}

void CTradeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect border = rect().adjusted(1, 1, 0, 0);
    QRect face = border.adjusted(1, 1, -1, -1);
    if (hasFocus() && !isDown()) {
        painter.fillRect(face, kFocusBandColor);
        face.adjust(0, 0, 0, -kFocusBandHeight);
    }
    const QColor base = g_tradeColors.frame.isValid() ? g_tradeColors.frame : palette().color(QPalette::Button);
    if (face.isValid())
        CGdiUtil::GradientRect(painter, face, HLS_TRANSFORM(base, 99, 0), base, Qt::Vertical);
    CGdiUtil::DrawFrame(painter, border, kBorderColor);

    painter.setPen(CaptionColor());
    painter.drawText(border.translated(isDown() ? kPressedShift : QPoint()), Qt::AlignCenter | Qt::TextShowMnemonic,
                     text());
}

void CTradeButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return QPushButton::keyPressEvent(event);
    // A key that is held down must not go on to press the button that the focus has moved to.
    if (!event->isAutoRepeat())
        click();
}

CTradeButton* MakeTradeButton(const QString& text, const QString& name, QObject* context, std::function<void()> action)
{
    auto* button = new CTradeButton(text);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, context, std::move(action));
    return button;
}
