#include "trading/query/holder_list_view.h"

#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_host.h"
#include "trading/pages/paged_query.h"
#include "trading/session/environment.h"
#include "trading/session/requester.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr int kMargin = 4;

QString MarketKindName(AccountType type)
{
    static const QStringList names{"深Ａ股东",   "沪Ａ股东", "深Ｂ股东", "沪Ｂ股东",   "深圳国债期货", "上海国债期货",
                                   "地方柜台",   "商品期货", "资金帐号", "客户号",     "深沪合一",     "创业证券委托",
                                   "三板人民币", "三板美元", "三板港币", "开放式基金", "深圳回购帐号", "上海回购帐号"};
    return names.value(int(type));
}

} // namespace

CHolderListView::CHolderListView(PageId id)
    : CTradeView(id), m_list(new CQueryListCtrl), m_count(new QLabel("尚未查询"))
{
    m_count->setObjectName("rowCount");
    std::vector<list_column> columns{{"股东代码"}, {"股东姓名"}, {"市场类别"}, {"资金帐号"}};
    if (g_edition == Edition::Wemb)
        columns.push_back({"席位代码"});
    for (list_column& column : columns) {
        column.mark = ColumnMark::Text;
        column.alignment = FieldAlignment::Left;
    }
    m_list->setObjectName("queryList");
    m_list->SetTitle("股东列表");
    m_list->KeepColumnWidths(true);
    m_list->SetColumns(std::move(columns));
    const auto output = [this] { m_list->Output(CurrentPageTitle()); };
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, &CHolderListView::ChooseHolder);
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, &CHolderListView::Refresh);
    connect(m_list, &CQueryListCtrl::OutputRequested, this, output);

    auto* bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(m_count);
    bar->addSpacing(kMargin);
    bar->addWidget(MakeTradeButton("刷  新", "refresh", this, [this] { Refresh(); }));
    bar->addWidget(MakeTradeButton("输 出", "output", this, output));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    page->setSpacing(kMargin);
    page->addLayout(bar);
    page->addWidget(m_list);
    setFocusProxy(m_list);
}

MsgResult CHolderListView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
    case UM_PAGE_REFRESH: Refresh(); break;
    case UM_RESET_INPUT:
    case UM_HOLDERS_LOADED: Fill(); break;
    case UM_ANSWER_ARRIVED: OnAnswer(); break;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
    return 0;
}

void CHolderListView::Refresh()
{
    Fill();
    FetchHolderList();
}

void CHolderListView::Fill()
{
    const holder_list& holders = CurrentSession().holders;
    std::vector<list_row> rows;
    for (int index = 0; index < std::ssize(holders.entries); ++index) {
        const holder_entry& holder = holders.entries[index];
        if (holder.code.isEmpty())
            break;
        if (holder.type == AccountType::FundAccount || holder.type == AccountType::CustomerNumber)
            continue;
        const bool main =
            std::ranges::any_of(holders.defaults, [&](const auto& entry) { return entry.second == holder.code; });
        rows.push_back({{main ? holder.code + "(主)" : holder.code, holder.name, MarketKindName(holder.type),
                         holder.fundAccount, holder.seat},
                        Qt::blue,
                        index});
    }
    m_list->SetRows(std::move(rows));
    m_list->selectRow(0);
    // An empty list that the centre never answered is no answer: "共0条" would read as one.
    const bool asked = holders.state == ListState::Loaded || m_list->RowCount() > 0;
    m_count->setText(asked ? Format("共%d条", m_list->RowCount()) : QString("尚未查询"));
}

void CHolderListView::ChooseHolder(int row)
{
    CTradeSession& session = CurrentSession();
    session.holders.current = int(m_list->Row(row).key);
    if (g_edition != Edition::Wemb || session.furtherAccounts.isEmpty() || IsRequestBusy())
        return;
    const shareholder holder = session.holders.Current();
    m_holderCode = holder.code;
    m_fundAccount = session.fundAccount;
    const QString question = Format(
        "您确定要把股东代码 %s 的默认资金帐号调整为 %s 吗?\r\n如要调整为其他的资金帐号,请在委托区的帐号列表中切换.",
        m_holderCode, m_fundAccount);
    if (!AskUser(this, {.text = question, .buttons = TradeButtons::OkCancel}))
        return;
    const QPointer self(this);
    EndRequest(*this, false);
    if (!SetDefaultFundAccount(holder, m_fundAccount, Tag()) && self) {
        EndRequest(*this, true);
        TradeMessageBox("修改关联资金帐号失败!");
    }
}

void CHolderListView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    EndRequest(*this, true);
    if (!answer || answer->kind != kDefaultFundAccountKind)
        return;
    if (const QString error = FailureOf(answer->Record(AnswerOf(StructId::DefaultFundAccount))); !error.isEmpty())
        return TradeMessageBox(Format("修改关联资金帐号失败!\r\n原因:%s.", error));
    const QString report =
        Format("修改关联资金帐号成功!\r\n股东代码 %s 的默认资金帐号为:%s.", m_holderCode, m_fundAccount);
    CurrentSession().holders.state = ListState::NotLoaded;
    FetchHolderList();
    TradeMessageBox(report);
}
