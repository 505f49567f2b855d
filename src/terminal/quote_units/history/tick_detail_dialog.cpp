#include "terminal/quote_units/history/tick_detail_dialog.h"

#include "platform/format.h"
#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/transfer/export_dialogs.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/view_registry.h"

#include <QKeyEvent>

namespace {

enum Slot { kChart, kPanel };

constexpr struct {
    const char* tab;
    UnitType type;
    int style;
} kPanels[] = {{"分笔", UnitType::TICK_UNIT, TICK_SMALL},
               {"分钟", UnitType::FSB_UNIT, FSB_SMALL},
               {"详盘", UnitType::MMP_UNIT, MMP_SMALL},
               {"数值", UnitType::HISK_UNIT, 0}};
constexpr int kPanelCount = std::size(kPanels);
int currentPanel = 0; // lives on from one window to the next

constexpr int kNarrowestPanel = 158;
constexpr int kWidestPanel = 300;
constexpr int kDividerReach = 4;

} // namespace

void ShowHistoryDay(const SecurityId& security, const HistoryDay& day, CTickDetailDlg::DayStepper stepDay,
                    QWidget* parent)
{
    auto* dialog = new CTickDetailDlg(security, day, std::move(stepDay), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->show();
}

CTickDetailDlg::CTickDetailDlg(SecurityId security, const HistoryDay& day, DayStepper stepDay, QWidget* parent)
    : QDialog(parent), m_security(std::move(security)), m_day(day), m_stepDay(std::move(stepDay)),
      m_tabs(new CTabBar(this, CTabBar::Style::EqualCells)), m_divider(new QWidget(this))
{
    setObjectName("historyDay");
    setMinimumSize(520, 360);
    resize(860, 540);
    for (int panel = 0; panel < kPanelCount; ++panel)
        m_tabs->AddItem({.text = kPanels[panel].tab, .command = panel + 1}); // a tab of 0 would do nothing
    connect(m_tabs, &CTabBar::Activated, this, [this](int command) { ShowPanel(command - 1); });
    m_divider->setObjectName("divider");
    m_divider->setCursor(Qt::SplitHCursor);
    m_divider->installEventFilter(this);
    connect(&FrameEvents::Instance(), &FrameEvents::MarketDataReloaded, this, &CTickDetailDlg::ShowDay);
    connect(&FrameEvents::Instance(), &FrameEvents::ConnectionChanged, this, &CTickDetailDlg::ShowDay);
    Bind(CMD_EXPORT_DATA, {[this] { ExportWindow(*this, Format("%d-%s", m_day.bar.date, m_security.code)); }});

    m_units.CreateUnit(kChart, UnitType::ZST_UNIT, ZST_BIG)->installEventFilter(this);
    CreatePanel();
    setFocus();
}

void CTickDetailDlg::CreatePanel()
{
    m_tabs->SetCurSel(currentPanel);
    m_units.CreateUnit(kPanel, kPanels[currentPanel].type, kPanels[currentPanel].style)->installEventFilter(this);
    LayoutUnits();
    ShowDay();
}

void CTickDetailDlg::ShowDay()
{
    constexpr const char* kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    const StockIndex stock = g_stockTable->FindIndex(m_security.code, m_security.market);
    const int date = m_day.bar.date;
    setWindowTitle(g_stockTable->GetName(stock) +
                   Format("(%s) %04d年%02d月%02d日 %s PageUp/PageDown:前后日 +:切换 Up/Down:上下翻", m_security.code,
                          date / 10000, date / 100 % 100, date % 100, kWeekdays[GetWeekday(date)]));
    m_units.SendToAll(UM_SET_STOCK, stock);
    m_units.SendToAll(UM_SET_HISTORY_DATE, date);
    if (auto* figures = dynamic_cast<CHiskUnit*>(m_units.At(kPanel)))
        figures->SetDay(m_day);
    m_units.ReloadAll();
}

void CTickDetailDlg::StepDay(int step)
{
    if (const std::optional<HistoryDay> day = m_stepDay(step); day && day->bar.date != m_day.bar.date) {
        m_day = *day;
        ShowDay();
    }
}

void CTickDetailDlg::ShowPanel(int panel)
{
    if (std::exchange(currentPanel, panel) != panel)
        CreatePanel();
}

void CTickDetailDlg::LayoutUnits()
{
    const int panelWidth = g_settings.fixedWidth;
    const int split = width() - panelWidth;
    const int tabsTop = height() - m_tabs->sizeHint().height();
    m_units.At(kChart)->Place({0, 0, split, height()});
    m_units.At(kPanel)->Place({split, 0, panelWidth, tabsTop});
    m_tabs->setGeometry(split, tabsTop, panelWidth, height() - tabsTop);
    m_divider->setGeometry(split - kDividerReach, 0, 2 * kDividerReach + 1, tabsTop);
    m_divider->raise();
}

MsgResult CTickDetailDlg::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message == UM_UNIT_RELAY && UnitRelay(wParam) == UnitRelay::CursorTime)
        return SendMsg(m_units.At(kPanel), UM_SYNC_TIME, lParam);
    return m_units.ProcessMsg(message, wParam);
}

void CTickDetailDlg::StartTextExport(const QString&, std::function<void()>)
{
    ShowMessageBox("仅分时成交明细能导出文本数据!");
}

void CTickDetailDlg::keyPressEvent(QKeyEvent* event)
{
    const auto sendTo = [&](int slot) {
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        static_cast<QObject*>(m_units.At(slot))->event(&copy);
        return copy.isAccepted();
    };
    switch (event->key()) {
    case Qt::Key_PageUp: return StepDay(-1);
    case Qt::Key_PageDown: return StepDay(1);
    case Qt::Key_Plus: {
        // On the main keys "+" itself needs Shift.
        const bool back = event->modifiers() == (Qt::ShiftModifier | Qt::KeypadModifier);
        return ShowPanel((currentPanel + (back ? kPanelCount - 1 : 1)) % kPanelCount);
    }
    case Qt::Key_Escape:
        if (!sendTo(kChart))
            reject();
        return;
    }
    if (QKeySequence(event->keyCombination()) == g_commands.Find(CMD_INTRADAY_STATISTICS)->key) {
        g_commands.Run(CMD_INTRADAY_STATISTICS, this);
        return;
    }
    sendTo(kChart);
    sendTo(kPanel);
}

void CTickDetailDlg::resizeEvent(QResizeEvent*)
{
    LayoutUnits();
}

bool CTickDetailDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Whichever unit has the focus, the window sees each key first and passes it to both.
    if (event->type() == QEvent::KeyPress && qobject_cast<CUnit*>(watched)) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        event->accept();
        return true;
    }
    return watched == m_divider ? DragDivider(*event) : QDialog::eventFilter(watched, event);
}

bool CTickDetailDlg::DragDivider(const QEvent& event)
{
    if (event.type() == QEvent::MouseMove) {
        const int x = m_divider->mapToParent(static_cast<const QMouseEvent&>(event).pos()).x();
        if (static_cast<const QMouseEvent&>(event).buttons().testFlag(Qt::LeftButton))
            g_settings.fixedWidth = std::clamp(width() - x, kNarrowestPanel, kWidestPanel);
        LayoutUnits();
    } else if (event.type() == QEvent::MouseButtonRelease) {
        // The side columns of the views have the same width.
        for (CTerminalView* view : g_viewRegistry.Views())
            view->ApplyColors();
    }
    return event.type() == QEvent::MouseButtonPress;
}
