#include "trading/query/query_view.h"

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/column_order_dlg.h"
#include "trading/pages/page_host.h"
#include "trading/query/query_inputs.h"
#include "trading/query/summary_condition_dlg.h"
#include "trading/session/environment.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QAction>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

constexpr int kMargin = 4;

bool MayChangeCost(StructId query)
{
    return query == StructId::Positions && g_serverOptions.functions.changeCostPrice;
}

QString CurrentAccount()
{
    return CurrentSession().account + ' ' + CurrentSession().fundAccount;
}

} // namespace

CQueryView::CQueryView(PageId id)
    : CTradeView(id), m_traits(TraitsOf(id)), m_columns(BuildColumns(m_traits.query)),
      m_inputs(new CQueryInputs(m_traits)), m_list(new CQueryListCtrl), m_count(new QLabel)
{
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    page->setSpacing(kMargin);
    m_count->setObjectName("rowCount");
    SetUpList();
    if (m_traits.showsMoney)
        LayOutWithMoney();
    else
        LayOutWithInputs();
    setFocusProxy(m_list);
    connect(m_inputs, &CQueryInputs::Completed, this, &CQueryView::Query);
}

void CQueryView::SetUpList()
{
    std::vector<list_column> columns = ListColumnsOf(m_columns);
    const FieldId editable = MayChangeCost(m_traits.query) ? FieldId::CostPrice : FieldId::GiveUpQuantity;
    if (const int column = ColumnOf(editable, m_columns); column >= 0)
        columns[column].clickable = true;
    m_list->setObjectName("queryList");
    m_list->SetColumns(std::move(columns));
    m_list->EnableSummary(!CurrentSession().futuresOnly);

    using List = CQueryListCtrl;
    connect(m_list, &List::RowDoubleClicked, this, [this](int row) {
        if (!MayAct())
            return;
        m_list->CheckAllRows(false);
        m_list->SetRowCheck(row, true);
        RunRowAction();
    });
    connect(m_list, &List::EnterPressed, this,
            WhenFree([this] { m_traits.query == StructId::AllotmentNumbers ? Query() : RunRowAction(); }));
    connect(m_list, &List::clicked, this, &CQueryView::ShowInHost);
    connect(m_list, &List::CellClicked, this, &CQueryView::EditCell);
    connect(m_list, &List::CellEdited, this, &CQueryView::OnCellEdited);
    connect(m_list, &List::OutputRequested, this, WhenFree([this] { m_list->Output(CurrentPageTitle()); }));
    connect(m_list, &List::SummaryRequested, this, WhenFree([this] { ChooseSummary(); }));
    connect(m_list, &List::RefreshRequested, this, &CQueryView::Query);
    connect(&m_list->Header(), &CXHeaderCtrl::ColumnOrderRequested, this,
            WhenFree([this] { Modal<CColumnOrderDlg>(m_traits.query, this).Run(); }));
}

void CQueryView::LayOutWithMoney()
{
    m_money = new QGridLayout;
    m_money->setVerticalSpacing(1);
    // Each amount has its caption before it, which keeps it apart from the one before; the lines are the widest part
    // of the page, and with the usual gaps they would not fit beside the tree on a small screen.
    m_money->setHorizontalSpacing(2);
    auto* buttons = new QVBoxLayout;
    AddButton(*buttons, "刷 新", "refresh", [this] { Query(); });
    m_buttonsForRows.push_back(AddButton(*buttons, "输 出", "output", [this] { m_list->Output(CurrentPageTitle()); }));
    if (MayChangeCost(m_traits.query))
        AddButton(*buttons, "修改成本", "changeCost", [this] { EditSelectedCost(); });

    const auto offer = [&](QString text, const QString& name, bool asButton, bool inMenu,
                           const std::function<void()>& action) {
        if (asButton)
            AddButton(*buttons, text, name, action);
        if (inMenu)
            connect(m_list->addAction(text.remove(' ')), &QAction::triggered, this, WhenFree(action),
                    Qt::QueuedConnection);
    };
    if (m_traits.fundsAndPositions) {
        const bool newsButton = !g_shellMode && g_edition == Edition::Yotr;
        offer("买 入", "buy", g_edition != Edition::Wemb, true, [this] {
            order_input input = SelectedHolding();
            input.availableQuantity.clear();
            ShowBuyPage(input);
        });
        offer("卖 出", "sell", g_edition != Edition::Wemb, true, [this] { ShowSellPage(SelectedHolding()); });
        offer("相关资讯", "news", newsButton, newsButton || (!g_shellMode && g_edition == Edition::Qaln),
              [this] { ShowRelatedNews(); });
    }
    buttons->addStretch();
    buttons->addWidget(m_count, 0, Qt::AlignHCenter);

    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(buttons);
    auto& page = static_cast<QBoxLayout&>(*layout());
    page.addWidget(m_inputs, 0, Qt::AlignLeft);
    m_inputs->setHidden(m_inputs->layout()->isEmpty());
    page.addLayout(m_money);
    page.addLayout(body, 1);
}

void CQueryView::LayOutWithInputs()
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_inputs);
    bar->addStretch();
    bar->addWidget(m_count);
    bar->addSpacing(kMargin);
    if (m_traits.checkBoxes || IsOneOf(m_traits.query, {StructId::EtfBasketOrders, StructId::PortfolioOrders}))
        AddButton(*bar, m_traits.action == RowAction::GiveUp ? "放弃中签" : "撤 单", "cancelOrders",
                  [this] { RunRowAction(); });
    if (m_traits.checkBoxes) {
        AddButton(*bar, "全部选中", "checkAll", [this] { m_list->CheckAllRows(true); });
        AddButton(*bar, "全部取消", "uncheckAll", [this] { m_list->CheckAllRows(false); });
    }
    if (m_traits.details)
        m_buttonsForRows.push_back(AddButton(*bar, "明 细", "details", [this] { ShowDetails(); }));
    if (m_traits.query == StructId::PortfolioHoldings)
        m_summaryButton = AddButton(*bar, "汇 总", "summary", [this] { TogglePortfolioSummary(); });
    if (MayChangeCost(m_traits.query))
        AddButton(*bar, "修改成本", "changeCost", [this] { EditSelectedCost(); });
    AddButton(*bar, m_traits.layout == InputLayout::None ? "刷 新" : "查 询", "refresh", [this] { Query(); });
    m_buttonsForRows.push_back(AddButton(*bar, "输 出", "output", [this] { m_list->Output(CurrentPageTitle()); }));

    auto& page = static_cast<QBoxLayout&>(*layout());
    page.addLayout(bar);
    page.addWidget(m_list, 1);
}

QPushButton* CQueryView::AddButton(QBoxLayout& place, const QString& text, const QString& name,
                                   std::function<void()> action)
{
    QPushButton* button = m_buttons.emplace_back(MakeTradeButton(text, name, this, WhenFree(std::move(action))));
    place.addWidget(button);
    return button;
}

std::function<void()> CQueryView::WhenFree(std::function<void()> action)
{
    return [this, action = std::move(action)] {
        if (MayAct())
            action();
    };
}

bool CQueryView::MayAct() const
{
    return IsReady() && g_answerTargetWnd == this && !g_tradingLocked && !IsRequestBusy() && !IsAnswerPending();
}

void CQueryView::EnableActions(bool enable)
{
    for (QPushButton* button : m_buttons) {
        if (!enable && button->hasFocus())
            m_list->setFocus();
        button->setEnabled(enable && (m_list->RowCount() > 0 || std::ranges::count(m_buttonsForRows, button) == 0));
    }
}

void CQueryView::ResetInput(bool, bool)
{
    OnLeaving();
    m_account = CurrentAccount();
    m_upToDate = false;
    m_answered = false;
    m_loader.SetAnswers(CStoredAnswers(m_traits.query));
    m_inputs->FillCombos();
    m_funds.reset();
    ShowList();
    ShowMoney(m_funds);
    EndRequest(*this, true);
}

void CQueryView::OnOpening(const order_input&)
{
    if (m_account != CurrentAccount())
        ResetInput(false, false);
    else if (m_traits.offersHolder)
        m_inputs->FillCombos();
}

void CQueryView::OnLeaving()
{
    m_refreshTimer.Stop();
    m_batch.Abandon();
    StopLoading();
}

bool CQueryView::RefreshesOnOpening() const
{
    const bool awaitsBanks = m_inputs->LacksBank() && CurrentSession().banks.state != ListState::Loaded;
    return m_traits.layout == InputLayout::None || (g_serverOptions.queryAtOnce && !awaitsBanks);
}

MsgResult CQueryView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
        if (m_summaryButton && m_summary.summaryOnly)
            TogglePortfolioSummary();
        if (m_inputs->LacksBank() && FetchBankList())
            m_inputs->FillCombos();
        break;
    case UM_PAGE_REFRESH: Requery(); break;
    case UM_ANSWER_ARRIVED: OnAnswer(); break;
    case UM_REQUEST_ENDED: OnRequestEnded(); break;
    case UM_SHOW_LIST: ShowAccountExtras(); break;
    case UM_BANKS_LOADED:
    case UM_HOLDERS_LOADED: m_inputs->FillCombos(); break;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
    return 0;
}

// The keys that neither the list nor an input has taken.
void CQueryView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool deletes = m_traits.action == RowAction::CancelFundOrder ||
                         IsOneOf(m_traits.query, {StructId::CancellableOrders, StructId::TodayOrders});
    if (enter && IsOneOf(m_traits.query, {StructId::EtfBasketOrders, StructId::AllotmentNumbers}))
        Query();
    else if (event->key() == Qt::Key_Delete && deletes && MayAct())
        RunRowAction();
    else
        CTradeView::keyPressEvent(event);
}

void CQueryView::ChooseSummary()
{
    Modal<CSummaryConditionDlg> dialog(m_columns, m_summary, this);
    if (!dialog.Run())
        return;
    m_summary = dialog->Settings();
    ShowList();
    m_list->setFocus();
}

void CQueryView::TogglePortfolioSummary()
{
    const int column = ColumnOf(FieldId::BasketName, m_columns);
    const bool on = !m_summary.summaryOnly && column >= 0;
    m_summary = on ? summary_settings{.groupColumns = {column}, .summaryOnly = true} : summary_settings();
    ShowList();
}
