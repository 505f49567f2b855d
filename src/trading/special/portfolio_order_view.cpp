#include "trading/special/portfolio_order_view.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/positions.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_table.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/trade_session.h"
#include "trading/special/result_list_dlg.h"
#include "trading/special/special_inputs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr double kLeastAmount = 1000;
constexpr int kQuantityLength = 9;   // a member's share of it fits an int
constexpr int kAmountLength = 32767; // the edit's own default
enum Column { kNumber, kCode, kName, kQuantity, kPrice, kAmount, kHolder, kShare };

QString AmountText(double amount)
{
    return Format("%.3f", amount);
}

struct holding_fields {
    QString fundAccount;
    QString seat;
};

// Of the line's own first holding with shares available; nothing of another line's.
holding_fields FindHoldingFields(const QString& code, const QString& holderCode)
{
    for (const CStoredAnswers::Row& row : CurrentSession().positions.Rows()) {
        const order_input holding = HoldingOf(row.line);
        if (holding.code == code && holding.holderCode == holderCode && row.line.Int(FieldId::AvailableQuantity) > 0)
            return {holding.fundAccount, holding.seat};
    }
    return {};
}

} // namespace

CPortfolioOrderView::CPortfolioOrderView(PageId id)
    : CTradeView(id), m_holder(NamedCombo("holder")), m_operation(NamedCombo("operation", {"买入建仓", "卖出平仓"})),
      m_portfolio(NamedCombo("portfolio")),
      m_priceLevel(NamedCombo("priceLevel", {"最新价", "一档价", "二档价", "三档价", "四档价", "五档价"})),
      m_strategy(NamedCombo("strategy", {"等量委托", "等额委托"})), m_totalLabel(new QLabel("委托数量:")),
      m_total(new QLineEdit), m_confirm(MakeTradeButton("确认", "confirm", this, [this] { Confirm(); })),
      m_reset(MakeTradeButton("重置", "reset", this, [this] { AskReset(); })), m_list(new CQueryListCtrl)
{
    m_total->setObjectName("total");
    m_totalLabel->setObjectName("totalLabel");
    SelectAllOnFocus(*m_total);
    m_holder->setMinimumContentsLength(14);
    m_list->setObjectName("lines");
    m_list->DisableSorting(true);
    constexpr auto kCentre = FieldAlignment::Centre;
    using M = ColumnMark;
    m_list->SetColumns({{"序号", M::Integer, kCentre},
                        {"证券代码", M::Text, kCentre},
                        {"证券名称", M::Text, kCentre},
                        {"委托数量", M::Integer, kCentre, true},
                        {"委托价格", M::Number, kCentre, true},
                        {"委托金额", M::Number, kCentre},
                        {"股东代码", M::Text, kCentre},
                        {"成份比例%", M::Integer, kCentre, true}});
    connect(m_list, &CQueryListCtrl::CellClicked, this, &CPortfolioOrderView::OnCellClicked);
    connect(m_list, &CQueryListCtrl::CellEdited, this, &CPortfolioOrderView::OnCellEdited);
    connect(m_strategy, &QComboBox::activated, this, &CPortfolioOrderView::ShowStrategy);
    ShowStrategy();

    // Two rows, so that the inputs fit a narrow page too.
    LayOutBatchPage(*this,
                    {{"股东代码:", m_holder},
                     {"选择操作:", m_operation},
                     {"组合代码:", m_portfolio},
                     {"选择价格:", m_priceLevel},
                     {"选择策略:", m_strategy},
                     {{}, m_total}},
                    {m_totalLabel, m_confirm, m_reset, m_list});
    ChainFields({m_holder, m_operation, m_portfolio, m_priceLevel, m_strategy, m_total}, [this] { Confirm(); });
    LoadPortfolioCombo();
}

CPortfolioOrderView::~CPortfolioOrderView() = default;

void CPortfolioOrderView::EnableActions(bool enable)
{
    m_confirm->setEnabled(enable);
    m_reset->setEnabled(enable);
}

void CPortfolioOrderView::ResetInput(bool, bool setFocus)
{
    // What is on the line is answered first: the page never forgets an order that it sent.
    if (m_batch.IsRunning())
        return;
    m_stage = Stage::Ready;
    m_lines.clear();
    m_list->DeleteAllRows();
    m_total->clear();
    EnableInputs(true);
    if (setFocus)
        m_total->setFocus();
}

MsgResult CPortfolioOrderView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED: Activate(); return 0;
    case UM_HOLDERS_LOADED:
    case UM_PAGE_REFRESH:
        FillHolderCombo(*m_holder);
        m_holdersFilledFor = g_nKhhIndex;
        return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_RESET_INPUT:
        // Another account's portfolios.
        ResetInput(false, true);
        if (!m_batch.IsRunning())
            LoadPortfolioCombo();
        return 0;
    case UM_REQUEST_ENDED:
        m_positions.Stop();
        if (!m_batch.IsRunning())
            return CTradeView::ProcessMsg(message, wParam, lParam);
        // An order that was sent may have been placed although its answer was lost.
        if (m_stage == Stage::Sending)
            AddResult(false, "委托请求没有得到应答,请查询当日委托!");
        m_batch.OnAnswer(false);
        return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void CPortfolioOrderView::Activate()
{
    if (IsRequestBusy() || m_stage != Stage::Ready)
        return;
    m_total->setFocus();
    if (m_holdersFilledFor != g_nKhhIndex && FetchHolderList()) {
        FillHolderCombo(*m_holder);
        m_holdersFilledFor = g_nKhhIndex;
    }
    LoadPortfolioCombo();
    EndRequest(*this, false);
    const QPointer self(this);
    if (!FetchPositions(m_positions, shareholder(), Tag()) && self)
        EndRequest(*this, true);
}

void CPortfolioOrderView::LoadPortfolioCombo()
{
    m_portfolio->clear();
    m_portfolioAccount = CurrentSession().account;
    for (const portfolio_record& portfolio : CPortfolioFile(PortfolioFilePath(m_portfolioAccount)).Portfolios())
        m_portfolio->addItem(portfolio.code, portfolio.section);
    m_portfolio->setCurrentIndex(m_portfolio->count() > 0 ? 0 : -1);
}

void CPortfolioOrderView::ShowStrategy()
{
    const bool amount = m_strategy->currentIndex() == int(PortfolioStrategy::EqualAmount);
    m_totalLabel->setText(amount ? "委托金额:" : "委托数量:");
    // An amount of money, or a whole number of shares: "12.5" is no quantity at all.
    if (amount)
        ValidateMoneyInput(*m_total);
    else
        ValidateEditInput(*m_total, InputClass::Digits, 0, Misfit::Kept);
    m_total->setMaxLength(amount ? kAmountLength : kQuantityLength);
}

void CPortfolioOrderView::EnableInputs(bool enable)
{
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_holder, m_operation, m_portfolio, m_priceLevel, m_strategy, m_total})
        input->setEnabled(enable);
}

bool CPortfolioOrderView::SellsNow() const
{
    return m_operation->currentIndex() == 1;
}

void CPortfolioOrderView::Confirm()
{
    // A second Enter while the centre is asked does nothing.
    if (!IsReady() || m_batch.IsRunning() || IsRequestBusy() || !isVisible())
        return;
    if (m_holder->count() == 0)
        return RefuseInput(m_holder, "没有取得股东信息,不能做此操作!");
    if (m_portfolio->count() == 0)
        return RefuseInput(m_portfolio, "没有创建自定义组合单,不能做此操作!请先自定义组合单");
    if (m_stage == Stage::Ready)
        Prepare();
    else if (m_stage == Stage::Prepared)
        Send();
}

void CPortfolioOrderView::Prepare()
{
    m_list->DeleteAllRows();
    m_lines.clear();
    // The combo shows another account's portfolios: the user chooses again among this one's.
    if (m_portfolioAccount != CurrentSession().account)
        return LoadPortfolioCombo();
    const int section = m_portfolio->currentData().toInt();
    const std::vector<portfolio_member> members =
        CPortfolioFile(PortfolioFilePath(m_portfolioAccount)).Members(section);
    const int count = int(members.size());
    if (count == 0)
        return;
    m_batchStrategy = PortfolioStrategy(m_strategy->currentIndex());
    m_sells = SellsNow();
    m_level = m_priceLevel->currentIndex();
    int quantity = 0;
    if (!FitsInput(*m_total))
        return RefuseInput(m_total, m_batchStrategy == PortfolioStrategy::EqualAmount ? "输入的委托金额无效!"
                                                                                      : "输入的交易数量无效!");
    if (m_batchStrategy == PortfolioStrategy::EqualAmount) {
        m_total_amount = m_total->text().toDouble();
        if (m_total_amount < kLeastAmount)
            return RefuseInput(m_total, "委托金额必须大于1000!");
    } else {
        quantity = EqualQuantity(m_total->text().toLongLong(), count);
        if (quantity == 0)
            return RefuseInput(m_total, Format("委托数量必须是%ld的整数倍!", count * 100));
    }
    for (const portfolio_member& member : members)
        m_lines.push_back({.code = member.code,
                           .name = member.name,
                           .holderCode = member.holderCode,
                           .holderType = member.holderType,
                           .quantity = quantity});
    ShowLines();
    EnableInputs(false);
    m_stage = Stage::Quoting;
    EndRequest(*this, false);
    m_batch.Start({.count = count,
                   .send =
                       [this](int line) {
                           m_line = line;
                           return RequestQuote(AccountType::None, m_lines[line].code, Tag());
                       },
                   .itemDone = [](int, bool) {},
                   .finished =
                       [this](const batch_result& result) {
                           EndRequest(*this, true);
                           // Not one quote asked: the user may try again.
                           m_stage = result.issued > 0 ? Stage::Prepared : Stage::Ready;
                           EnableInputs(m_stage == Stage::Ready);
                           m_confirm->setFocus();
                       }});
}

void CPortfolioOrderView::OnQuote(int line, const trade_answer& answer)
{
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Quote));
    if (answer.data.isEmpty() || !FailureOf(record).isEmpty() || size_t(line) >= m_lines.size())
        return m_batch.OnAnswer(false);
    order_line& order = m_lines[line];
    const WtLine quote = record->FirstLine();
    if (const QString name = quote.GetItemValueFromID(FieldId::Name); !name.isEmpty())
        order.name = name;
    order.priceText = LevelPriceText(quote, m_level, m_sells);
    order.price = order.priceText.toDouble();
    if (m_batchStrategy == PortfolioStrategy::EqualAmount) {
        const double share = m_total_amount / double(m_lines.size());
        order.quantity = QuantityForAmount(share, order.price);
        order.amountText = order.price < 0.0001 ? "0.00" : AmountText(share);
    } else {
        order.amountText = AmountText(order.price * order.quantity);
    }
    ShowLines();
    m_batch.OnAnswer(true);
}

void CPortfolioOrderView::ShowLines()
{
    std::vector<list_row> rows;
    const QString share = SharePercentText(int(m_lines.size()));
    for (int line = 0; line < std::ssize(m_lines); ++line) {
        const order_line& order = m_lines[line];
        list_row row{.cells = {QString::number(line + 1), order.code, order.name, QString::number(order.quantity),
                               order.priceText, order.amountText, order.holderCode, share},
                     .color = Qt::blue,
                     .key = line};
        for (const int column : order.edited)
            row.cellColors[column] = Qt::red;
        rows.push_back(std::move(row));
    }
    m_list->SetRows(std::move(rows));
}

void CPortfolioOrderView::OnCellClicked(int row, int column)
{
    if (m_stage != Stage::Prepared || row < 0 || size_t(m_list->Row(row).key) >= m_lines.size())
        return;
    if (column == kQuantity)
        m_list->EditCell(row, column, InputClass::Digits);
    else if (column == kPrice) // no more decimals than go out
        m_list->EditCell(row, column, InputClass::Decimal, GetTradePriceDecimals(m_lines[m_list->Row(row).key].code));
}

void CPortfolioOrderView::OnCellEdited(qint64 key, int column, const QString& text)
{
    if (m_stage != Stage::Prepared || key < 0 || size_t(key) >= m_lines.size())
        return;
    order_line& order = m_lines[size_t(key)];
    if (column == kQuantity)
        order.quantity = text.toInt();
    else if (column == kPrice) {
        order.price = text.toDouble();
        order.priceText = text;
    } else {
        return;
    }
    order.amountText = AmountText(order.price * order.quantity);
    order.edited.insert(column);
    ShowLines();
}

void CPortfolioOrderView::Send()
{
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    const bool confirmed =
        AskUser(this, {.text = Format("您确认按列表中设定的价格跟数量%s这些股票吗?", m_sells ? "卖出" : "买入"),
                       .buttons = TradeButtons::OkCancel,
                       .icon = PromptIcon::Question,
                       .passwordCheck = PasswordCheck::Order,
                       .largeFont = true});
    if (!self || !confirmed || slot != g_nKhhIndex || fundAccount != CurrentSession().fundAccount)
        return;
    if (!m_results)
        m_results = new CResultListDlg(this);
    m_results->ClearCancelled();
    m_results->show();
    m_results->raise();
    m_okCount = 0;
    m_failedCount = 0;
    m_stage = Stage::Sending;
    EndRequest(*this, false);
    const std::vector<order_line> lines = m_lines;
    const OrderOperation operation = m_sells ? OrderOperation::Sell : OrderOperation::Buy;
    m_batch.Start({.count = int(lines.size()),
                   .send =
                       [this, lines, operation](int line) {
                           m_line = line;
                           if (m_results && m_results->IsCancelled()) {
                               // The user closed the results with 取消: nothing more goes out.
                               m_batch.Abandon();
                               OnSendingDone({});
                               return false;
                           }
                           const order_line& order = lines[line];
                           if (order.quantity <= 0 || order.price <= 0) {
                               AddResult(false, "委托数量,委托价格为0,委托单无效!");
                               return false;
                           }
                           const holding_fields fields = FindHoldingFields(order.code, order.holderCode);
                           const QPointer self(this);
                           const bool sent = SendOrder({.operation = operation,
                                                        .holder = {order.holderType, order.holderCode},
                                                        .code = order.code,
                                                        .price = order.price,
                                                        .quantity = order.quantity,
                                                        .fundAccount = fields.fundAccount,
                                                        .seat = fields.seat},
                                                       Tag());
                           if (self && !sent)
                               AddResult(false, "委托请求发送失败,通讯错误");
                           return sent;
                       },
                   .itemDone = [](int, bool) {},
                   .finished = [this](const batch_result& result) { OnSendingDone(result); }});
}

void CPortfolioOrderView::AddResult(bool succeeded, const QString& text)
{
    (succeeded ? m_okCount : m_failedCount) += 1;
    if (!m_results)
        return;
    result_order order;
    if (m_line >= 0 && size_t(m_line) < m_lines.size()) {
        const order_line& line = m_lines[size_t(m_line)];
        order = {line.code, line.priceText, QString::number(line.quantity)};
    }
    m_results->AddResult(QString::number(m_okCount + m_failedCount), order, Clock::Now().toString("yyyyMMdd HH:mm:ss"),
                         text);
    m_results->show();
    m_results->raise();
}

void CPortfolioOrderView::OnOrderAnswer(const trade_answer& answer)
{
    const order_line& order = m_lines.at(size_t(m_line));
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Order));
    QString text;
    bool succeeded = false;
    if (!record)
        text = answer.data.isEmpty() ? "创建字典数据错误,建议立刻查询当日委托!" : "创建字典数据错误!";
    else if (const QString error = FailureOf(record); !error.isEmpty())
        text = Format("以股东代码 %s进行交易%s%s", order.holderCode, ",返回错误:\r\n", error);
    else {
        succeeded = true;
        text = Format("以股东代码 %s进行交易成功,合同号:%s", order.holderCode,
                      record->FirstLine().GetItemValueFromID(FieldId::ContractNumber));
    }
    AddResult(succeeded, text);
    m_batch.OnAnswer(succeeded);
}

void CPortfolioOrderView::OnSendingDone(const batch_result& result)
{
    EndRequest(*this, true);
    // A batch that the user stopped reports nothing of its own: what it placed is counted here.
    if (result.issued > 0 || m_okCount > 0)
        CurrentSession().positionsChanged = true;
    const bool allFailed = m_okCount == 0 && m_failedCount > 0;
    const bool cancelled = m_results && m_results->IsCancelled();
    const bool broken = result.lineLost || cancelled;
    const int notReached = int(m_lines.size()) - m_okCount - m_failedCount;
    // Whatever happened, the next 确认 prepares afresh: no accepted line is ever sent twice.
    m_stage = Stage::Ready;
    EnableInputs(true);
    if (allFailed || (notReached > 0 && !cancelled)) {
        const QPointer self(this);
        TradeMessageBox(notReached > 0 && !cancelled ? Format("另有%d笔委托没有发送,请查询当日委托!", notReached)
                                                     : "发送委托请求全部失败!");
        if (!self)
            return;
    }
    if (!broken && !allFailed)
        ResetInput(false, true);
}

void CPortfolioOrderView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer) {
        if (!m_batch.IsRunning() && !m_positions.IsLoading())
            EndRequest(*this, true);
        return;
    }
    if (answer->kind == kQueryKind && m_positions.IsLoading()) {
        if (StorePositions(m_positions, *answer))
            EndRequest(*this, true);
    } else if (answer->kind == kQuoteKind && m_stage == Stage::Quoting && m_batch.IsRunning()) {
        OnQuote(m_line, *answer);
    } else if (answer->kind == kResultKind && m_stage == Stage::Sending && m_batch.IsRunning()) {
        OnOrderAnswer(*answer);
    }
}

void CPortfolioOrderView::AskReset()
{
    if (m_batch.IsRunning() || !IsReady())
        return;
    if (!AskUser(this,
                 {.text = "您确认要重置数据吗?", .buttons = TradeButtons::OkCancel, .icon = PromptIcon::Question}))
        return;
    // A reset starts over from the first of every choice, not only with an empty list.
    for (QComboBox* combo : {m_holder, m_operation, m_portfolio, m_priceLevel, m_strategy})
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    ShowStrategy();
    ResetInput(false, true);
}
