#include "terminal/controls/bars/caption_button_dialog.h"

#include "libs/skin/gdi_util.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kButtonHeight = 22;
constexpr int kBorder = 2;

} // namespace

CCaptionButtonDlg::CCaptionButtonDlg(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint), m_captionRow(new QHBoxLayout), m_client(new QWidget)
{
    m_captionRow->setSpacing(kBorder);
    m_captionRow->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    column->setSpacing(kBorder);
    column->addLayout(m_captionRow);
    column->addWidget(m_client, 1);

    const auto addSystemButton = [this](const QString& name, const QString& tip, auto action) {
        QToolButton* button = AddCaptionButton(CGdiUtil::Icon(":/common/icons/" + name + ".svg"), {});
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setIconSize({12, 12});
        button->setFixedWidth(kButtonHeight);
        connect(button, &QToolButton::clicked, this, action);
    };
    addSystemButton("close", "关闭", &QWidget::close);
    addSystemButton("minimize", "最小化", &QWidget::showMinimized);
    connect(this, &QWidget::windowTitleChanged, this, qOverload<>(&QWidget::update));
}

QToolButton* CCaptionButtonDlg::AddCaptionButton(const QIcon& icon, const QString& label)
{
    auto* button = new QToolButton;
    button->setIcon(icon);
    button->setText(label);
    button->setToolButtonStyle(label.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFixedHeight(kButtonHeight);
    QPalette colors = button->palette();
    colors.setColor(QPalette::ButtonText, QColor(26, 43, 210));
    button->setPalette(colors);
    m_captionRow->insertWidget(1, button);
    return button;
}

void CCaptionButtonDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar(0, 0, width(), m_client->y());
    CGdiUtil::GradientRect(painter, bar, QColor(0xF4F7FB), QColor(0xCFDBEA), Qt::Vertical);
    CGdiUtil::DrawFrame(painter, rect(), QColor(0x7F93AA));
    const QRect title(8, 0, m_captionRow->itemAt(0)->geometry().right() - 8, bar.height());
    painter.drawText(title, Qt::AlignVCenter, fontMetrics().elidedText(windowTitle(), Qt::ElideRight, title.width()));
}

void CCaptionButtonDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() < m_client->y())
        m_grip = event->pos();
}

void CCaptionButtonDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grip)
        move(event->globalPosition().toPoint() - *m_grip);
}

void CCaptionButtonDlg::mouseReleaseEvent(QMouseEvent*)
{
    m_grip.reset();
}
