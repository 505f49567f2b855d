#include "terminal/controls/bars/paged_control_bar.h"

#include "libs/skin/gdi_util.h"
#include "terminal/core/common/ui_messages.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kNarrowestTab = 18;
constexpr int kWidestTab = 100;
constexpr int kHeaderHeight = 24;

constexpr std::pair<CMyControlBar::Command, int> kNavigation[] = {
    {CMyControlBar::Command::Back, UM_ASSIST_BACK},
    {CMyControlBar::Command::Forward, UM_ASSIST_FORWARD},
    {CMyControlBar::Command::Home, UM_ASSIST_RELOAD},
};

} // namespace

CBarTabHeader::CBarTabHeader(QWidget* parent) : QTabBar(parent)
{
    setObjectName("barTabs");
    setShape(RoundedSouth);
    setExpanding(false);
    setUsesScrollButtons(false);
    setFixedHeight(kHeaderHeight);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

bool CBarTabHeader::AddTab(const QString& title)
{
    return count() < kMaxTabs && addTab(title) >= 0;
}

QSize CBarTabHeader::tabSizeHint(int) const
{
    return {std::clamp(width() / std::max(count(), 1), kNarrowestTab, kWidestTab), kHeaderHeight};
}

void CBarTabHeader::paintEvent(QPaintEvent*)
{
    const QColor line(0x808080);
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xD2D2D2));
    for (int i = 0; i < count(); ++i) {
        const QRect tab = tabRect(i).adjusted(0, 0, 0, -2);
        const bool selected = i == currentIndex();
        if (selected) {
            CGdiUtil::GradientRect(painter, tab, Qt::white, QColor(0xE4E4E4), Qt::Vertical);
            CGdiUtil::DrawFrame(painter, tab.adjusted(0, -1, 0, 0), hasFocus() ? palette().highlight().color() : line);
        } else if (i + 1 != currentIndex()) {
            painter.fillRect(tab.right(), 4, 1, tab.height() - 7, line);
        }
        painter.setPen(selected ? QColor(220, 0, 0) : Qt::black);
        painter.drawText(tab, Qt::AlignCenter, fontMetrics().elidedText(tabText(i), Qt::ElideRight, tab.width() - 2));
    }
}

// With either button.
void CBarTabHeader::mousePressEvent(QMouseEvent* event)
{
    setCurrentIndex(tabAt(event->pos()));
}

CPagedControlBar::CPagedControlBar(QMainWindow* frame, const QString& title, QSize dockedSize, Buttons buttons)
    : CMyControlBar(frame, title, dockedSize, buttons), m_pages(new QStackedWidget), m_header(new CBarTabHeader)
{
    m_pages->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(m_pages, 1);
    column->addWidget(m_header);
    SetContent(content);
    EnableNavigation();
    connect(m_header, &QTabBar::currentChanged, this, &CPagedControlBar::SelectPage);
}

void CPagedControlBar::AddPage(const QString& title, QWidget* page, bool navigable)
{
    m_navigable.push_back(navigable);
    m_pages->addWidget(page);
    m_header->AddTab(title);
    EnableNavigation();
}

void CPagedControlBar::SelectPage(int index)
{
    QWidget* page = GetPage(index);
    if (!page || index == GetSelectedTab())
        return;
    m_pages->setCurrentIndex(index);
    m_header->setCurrentIndex(index);
    if (isVisible() && !m_header->hasFocus())
        page->setFocus();
    EnableNavigation();
    SendMsg(page, UM_PAGE_SELECTED);
    emit PageSelected(index);
}

int CPagedControlBar::GetSelectedTab() const
{
    return m_pages->currentIndex();
}

QWidget* CPagedControlBar::GetPage(int index) const
{
    return m_pages->widget(index);
}

int CPagedControlBar::GetPageCount() const
{
    return m_pages->count();
}

void CPagedControlBar::EnableNavigation()
{
    for (const auto& [command, message] : kNavigation)
        EnableCommand(command, GetSelectedTab() >= 0 && m_navigable[GetSelectedTab()]);
}

void CPagedControlBar::Run(Command command)
{
    for (const auto& [navigation, message] : kNavigation)
        if (command == navigation)
            SendMsg(m_pages->currentWidget(), message);
    CMyControlBar::Run(command);
}

MsgResult CPagedControlBar::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message != UM_ASSIST_SHOW && message != UM_FLASH_BUY && message != UM_FLASH_SELL && message != UM_ORDER_STOCK)
        return 0;
    for (int i = 0; i < GetPageCount(); ++i)
        SendMsg(GetPage(i), message, wParam, lParam);
    return GetPageCount();
}
