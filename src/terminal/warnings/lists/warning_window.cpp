#include "terminal/warnings/lists/warning_window.h"

#include "libs/formula/index_info.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/prices.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/sectors/choice_dialogs.h"
#include "terminal/warnings/lists/remote_query.h"
#include "terminal/warnings/signal_icons.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>

#include <span>

namespace {

struct WindowKind {
    const char* title;
    const char* section; // of user.ini
    int settingsCommand;
    int column;    // at first, of windows from the screen's right edge, 1 or 2
    int row;       // and from its bottom
    int rowMargin; // besides the rows, above the bottom edge
};

constexpr WindowKind kKinds[] = {
    {"市场雷达", "WarnGPDlg", CMD_RADAR_SETTINGS, 1, 1, 80},
    {"条件预警", "TJWarnGPDlg", CMD_WARN_SETTINGS, 1, 2, 105},
    {"服务器智能预警", "ServTJWarnGPDlg", CMD_SERVER_WARN_SETTINGS, 1, 3, 130},
    {"自选股远程预警", "ServTJWarnGPDlg_Self", CMD_SERVER_WARN_SETTINGS, 2, 3, 130},
};
constexpr QSize kFirstSize(380, 170);

// Of the list's width less 20 pixels, in 288ths.
constexpr int kColumnShares[] = {70, 42, 54, 42, 78};
constexpr int kServerColumnShares[] = {70, 42, 126, 50};
constexpr int kAllShares = 288;
constexpr int kUnsharedWidth = 20;

// The wParam of UM_FLASH_BUY and UM_FLASH_SELL.
constexpr int kFlashBuyFunction = 6;
constexpr int kFlashSellFunction = 1;

std::array<QPointer<CWarnGPDlg>, std::size(kKinds)> openWindows;
// For this run only; the two server lists share theirs.
std::array<QSize, size_t(WarningKind::Server) + 1> lastSizes;
// Places that user.ini could not take stay here for the run, without a word; the next place saved writes them too.
UnsavedProfile unsavedPlaces;

QSize& LastSize(WarningKind kind)
{
    return lastSizes[std::min(size_t(kind), size_t(WarningKind::Server))];
}

// The functions have the multi-minute period before the day, and the period lists after the month.
int FunctionOfPeriodSlot(int slot)
{
    constexpr int kPositions[kPeriodSlotCount] = {0, 1, 2, 3, 4, 6, 7, 8, 5, 9, 10, 11};
    constexpr int kHourSlot = 4;
    return kFunctionFirstPeriod + kPositions[PeriodName(slot).isEmpty() ? kHourSlot : slot];
}

} // namespace

QPoint WarnWindowPlace(WarningKind kind, std::optional<QPoint> saved, QSize client, QSize screen)
{
    const auto onScreen = [screen](QPoint at) {
        return at.x() >= -179 && at.x() < screen.width() - 30 && at.y() >= -79 && at.y() < screen.height() - 30;
    };
    if (saved && onScreen(*saved))
        return *saved;
    // On a screen too small for the kind's place the window is pulled in from the top and left edges, so the two
    // server lists still stand side by side rather than both in the middle.
    const WindowKind& place = kKinds[size_t(kind)];
    const QPoint first(screen.width() - place.column * (client.width() + 8),
                       screen.height() - place.row * client.height() - place.rowMargin);
    return onScreen(first) ? first : QPoint(std::max(first.x(), 0), std::max(first.y(), 0));
}

bool FlashesCaption(WarningKind kind, bool popUp, bool windowOpen, bool programInFront)
{
    return windowOpen && (popUp || kind >= WarningKind::Server) && !programInFront;
}

bool CWarnGPDlg::IsShown(WarningKind kind)
{
    const auto shown = [](WarningKind each) {
        const QPointer<CWarnGPDlg>& window = openWindows[size_t(each)];
        return window && window->isVisible();
    };
    return kind >= WarningKind::Server ? shown(WarningKind::Server) || shown(WarningKind::ServerOwnStocks)
                                       : shown(kind);
}

void CWarnGPDlg::Show(WarningKind kind, bool activate)
{
    QPointer<CWarnGPDlg>& window = openWindows[size_t(kind)];
    if (!window || window->isHidden())
        window = new CWarnGPDlg(kind);
    window->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (activate) {
        window->m_keysOwner = nullptr;
        window->showNormal();
        window->raise();
        return window->activateWindow();
    }
    if (!window->isHidden())
        return;
    window->m_keysOwner = QApplication::activeWindow();
    window->m_keysFocus = QApplication::focusWidget();
    window->m_poppedUpAt = Clock::Ticks();
    window->showNormal();
}

bool CWarnGPDlg::event(QEvent* event)
{
    // Not activating a new window is only a wish to the platform. When it activates one that popped up by itself
    // anyway, the keys go back to the window they were typed in; a click later activates it as any other.
    constexpr std::chrono::milliseconds kActivatedByTheShow{500};
    if (event->type() == QEvent::WindowActivate && m_keysOwner) {
        const QPointer<QWidget> owner = std::exchange(m_keysOwner, nullptr);
        if (Clock::Ticks() - m_poppedUpAt < kActivatedByTheShow) {
            owner->activateWindow();
            if (m_keysFocus)
                m_keysFocus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    return QDialog::event(event);
}

CWarnGPDlg::CWarnGPDlg(WarningKind kind)
    : QDialog(g_mainWindow), m_kind(kind), m_list(IsServerKind() ? MakeList({"股票名称", "时", "描述", "周期"}, 2)
                                                                 : MakeList({"股票名称", "时", "价", "量", "描述"}, 4)),
      m_switch(MakeButton("历史查询", this, [this] { OnSwitchButton(); }))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(315, 150);
    m_list->header()->hide();
    m_list->header()->setSectionResizeMode(QHeaderView::Fixed);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CWarnGPDlg::Analyse);
    g_drawKit.FollowScheme(m_list, [this] {
        QPalette colors = m_list->palette();
        colors.setColor(QPalette::Base, SchemeColor(ColorSlot::Background));
        colors.setColor(QPalette::Text, SchemeColor(ColorSlot::ChartText));
        m_list->setPalette(colors);
    });

    QPushButton* analyse = MakeButton("分析", this, [this] { Analyse(); });
    analyse->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_switch);
    buttons->addStretch();
    buttons->addWidget(MakeButton("存为板块", this, [this] { SaveAsSector(); }));
    buttons->addWidget(analyse);
    buttons->addWidget(MakeButton("设置", this, [this] { g_commands.Post(kKinds[size_t(m_kind)].settingsCommand); }));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(3);
    column->addWidget(m_list);
    column->addLayout(buttons);

    connect(&g_signalLog, &SignalLog::Changed, this, &CWarnGPDlg::Refresh, Qt::QueuedConnection);
    Refresh();
    RestorePlace();
    // Typing and the function keys reach the view behind from every control.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CWarnGPDlg::RestorePlace()
{
    const WindowKind& kind = kKinds[size_t(m_kind)];
    resize(LastSize(m_kind).isValid() ? LastSize(m_kind) : kFirstSize);
    const QRect desk = screen()->geometry();
    const Profile file = unsavedPlaces.Open(UserPath("user.ini"));
    std::optional<QPoint> saved;
    if (file.Has(kind.section, "left") && file.Has(kind.section, "top"))
        saved = QPoint(file.Int(kind.section, "left"), file.Int(kind.section, "top")) - desk.topLeft();
    move(desk.topLeft() + WarnWindowPlace(m_kind, saved, kFirstSize, desk.size()));
}

void CWarnGPDlg::ShareColumns()
{
    const std::span<const int> shares =
        IsServerKind() ? std::span<const int>(kServerColumnShares) : std::span<const int>(kColumnShares);
    const int room = m_list->viewport()->width() - kUnsharedWidth;
    for (int column = 0; column < int(shares.size()); ++column)
        m_list->setColumnWidth(column, room * shares[size_t(column)] / kAllShares);
}

void CWarnGPDlg::reject()
{
    // The save may wait for the folder while the events run, which may take the window away.
    const QPointer self(this);
    if (!isMinimized()) {
        LastSize(m_kind) = size();
        Profile file = unsavedPlaces.Open(UserPath("user.ini"));
        file.SetInt(kKinds[size_t(m_kind)].section, "left", x());
        file.SetInt(kKinds[size_t(m_kind)].section, "top", y());
        unsavedPlaces.Save(std::move(file));
    }
    if (self)
        QDialog::reject();
}

void CWarnGPDlg::Refresh()
{
    const bool radar = m_kind == WarningKind::Radar;
    const bool running = IsServerKind() || (radar ? g_settings.warnSwitch : g_settings.tjWarnSwitch);
    setWindowTitle(QString(kKinds[size_t(m_kind)].title) + (running ? "[运行中]" : "[已关闭]"));
    if (!IsServerKind())
        m_switch->setText(radar ? (running ? "关闭雷达" : "启动雷达") : (running ? "关闭预警" : "启动预警"));

    const QTreeWidgetItem* current = m_list->currentItem();
    const SignalRow selected = current ? m_rows[RowValue(*current)] : SignalRow();
    m_list->clear();
    m_rows = SignalRows(m_kind);
    const QIcon tones[] = {ToneIcon(SignalTone::Rising), ToneIcon(SignalTone::Falling), ToneIcon(SignalTone::Neutral)};
    for (int i = int(m_rows.size()); i-- > 0;) {
        const SignalRow& row = m_rows[i];
        QTreeWidgetItem* item = AddRow(
            *m_list, m_kind == WarningKind::Condition ? HintIcon(row.hint) : tones[int(row.tone)], TextsOf(row), i);
        if (row.stock == selected.stock && row.time == selected.time && row.text == selected.text)
            m_list->setCurrentItem(item);
    }
}

QStringList CWarnGPDlg::TextsOf(const SignalRow& row) const
{
    const stock_code_record* record = g_stockTable->GetRecord(row.stock);
    const QString time = row.time.toString("hh:mm");
    if (IsServerKind())
        return {record->Name(), time, row.text, PeriodName(row.periodSlot)};
    const bool marksOwn = m_kind == WarningKind::Radar && g_warnOptions.radarRange != RadarRange::OwnStocks;
    return {record->Name(), time, Format(GetPriceDecimals(record) == 2 ? "%5.2f" : "%5.3f", row.price),
            Format("%-5ld", row.volume), row.text + (marksOwn && IsInOwnList(record) ? "[自]" : "")};
}

void CWarnGPDlg::Analyse()
{
    if (!m_list->currentItem())
        return;
    const SignalRow row = m_rows[RowValue(*m_list->currentItem())];
    if (IsServerKind())
        ShowInAnalysisView(row.stock, FunctionOfPeriodSlot(row.periodSlot));
    else
        JumpToStock(row.stock);
    if (row.hint == TradeHint::Buy)
        PostMsg(g_mainWindow, UM_FLASH_BUY, kFlashBuyFunction, -row.stock);
    if (row.hint == TradeHint::Sell)
        PostMsg(g_mainWindow, UM_FLASH_SELL, kFlashSellFunction, -row.stock);
}

void CWarnGPDlg::SaveAsSector()
{
    StockList stocks;
    for (const SignalRow& row : m_rows)
        if (std::ranges::find(stocks, row.stock) == stocks.end())
            stocks.push_back(row.stock);
    SaveAsChosenSector(stocks, this);
}

void CWarnGPDlg::OnSwitchButton()
{
    if (IsServerKind())
        CRemoteWarnQueryDlg(g_mainWindow).exec();
    else if (m_kind == WarningKind::Condition && !g_settings.tjWarnSwitch && g_priceWarnList.empty())
        ShowMessageBox("你没有指定预警股票,不能启动条件预警!", PromptIcon::Information);
    else
        g_commands.Run(m_kind == WarningKind::Radar ? CMD_RADAR_SWITCH : CMD_WARN_SWITCH);
}

// Typing and the function keys work as they do in the view behind.
bool CWarnGPDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        ShareColumns();
    if (event->type() == QEvent::KeyPress && ForwardKeyToActiveView(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
