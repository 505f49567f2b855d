#include "trading/special/basket_order_view.h"

#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_table.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"
#include "trading/special/special_inputs.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr uint16_t kChoicesTag = 1005;
constexpr uint16_t kCodesTag = 1006;
constexpr int kLot = 100;
constexpr int kPriceWidth = 10; // bytes of a line's price text
constexpr int kOpenIndex = 0;
constexpr int kCloseIndex = 1;
constexpr int kAdjustIndex = 2;
const QColor kEdited = Qt::red;

} // namespace

void RegisterBasketPages()
{
    RegisterPages({PageId::PortfolioBasket}, {MakePage<CBasketOrderView>});
}

CBasketOrderView::CBasketOrderView(PageId id)
    : CTradeView(id), m_holder(NamedCombo("holder")), m_operation(NamedCombo("operation")),
      m_basket(NamedCombo("basket")), m_priceLevel(NamedCombo("priceLevel")), m_shares(new QLineEdit),
      m_confirm(MakeTradeButton("设置价格数量", "confirm", this, [this] { Confirm(); })),
      m_reset(MakeTradeButton("重置", "reset", this,
                              [this] {
                                  if (IsReady() && !m_sending.IsRunning() &&
                                      AskUser(this, {.text = "您确认要重置数据吗?",
                                                     .buttons = TradeButtons::OkCancel,
                                                     .icon = PromptIcon::Question}))
                                      ResetPage();
                              })),
      m_fundsLabel(new QLabel("估计所需资金:")), m_funds(new QLabel), m_list(new CQueryListCtrl)
{
    m_shares->setObjectName("shares");
    m_funds->setObjectName("funds");
    ValidateEditInput(*m_shares, InputClass::Digits, 0, Misfit::Kept);
    SelectAllOnFocus(*m_shares);
    m_operation->addItem("建仓", 1);
    m_operation->addItem("平仓", 2);
    m_operation->addItem("调整", 3);
    m_holder->setMinimumContentsLength(14);
    m_basket->setMinimumContentsLength(18);
    m_list->setObjectName("basketLines");
    m_list->SetTitle("股票篮查询");
    m_list->DisableSorting(true);
    connect(m_list, &CQueryListCtrl::CellClicked, this, &CBasketOrderView::OnCellClicked);
    connect(m_list, &CQueryListCtrl::CellEdited, this, &CBasketOrderView::OnCellEdited);
    // A click on a line shows its security in the host.
    connect(m_list, &QTableView::clicked, this, [this](const QModelIndex& cell) {
        const qint64 key = m_list->Row(cell.row()).key;
        if (key < 0 || size_t(key) >= m_lines.size())
            return;
        const basket_row& row = m_lines[size_t(key)].row;
        const bool shanghai = row.holder.type == AccountType::ShanghaiA || row.holder.type == AccountType::ShanghaiB;
        ShowCodeInHost(this, shanghai ? kShanghai : kShenzhen, row.code);
    });
    connect(m_operation, &QComboBox::activated, this, &CBasketOrderView::ApplyOperation);
    connect(m_basket, &QComboBox::activated, this, &CBasketOrderView::TakeBasketCode);

    // Two rows, so that the inputs fit a narrow page too.
    LayOutBatchPage(*this,
                    {{"股东代码:", m_holder},
                     {"选择操作:", m_operation},
                     {"指数代码:", m_basket},
                     {"选择价格:", m_priceLevel},
                     {"目标份额", m_shares},
                     {{}, m_funds}},
                    {m_fundsLabel, m_confirm, m_reset, m_list});
    ChainFields({m_holder, m_operation, m_basket, m_priceLevel, m_shares}, [this] { Confirm(); });
    FillHolderCombo(*m_holder);
}

void CBasketOrderView::EnableActions(bool enable)
{
    m_confirm->setEnabled(enable);
    m_reset->setEnabled(enable);
}

void CBasketOrderView::ResetInput(bool keepCode, bool setFocus)
{
    m_shares->clear();
    if (!keepCode)
        m_basketCode.clear();
    if (setFocus)
        m_shares->setFocus();
}

MsgResult CBasketOrderView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED: Activate(); return 0;
    case UM_HOLDERS_LOADED:
    case UM_PAGE_REFRESH: FillHolderCombo(*m_holder); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED:
        // A lost line: a line of the batch failed, or the page starts again.
        if (m_sending.IsRunning())
            return m_sending.OnAnswer(false), 0;
        m_listQuery.Stop();
        m_confirming = false;
        m_holder->setFocus();
        EndRequest(*this, true);
        EnableInputs(true);
        SetStage(1);
        return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

shareholder CBasketOrderView::Holder() const
{
    return HolderOfCombo(*m_holder);
}

void CBasketOrderView::Activate()
{
    if (IsRequestBusy())
        return;
    // What was prepared for another account, or before the user left, is not sent now.
    ResetPage();
    if (FetchHolderList())
        FillHolderCombo(*m_holder);
    if (!std::exchange(m_choicesAsked, true))
        QueryChoices();
}

void CBasketOrderView::QueryChoices()
{
    EndRequest(*this, false);
    const QPointer self(this);
    const bool sent = SendQuery({.id = StructId::PortfolioSummary, .holder = Holder()}, kChoicesTag);
    if (self && !sent) {
        m_choicesAsked = false;
        Fail("发送查询请求失败!");
    }
}

void CBasketOrderView::QueryCodes()
{
    const QPointer self(this);
    const bool sent = SendQuery({.id = StructId::PortfolioCodes, .holder = Holder()}, kCodesTag);
    if (self && !sent)
        Fail("发送查询请求失败!");
}

void CBasketOrderView::Fail(const QString& text, PromptIcon icon)
{
    EndRequest(*this, true);
    EnableInputs(true);
    TradeMessageBox(text, icon);
}

void CBasketOrderView::OnAnswer()
{
    for (const uint16_t tag : {kChoicesTag, kCodesTag})
        if (const std::optional<trade_answer> answer = ReadAnswerHead(tag); answer && answer->kind == kQueryKind)
            return OnChoicesOrCodes(*answer, tag);
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer) {
        if (!m_sending.IsRunning())
            EndRequest(*this, true);
        return;
    }
    switch (answer->kind) {
    case kBasketListKind: return OnBatchOpened(*answer);
    case kQueryKind: return OnListPage(*answer);
    case kBasketOrderKind:
        if (m_sending.IsRunning())
            m_sending.OnAnswer(*answer, AnswerOf(StructId::EtfBasketOrder));
        return;
    case kBasketBatchKind: return OnConfirmation(*answer);
    default:
        if (!m_sending.IsRunning())
            EndRequest(*this, true);
    }
}

void CBasketOrderView::OnChoicesOrCodes(const trade_answer& answer, uint16_t tag)
{
    const StructId query = tag == kChoicesTag ? StructId::PortfolioSummary : StructId::PortfolioCodes;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(query));
    if (const QString error = answer.data.isEmpty() ? "未知错误!" : FailureOf(record); !error.isEmpty())
        return Fail(error, PromptIcon::Warning);
    if (tag == kChoicesTag) {
        m_priceLevel->clear();
        const QStringList levels = {"最新价", "一档价", "二档价", "三档价", "四档价", "五档价"};
        for (int level = 0; level < levels.size(); ++level)
            m_priceLevel->addItem(levels[level], level);
        EndRequest(*this, true);
        return QueryCodes();
    }
    m_basket->clear();
    for (const WtLine& line : record->Lines())
        m_basket->addItem(line.GetItemValueFromID(FieldId::BasketCode) + ' ' +
                              line.GetItemValueFromID(FieldId::BasketName),
                          line.Int(FieldId::Market));
    m_basket->setCurrentIndex(m_basket->count() > 0 ? 0 : -1);
    TakeBasketCode();
    EndRequest(*this, true);
}

void CBasketOrderView::ApplyOperation()
{
    const bool closes = m_operation->currentIndex() == kCloseIndex;
    m_shares->setEnabled(!closes && m_stage == 1);
    m_shares->setText(closes ? "0" : "");
    m_fundsLabel->setVisible(!closes);
    m_funds->setVisible(!closes);
}

void CBasketOrderView::TakeBasketCode()
{
    m_basketCode = m_basket->currentText().left(6);
    if (const std::optional<shareholder> holder = SelectHolderForCode(Holder(), m_basketCode))
        SelectHolderInCombo(*m_holder, holder->code);
}

void CBasketOrderView::EnableInputs(bool enable)
{
    for (QWidget* input : std::initializer_list<QWidget*>{m_holder, m_operation, m_basket, m_priceLevel, m_shares})
        input->setEnabled(enable);
    if (enable)
        m_shares->setEnabled(m_operation->currentIndex() != kCloseIndex);
}

void CBasketOrderView::SetStage(int stage)
{
    m_stage = stage;
    m_confirm->setText(stage == 1 ? "设置价格数量" : "委托确认");
}

void CBasketOrderView::Confirm()
{
    // Enter while the centre is asked does nothing.
    if (!IsReady() || m_sending.IsRunning() || m_confirming || IsRequestBusy() || !isVisible())
        return;
    if (m_stage == 1)
        OpenBatch();
    else
        SendLines();
}

void CBasketOrderView::OpenBatch()
{
    if (!FitsInput(*m_shares) || (m_shares->text().toInt() <= 0 && m_operation->currentIndex() != kCloseIndex))
        return RefuseInput(m_shares, "委托数量不对!");
    if (m_basket->count() == 0 || m_priceLevel->count() == 0)
        return;
    m_choiceText = QString::number(m_priceLevel->currentData().toInt());
    EnableInputs(false);
    EndRequest(*this, false);
    const QPointer self(this);
    if (!SendBasketQuery(BasketKind::Portfolio, Holder().type, Tag()) && self)
        Fail("发送查询请求失败!");
}

void CBasketOrderView::OnBatchOpened(const trade_answer& answer)
{
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Portfolios));
    if (const QString error = answer.data.isEmpty() ? "未知错误!" : FailureOf(record); !error.isEmpty()) {
        Fail(error);
        if (g_tradeSettings.cleanAfterOrder)
            ResetInput(false, true);
        return;
    }
    const WtLine first = record->FirstLine();
    m_batch = {.direction = m_operation->currentData().toInt(),
               .basketCode = {},
               .batchNumber = LeftGbk(first.GetItemValueFromID(FieldId::BatchNumber), 19),
               .batchText = LeftGbk(first.GetItemValueFromID(FieldId::BatchText), 19)};
    TakeBasketCode();
    m_batch.basketCode = m_basketCode;
    const trade_query query{.id = StructId::PortfolioComponents,
                            .holder = {AccountType(m_basket->currentData().toInt()), Holder().code},
                            .basketCode = m_basketCode,
                            .batchNumber = m_batch.batchNumber.toInt(),
                            .batchText = m_batch.batchText,
                            .operation = m_batch.direction,
                            .quantity = m_shares->text(),
                            .price = m_choiceText};
    const QPointer self(this);
    const bool sent = m_listQuery.Start(StructId::PortfolioComponents, [this, query](int position) {
        trade_query page = query;
        page.position = position;
        return SendQuery(page, Tag());
    });
    if (self && !sent)
        Fail("发送查询请求失败!");
}

void CBasketOrderView::OnListPage(const trade_answer& answer)
{
    if (!m_listQuery.IsLoading())
        return EndRequest(*this, true);
    const std::optional<CPagedQuery::Outcome> outcome = m_listQuery.OnAnswer(answer);
    if (!outcome)
        return;
    ShowBasketList();
    if (!outcome->complete)
        return Fail(outcome->error.isEmpty() ? "未知错误!" : outcome->error, PromptIcon::Warning);
    EndRequest(*this, true);
    SetStage(0);
    m_confirm->setFocus();
}

void CBasketOrderView::ShowBasketList()
{
    m_columns = BuildColumns(StructId::PortfolioComponents);
    std::vector<list_column> columns = ListColumnsOf(m_columns);
    for (const FieldId id : {FieldId::Price, FieldId::Quantity})
        if (const int column = ColumnOf(id, m_columns); column >= 0)
            columns[column].clickable = true;
    m_list->SetColumns(std::move(columns));
    m_lines.clear();
    std::vector<list_row> rows;
    for (const CStoredAnswers::Row& stored : m_listQuery.Answers().Rows()) {
        const WtLine& fields = stored.line;
        const auto text = [&](FieldId id) { return fields.GetItemValueFromID(id); };
        m_lines.push_back({.row = {.code = text(FieldId::Code),
                                   .quantity = fields.Int(FieldId::Quantity),
                                   .reservedQuantity = fields.Int(FieldId::ReservedQuantity),
                                   .holder = {AccountType(fields.Int(FieldId::AccountType)), text(FieldId::HolderCode)},
                                   .strategy = fields.Int(FieldId::Strategy),
                                   .flag = 0,
                                   .price = LeftGbk(text(FieldId::Price), kPriceWidth)},
                           .direction = fields.Int(FieldId::Operation)});
        QStringList cells = CellsOf(fields, m_columns);
        // The strategy column names the price that the user chose.
        if (const int strategy = ColumnOf(FieldId::Strategy, m_columns); strategy >= 0)
            cells[strategy] = m_priceLevel->currentText();
        rows.push_back({.cells = std::move(cells), .color = Qt::blue, .key = qint64(m_lines.size() - 1)});
    }
    m_list->SetRows(std::move(rows));
    m_estimatedFunds = 0;
    for (int index = 0; index < std::ssize(m_lines); ++index)
        if (CountsInFunds(index))
            m_estimatedFunds += LineAmount(index);
    ShowFunds();
}

bool CBasketOrderView::CountsInFunds(int index) const
{
    const int operation = m_operation->currentIndex();
    return operation == kOpenIndex || (operation == kAdjustIndex && m_lines[index].direction == 0);
}

double CBasketOrderView::LineAmount(int index) const
{
    const int operation = m_operation->currentIndex();
    const line& basket = m_lines[index];
    const bool costs = operation == kOpenIndex || (operation == kAdjustIndex && basket.direction == 0);
    return costs ? basket.row.price.toDouble() * basket.row.quantity : 0;
}

void CBasketOrderView::ShowFunds()
{
    m_funds->setText(Format("%.3f", m_estimatedFunds));
}

void CBasketOrderView::OnCellClicked(int row, int column)
{
    if (m_stage != 0 || m_sending.IsRunning() || row < 0 || column < 0 || size_t(column) >= m_columns.size())
        return;
    const FieldId id = m_columns[column].id;
    if (id == FieldId::Price)
        m_list->EditCell(row, column, InputClass::Decimal);
    else if (id == FieldId::Quantity)
        m_list->EditCell(row, column, InputClass::Digits);
}

void CBasketOrderView::OnCellEdited(qint64 key, int column, const QString& text)
{
    if (m_stage != 0 || m_sending.IsRunning() || key < 0 || size_t(key) >= m_lines.size() || column < 0 ||
        size_t(column) >= m_columns.size())
        return;
    const int index = int(key);
    line& basket = m_lines[index];
    const double before = LineAmount(index);
    const FieldId id = m_columns[column].id;
    if (id == FieldId::Price) {
        if (text == basket.row.price)
            return;
        basket.row.price = LeftGbk(text, kPriceWidth);
    } else if (id == FieldId::Quantity) {
        const int quantity = text.toInt();
        if (quantity == basket.row.quantity)
            return;
        const int operation = m_operation->currentIndex();
        const bool buys = operation == kOpenIndex || (operation == kAdjustIndex && basket.direction == 0);
        if (buys && quantity % kLot != 0) {
            TradeMessageBox("委托数量必须是100的整数倍!");
            return m_list->setFocus();
        }
        basket.row.quantity = quantity;
    } else {
        return;
    }
    basket.modified = true;
    const int row = m_list->RowOfKey(key);
    m_list->SetCellText(row, column, id == FieldId::Price ? basket.row.price : QString::number(basket.row.quantity),
                        kEdited);
    if (const int amount = ColumnOf(FieldId::BasketAmount, m_columns); amount >= 0)
        m_list->SetCellText(row, amount, Format("%.3f", LineAmount(index)), kEdited);
    if (CountsInFunds(index)) {
        m_estimatedFunds += LineAmount(index) - before;
        ShowFunds();
    }
}

void CBasketOrderView::SendLines()
{
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    const bool confirmed = AskUser(this, {.text = "确认发送委托吗?",
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Question,
                                          .passwordCheck = PasswordCheck::Order,
                                          .largeFont = true});
    if (!self || !confirmed)
        return;
    if (slot != g_nKhhIndex || fundAccount != CurrentSession().fundAccount)
        return ResetPage();
    m_batch.direction = m_operation->currentData().toInt();
    std::vector<basket_row> rows;
    for (const line& basket : m_lines)
        rows.push_back(basket.row);
    EndRequest(*this, false);
    m_sending.Start(
        {.count = int(rows.size()),
         .send = [this, rows, batch = m_batch](int item) { return SendBasket3052(batch, rows[item], Tag()); },
         .itemDone =
             [this](int, bool succeeded) {
                 // The first line that fails cancels the batch: the others are not sent.
                 if (!succeeded) {
                     batch_result failed;
                     failed.lineLost = true;
                     m_sending.Abandon();
                     OnSendingDone(failed);
                 }
             },
         .finished = [this](const batch_result& result) { OnSendingDone(result); }});
}

void CBasketOrderView::OnSendingDone(const batch_result& result)
{
    EndRequest(*this, true);
    if (result.issued > 0 || result.lineLost)
        CurrentSession().positionsChanged = true;
    if (result.lineLost || result.succeeded < int(m_lines.size())) {
        const QPointer self(this);
        TradeMessageBox("委托失败,该批组合操作被取消!");
        if (self)
            ResetPage();
        return;
    }
    ConfirmBatch();
}

void CBasketOrderView::ConfirmBatch()
{
    EndRequest(*this, false);
    m_confirming = true;
    const QPointer self(this);
    if (SendBasketRequest(BasketKind::Portfolio, m_batch.batchNumber, m_choiceText, Tag()) || !self)
        return;
    m_confirming = false;
    EndRequest(*this, true);
    TradeMessageBox("篮子委托确认请求发送失败!");
    if (self)
        ResetPage();
}

void CBasketOrderView::OnConfirmation(const trade_answer& answer)
{
    if (!std::exchange(m_confirming, false))
        return EndRequest(*this, true);
    EndRequest(*this, true);
    const std::optional<CWtCommon> record = answer.Record(StructId::PortfolioBatch);
    const QString error =
        answer.data.isEmpty() || !record ? "创建字典数据错误,建议立刻查询当日委托!" : FailureOf(record);
    const QPointer self(this);
    TradeMessageBox(error.isEmpty() ? Format("%s交易成功!批次号:%s", "组合单篮子委托", m_batch.batchNumber) : error);
    if (!self)
        return;
    EnableInputs(true);
    SetStage(1);
    if (error.isEmpty() && g_tradeSettings.cleanAfterOrder)
        ResetPage();
}

void CBasketOrderView::ResetPage()
{
    m_sending.Abandon();
    m_listQuery.Stop();
    m_confirming = false;
    EnableInputs(true);
    SetStage(1);
    m_list->DeleteAllRows();
    m_lines.clear();
    for (QComboBox* combo : {m_priceLevel, m_basket})
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    ResetInput(false, true);
    TakeBasketCode();
    m_estimatedFunds = 0;
    m_funds->clear();
    ApplyOperation();
}
