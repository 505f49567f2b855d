#include "trading/special/designated_trade_view.h"

#include "platform/format.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_table.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/account_type.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

constexpr int kMargin = 4;
constexpr char kDesignationCode[] = "799999";
constexpr char kBusiness[] = "交易";
constexpr int kUndesignated = 0;
constexpr int kDesignated = 2;

} // namespace

void RegisterDesignatedTradePages()
{
    RegisterPages({PageId::DesignatedTrading}, {MakePage<CDesignatedTradeView>});
}

CDesignatedTradeView::CDesignatedTradeView(PageId id) : CTradeView(id), m_list(new CQueryListCtrl)
{
    m_list->setObjectName("holders");
    m_list->SetTitle("股东列表");
    m_list->SetColumns({{"股东代码", ColumnMark::Text, FieldAlignment::Left},
                        {"股东姓名", ColumnMark::Text, FieldAlignment::Left},
                        {"市场类别", ColumnMark::Text, FieldAlignment::Left}});
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, &CDesignatedTradeView::DesignateRow);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(5);
    bar->addStretch();
    m_actions = {MakeTradeButton("指定交易", "designate", this, [this] { Designate(); }),
                 MakeTradeButton("全部选中", "checkAll", this, [this] { CheckAll(true); }),
                 MakeTradeButton("全部取消", "uncheckAll", this, [this] { CheckAll(false); })};
    for (QPushButton* button : m_actions)
        bar->addWidget(button);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    page->addLayout(bar);
    page->addWidget(m_list);
    setFocusProxy(m_list);
    FillList();
}

void CDesignatedTradeView::EnableActions(bool enable)
{
    for (QPushButton* button : m_actions)
        button->setEnabled(enable);
}

MsgResult CDesignatedTradeView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
        // The list is the account's that is current now.
        if (!m_batch.IsRunning() && !m_asking && FetchHolderList())
            FillList();
        return 0;
    case UM_HOLDERS_LOADED:
        if (!m_batch.IsRunning() && !m_asking)
            FillList();
        return 0;
    case UM_ANSWER_ARRIVED: {
        const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
        if (!m_batch.IsRunning())
            EndRequest(*this, true);
        else if (answer && answer->kind == kResultKind)
            m_batch.OnAnswer(*answer, AnswerOf(StructId::Order));
        return 0;
    }
    case UM_REQUEST_ENDED:
        if (m_batch.IsRunning())
            m_batch.OnAnswer(false);
        else
            EndRequest(*this, true);
        return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void CDesignatedTradeView::FillList()
{
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    std::vector<list_row> rows;
    for (int index = 0; index < std::ssize(entries); ++index) {
        const holder_entry& entry = entries[index];
        if (entry.code.isEmpty())
            break;
        if (entry.type == AccountType::ShanghaiA && entry.designation == kUndesignated)
            rows.push_back({.cells = {entry.code, entry.name, AccountTypeName(entry.type)},
                            .color = Qt::blue,
                            .key = index,
                            .checked = false});
    }
    m_list->SetRows(std::move(rows));
    m_list->selectRow(0);
}

void CDesignatedTradeView::CheckAll(bool checked)
{
    if (m_batch.IsRunning() || m_asking)
        return;
    const size_t ticked = m_list->CheckedRows().size();
    if (ticked != (checked ? size_t(m_list->RowCount()) : 0))
        m_list->CheckAllRows(checked);
}

void CDesignatedTradeView::DesignateRow(int row)
{
    if (m_batch.IsRunning() || m_asking || row < 0)
        return;
    m_list->CheckAllRows(false);
    m_list->SetRowCheck(row, true);
    Designate();
}

void CDesignatedTradeView::Designate()
{
    if (m_batch.IsRunning() || m_asking || !IsReady() || IsRequestBusy() || m_list->RowCount() == 0)
        return;
    std::vector<int> rows = m_list->CheckedRows();
    if (rows.empty())
        return TradeMessageBox(Format("请选择要指定%s的股东!", kBusiness));
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    const auto entryOf = [&](int row) { return entries.at(size_t(m_list->Row(row).key)); };
    trade_message question{
        .buttons = TradeButtons::OkCancel, .icon = PromptIcon::Question, .passwordCheck = PasswordCheck::Order};
    if (rows.size() == 1) {
        const holder_entry entry = entryOf(rows.front());
        question.text =
            Format("确定要对%s %s %s 进行指定%s吗?", AccountTypeName(entry.type), entry.name, entry.code, kBusiness);
    } else {
        question.text = Format("你确定要对这些股东指定%s吗?", kBusiness);
    }
    const bool confirmed = AskUser(this, question);
    if (!self || !confirmed || slot != g_nKhhIndex || fundAccount != CurrentSession().fundAccount)
        return;

    std::vector<shareholder> holders;
    for (const int row : rows)
        holders.push_back(entryOf(row));
    std::vector<qint64> keys;
    for (const int row : rows)
        keys.push_back(m_list->Row(row).key);
    EndRequest(*this, false);
    auto attempts = std::make_shared<int>(0);
    m_batch.Start(
        {.count = int(holders.size()),
         .send =
             [this, holders, attempts](int item) {
                 ++*attempts;
                 const trade_order order{.holder = holders[item], .code = kDesignationCode, .price = 1, .quantity = 1};
                 return SendOrder(order, Tag());
             },
         .itemDone = [this, keys](int item, bool succeeded) { OnItemDone(m_list->RowOfKey(keys[item]), succeeded); },
         .finished = [this, attempts, count = int(holders.size())](
                         const batch_result& result) { OnBatchFinished(result, *attempts, count - *attempts); }});
}

void CDesignatedTradeView::OnItemDone(int row, bool succeeded)
{
    if (!succeeded)
        return m_list->MarkRow(row, RowMark::Highlighted);
    m_list->MarkRow(row, RowMark::Done);
    std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    if (const size_t index = size_t(m_list->Row(row).key); row >= 0 && index < entries.size())
        entries[index].designation = kDesignated;
}

void CDesignatedTradeView::OnBatchFinished(const batch_result& result, int attempts, int unsent)
{
    EndRequest(*this, true);
    QString text = Format("指定%s已发出,总次数%d,己发出指定委托次数%d", kBusiness, attempts, result.succeeded);
    if (result.succeeded < attempts)
        text += "\r\n证券系统返回的原因:" + result.lastError;
    if (unsent > 0)
        text += Format("\r\n另有%d个股东没有发出指定委托,请稍后再试!", unsent);
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    TradeMessageBox({.text = text, .buttons = TradeButtons::OkCancel});
    if (self)
        FillList();
}
