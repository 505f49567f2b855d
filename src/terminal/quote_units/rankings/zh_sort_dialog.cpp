#include "terminal/quote_units/rankings/zh_sort_dialog.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/tips/mark_tips.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/sessions.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/transport/session_state.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"

#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>

namespace {

constexpr int kRankingPurpose = 149;

bool g_oneRow = false;
QPointer<CZhSortDlg> g_window;

int CommandOf(int position)
{
    return CMD_FIRST_RANKING + position + (position >= 8);
}

void ChooseLayout(bool oneRow)
{
    g_oneRow = oneRow;
    if (g_window)
        g_window->ApplyLayout();
}

} // namespace

void RegisterRankingCommands(CommandRegistry& commands)
{
    for (int position = 0; const int category : kRankingCategories) {
        const auto show = [category] {
            g_window = ShowToolWindow<CZhSortDlg>();
            g_window->SetCategory(category);
        };
        commands.Add({.id = CommandOf(position),
                      .text = CategoryNames().at(category),
                      .icon = category == kCategoryAShares ? "ranking" : "",
                      .functions = {{FunctionGroup::Frame, category == kCategoryWarrants ? 811 : 81 + position}},
                      .action = {show}});
        ++position;
    }
    for (const bool oneRow : {false, true})
        commands.Add({.id = oneRow ? CMD_RANKING_ROW : CMD_RANKING_GRID,
                      .text = oneRow ? "1行4列" : "3行3列",
                      .action = {.run = [=] { ChooseLayout(oneRow); }, .checked = [=] { return g_oneRow == oneRow; }}});
}

int RankingWindowBottomGap(bool simpleMode, bool statusBarShown, bool bigStatusBar)
{
    constexpr int kAboveScreenBottom = 20;
    constexpr int kLowerInSimpleMode = 4;
    constexpr int kStatusBar = 28;
    constexpr int kBigStatusBar = 31;
    const int statusBar = !statusBarShown ? 0 : bigStatusBar ? kBigStatusBar : kStatusBar;
    return kAboveScreenBottom - (simpleMode ? kLowerInSimpleMode : 0) + statusBar;
}

MenuItems RankingMenu()
{
    return {MenuRange(CMD_FIRST_RANKING, int(kRankingCategories.size()) + 1), kMenuSeparator, CMD_RANKING_GRID,
            CMD_RANKING_ROW};
}

CZhSortDlg::CZhSortDlg(QWidget* parent)
    : CCaptionButtonDlg(parent), m_rowButton(AddCaptionButton(QIcon(":/terminal/panels/row.svg"), "1行4列")),
      m_gridButton(AddCaptionButton(QIcon(":/terminal/panels/grid.svg"), "3行3列"))
{
    for (QToolButton* button : {m_rowButton, m_gridButton}) {
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [=, this] { ChooseLayout(button == m_rowButton); });
    }
    // Room for six rows in each of three lists, or twenty in one.
    Client()->setFixedSize(840, 438);
    Client()->setMouseTracking(true);
    Client()->installEventFilter(this);
    m_board.SetArea(Client()->rect());
    m_timer.callOnTimeout(this, &CZhSortDlg::RefreshPeriodically);
    ApplyLayout();
    adjustSize();
}

void CZhSortDlg::showEvent(QShowEvent* event)
{
    CCaptionButtonDlg::showEvent(event);
    if (event->spontaneous())
        return;
    const auto* statusBar =
        g_mainWindow ? g_mainWindow->findChild<QStatusBar*>({}, Qt::FindDirectChildrenOnly) : nullptr;
    const bool statusBarShown = statusBar && statusBar->isVisibleTo(g_mainWindow);
    const int gap = RankingWindowBottomGap(g_settings.simpleMode != 0, statusBarShown, g_settings.bigStatusBar != 0);
    // The work area, so that no panel of the desktop covers it; on a screen too low for it the title bar stays on it.
    const QRect room = screen()->availableGeometry();
    move(room.right() + 1 - width(), std::max(room.top(), room.bottom() + 1 - gap - height()));
}

void CZhSortDlg::SetCategory(int category)
{
    if (std::exchange(m_board.category, category) != category)
        m_board.SetLists({});
    Refresh();
}

void CZhSortDlg::ApplyLayout()
{
    using enum RankingType;
    if (g_oneRow)
        m_board.SetCells({Rise, Fall, SpeedUp, VolumeRatio}, 1);
    else
        m_board.SetCells({Rise, Fall, Range, SpeedUp, SpeedDown, VolumeRatio, OrdersTop, OrdersBottom, Amount}, 3);
    m_rowButton->setChecked(g_oneRow);
    m_gridButton->setChecked(!g_oneRow);
    if (isVisible())
        Refresh();
}

// A change shows the grid alone until its answer; a periodic refresh keeps the lists on screen meanwhile.
void CZhSortDlg::Refresh(Occasion occasion)
{
    setWindowTitle(m_board.Caption());
    if (occasion == Occasion::Change)
        m_timer.start(std::chrono::seconds(2 * g_settings.hqRefreshTime));
    if (g_isOnline) {
        m_hasData = occasion == Occasion::Timer;
        m_requests.Renew();
        m_requests.Stamp(kRankingPurpose);
        g_quoteProtocol->RequestRankings(m_board.category, m_board.RowsPerList());
    } else {
        m_board.SetLists(RankLocally(m_board.category));
        m_hasData = true;
    }
    update();
}

void CZhSortDlg::RefreshPeriodically()
{
    if (g_downloadingData || (g_connectConfig.littleFluxVersion && !IsNearTradingTime(5)))
        return;
    const GatedRequests gated;
    Refresh(Occasion::Timer);
}

MsgResult CZhSortDlg::ProcessMsg(int message, MsgParam wParam, MsgParam)
{
    if (message != UM_HQ_ANSWER)
        return 0;
    if (IsAnswerDamaged(QuoteChannel(wParam)))
        return 1; // the lists shown stay until the next refresh
    if (GetAnswerHeader(QuoteChannel(wParam)).purpose != kRankingPurpose)
        return 1;
    m_board.SetLists(g_quoteProtocol->ReadRankings());
    m_hasData = true;
    Client()->update();
    return 1;
}

bool CZhSortDlg::eventFilter(QObject* client, QEvent* event)
{
    const auto point = [event] { return static_cast<QMouseEvent*>(event)->pos(); };
    switch (event->type()) {
    case QEvent::Paint: {
        Canvas canvas(Client());
        canvas.FillBar(Client()->rect(), KitFill::Background);
        if (m_hasData)
            m_board.Draw(canvas, Client());
        else
            m_board.DrawGrid(canvas, Client());
        return true;
    }
    case QEvent::MouseMove: g_markTips.OnMouseMove(point(), Client()); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_board.SelectAt(point()) && event->type() == QEvent::MouseButtonDblClick)
            OpenSelection();
        Client()->update();
        return true;
    default: return CCaptionButtonDlg::eventFilter(client, event);
    }
}

void CZhSortDlg::keyPressEvent(QKeyEvent* event)
{
    if (m_board.MoveSelection(event->key()))
        Client()->update();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OpenSelection();
    else if (!ForwardKeyToActiveView(*event))
        CCaptionButtonDlg::keyPressEvent(event);
}

void CZhSortDlg::contextMenuEvent(QContextMenuEvent* event)
{
    ShowContextMenu(RankingMenu(), event->globalPos(), this);
}

void CZhSortDlg::OpenSelection()
{
    if (const StockIndex stock = m_board.SelectedStock(); stock != kNoStock)
        JumpToStock(stock);
}
