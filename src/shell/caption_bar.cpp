#include "shell/caption_bar.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/skin_button.h"
#include "platform/format.h"
#include "shell/dialogs.h"

#include <QBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace shell {
namespace {

constexpr int kHeight = 24;
constexpr QRect kIconPlace{4, 4, 16, 16};
constexpr int kTitleLeft = 25;

const char* SkinOf(int brokerNumber)
{
    switch (brokerNumber) {
    case 1: return "res_yotr";
    case 2: return "res_wemb";
    case 5: return "res_qaln";
    default: return "res_std";
    }
}

} // namespace

CCaptionBar::CCaptionBar(QWidget& frame, int brokerNumber)
    : QWidget(&frame), m_frame(frame), m_background(Format(":/shell/%s/caption.svg", SkinOf(brokerNumber)))
{
    setObjectName("captionBar");
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 5, 0);
    row->setSpacing(2);
    row->addStretch();
    m_minimize = AddButton("minimize", "最小化");
    m_maximize = AddButton("maximize", "最大化");
    m_restore = AddButton("restore", "还原");
    m_restore->hide();
    connect(AddButton("close", "关闭"), &QAbstractButton::clicked, &frame, &QWidget::close, Qt::QueuedConnection);
    connect(m_minimize, &QAbstractButton::clicked, &frame, &QWidget::showMinimized);
    connect(m_maximize, &QAbstractButton::clicked, this, &CCaptionBar::ToggleMaximized);
    connect(m_restore, &QAbstractButton::clicked, this, &CCaptionBar::ToggleMaximized);
    frame.installEventFilter(this);
}

CSkinButton* CCaptionBar::AddButton(const char* name, const QString& tip)
{
    auto* button = new CSkinButton;
    button->setObjectName(Format("%sFrame", name));
    button->setToolTip(tip);
    button->LoadStateBitmaps(StateArt::Flat());
    button->setIcon(CGdiUtil::Icon(Format(":/common/icons/%s.svg", name)));
    button->setIconSize({12, 12});
    button->setFixedSize(24, 20);
    button->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(button);
    return button;
}

void CCaptionBar::ToggleMaximized()
{
    m_frame.setWindowState(m_frame.windowState() ^ Qt::WindowMaximized);
}

bool CCaptionBar::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::WindowTitleChange) {
        update();
    } else if (event->type() == QEvent::WindowStateChange) {
        m_maximize->setVisible(!m_frame.isMaximized());
        m_restore->setVisible(m_frame.isMaximized());
    }
    return false;
}

void CCaptionBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CGdiUtil::DrawBitmap(painter, m_background, rect());
    CGdiUtil::DrawBitmap(painter, kProgramIcon, kIconPlace);
    const QRect title(kTitleLeft, 0, m_minimize->x() - kTitleLeft, height());
    painter.setPen(Qt::black);
    painter.drawText(title, Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(m_frame.windowTitle(), Qt::ElideRight, title.width()));
}

void CCaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && !m_frame.isMaximized())
        m_grabOffset = event->globalPosition().toPoint() - m_frame.pos();
}

void CCaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grabOffset && event->buttons() == Qt::LeftButton)
        m_frame.move(event->globalPosition().toPoint() - *m_grabOffset);
}

void CCaptionBar::mouseReleaseEvent(QMouseEvent*)
{
    m_grabOffset.reset();
}

void CCaptionBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ToggleMaximized();
}

void CCaptionBar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    menu.addAction("关于", this, [this] { ShowAbout(&m_frame); });
    menu.addAction("退出", &m_frame, &QWidget::close);
    menu.exec(event->globalPos());
}

} // namespace shell
