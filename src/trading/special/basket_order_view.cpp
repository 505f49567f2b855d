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
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr uint16_t kChoicesTag = 1005;
constexpr uint16_t kCodesTag = 1006;
constexpr uint16_t kEtfChoicesTag = 1003;
constexpr uint16_t kEtfCodesTag = 1004;
constexpr int kCashOnly = 2;  // a component that only cash may stand for
constexpr int kSellIndex = 1; // of an ETF basket
constexpr int kLot = 100;
constexpr int kPriceWidth = 10; // bytes of a line's price text
constexpr int kOpenIndex = 0;
constexpr int kCloseIndex = 1;
constexpr int kAdjustIndex = 2;
const QColor kEdited = Qt::red;

// Tells when its list closes, with a choice or without.
class CLineChoiceCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> closed;

    void hidePopup() override
    {
        QComboBox::hidePopup();
        // After `activated`, which follows a choice.
        if (closed)
            QTimer::singleShot(0, this, [this] { closed(); });
    }
};

} // namespace

namespace {

bool HasFate(std::span<const basket_line_fate> lines, LineFate fate)
{
    return std::ranges::find(lines, fate, &basket_line_fate::fate) != lines.end();
}

} // namespace

QString BasketFailureText(std::span<const basket_line_fate> lines, bool etf)
{
    const auto any = [&](LineFate fate) { return HasFate(lines, fate); };
    const bool unknown = any(LineFate::Unanswered);
    QStringList text;
    if (unknown)
        text << "该批组合委托没有全部收到应答,结果未知!";
    else if (etf && any(LineFate::Refused) && !any(LineFate::Accepted) && !any(LineFate::Unsent))
        text << "发送委托请求全部失败!";
    else
        text << "委托失败,该批组合操作被取消!";
    const auto codes = [&](LineFate fate) {
        QStringList named;
        for (const basket_line_fate& line : lines)
            if (line.fate == fate)
                named << line.code;
        return named.join(' ');
    };
    if (const QString accepted = codes(LineFate::Accepted); !accepted.isEmpty())
        text << "已受理: " + accepted;
    for (const basket_line_fate& line : lines)
        if (line.fate == LineFate::Refused)
            text << "被拒绝: " + line.code + ' ' + line.reason;
    if (const QString unanswered = codes(LineFate::Unanswered); !unanswered.isEmpty())
        text << "没有应答: " + unanswered;
    if (const QString unsent = codes(LineFate::Unsent); !unsent.isEmpty())
        text << "未发送: " + unsent;
    if (unknown)
        text << "已发送的委托可能已被受理,请先查询当日委托确认,再决定是否重新发送,避免重复操作!";
    return text.join("\r\n");
}

void RegisterBasketPages()
{
    RegisterPages({PageId::PortfolioBasket, PageId::EtfBasket}, {MakePage<CBasketOrderView>});
}

CBasketOrderView::CBasketOrderView(PageId id)
    : CTradeView(id), m_etf(id == PageId::EtfBasket), m_holder(NamedCombo("holder")),
      m_operation(NamedCombo("operation")), m_basket(NamedCombo("basket")),
      m_priceLevel(NamedCombo(m_etf ? "strategy" : "priceLevel")), m_shares(new QLineEdit),
      m_confirm(MakeTradeButton("设置价格数量", "confirm", this, [this] { Confirm(); })),
      m_reset(MakeTradeButton("重置", "reset", this,
                              [this] {
                                  if (IsReady() && !m_sending.IsRunning() &&
                                      AskUser(this, {.text = "您确认要重置数据吗?",
                                                     .buttons = TradeButtons::OkCancel,
                                                     .icon = PromptIcon::Question}))
                                      ResetPage();
                              })),
      m_fundsLabel(new QLabel("估计所需资金:")), m_funds(new QLabel(this)),
      m_useInventory(new QCheckBox("使用库存", this)), m_lineStrategy(new CLineChoiceCombo(this)),
      m_list(new CQueryListCtrl)
{
    m_shares->setObjectName("shares");
    m_funds->setObjectName("funds");
    ValidateEditInput(*m_shares, InputClass::Digits, 0, Misfit::Kept);
    SelectAllOnFocus(*m_shares);
    m_useInventory->setObjectName("useInventory");
    m_lineStrategy->setObjectName("lineStrategy");
    m_lineStrategy->hide();
    static_cast<CLineChoiceCombo*>(m_lineStrategy)->closed = [this] { CloseLineStrategy(false); };
    connect(m_lineStrategy, &QComboBox::activated, this, [this] { CloseLineStrategy(true); });
    if (m_etf) {
        m_operation->addItem("股票篮子买入", 0);
        m_operation->addItem("股票篮子卖出", 1);
    } else {
        m_operation->addItem("建仓", 1);
        m_operation->addItem("平仓", 2);
        m_operation->addItem("调整", 3);
    }
    m_holder->setMinimumContentsLength(14);
    m_basket->setMinimumContentsLength(m_etf ? 8 : 18); // an ETF has its code only
    m_list->setObjectName("basketLines");
    m_list->SetTitle("股票篮查询");
    m_list->DisableSorting(true);
    connect(m_list, &CQueryListCtrl::CellClicked, this, &CBasketOrderView::OnCellClicked);
    connect(m_list, &CQueryListCtrl::CellEdited, this, &CBasketOrderView::OnCellEdited);
    connect(m_list, &CQueryListCtrl::LinkClicked, this, &CBasketOrderView::OpenLineStrategy);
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

    // Two rows, so that the inputs fit a narrow page too. The mode leaves one of funds and inventory out, hidden.
    LayOutBatchPage(*this,
                    {{"股东代码:", m_holder},
                     {"选择操作:", m_operation},
                     {"指数代码:", m_basket},
                     {m_etf ? "选择策略:" : "选择价格:", m_priceLevel},
                     {m_etf ? "委托份额" : "目标份额", m_shares},
                     {{}, m_etf ? static_cast<QWidget*>(m_useInventory) : m_funds}},
                    {m_fundsLabel, m_confirm, m_reset, m_list});
    m_fundsLabel->setVisible(!m_etf);
    m_funds->setVisible(!m_etf);
    m_useInventory->setVisible(m_etf);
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
    m_useInventory->setChecked(false);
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
        if (m_sending.IsRunning()) {
            OnLineEnded();
            return m_sending.OnAnswer(false), 0;
        }
        m_listQuery.Stop();
        m_confirming = false;
        m_holder->setFocus();
        EndRequest(*this, true);
        EnableInputs(true);
        SetStage(1);
        // What was lost with the old line is asked for on the new one.
        if (wParam == kLineRestored && !m_choicesKnown && isVisible())
            QueryChoices();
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
    if (!m_choicesKnown)
        QueryChoices();
}

void CBasketOrderView::QueryChoices()
{
    EndRequest(*this, false);
    const QPointer self(this);
    const bool sent = m_etf ? SendQuery({.id = StructId::EtfStrategies, .holder = Holder()}, kEtfChoicesTag)
                            : SendQuery({.id = StructId::PortfolioSummary, .holder = Holder()}, kChoicesTag);
    if (self && !sent)
        Fail("发送查询请求失败!");
}

void CBasketOrderView::QueryCodes()
{
    const QPointer self(this);
    const bool sent = m_etf ? SendQuery({.id = StructId::EtfBasketCodes, .holder = Holder()}, kEtfCodesTag)
                            : SendQuery({.id = StructId::PortfolioCodes, .holder = Holder()}, kCodesTag);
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
    const std::initializer_list<uint16_t> tags = {m_etf ? kEtfChoicesTag : kChoicesTag,
                                                  m_etf ? kEtfCodesTag : kCodesTag};
    for (const uint16_t tag : tags)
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
    case kBasketOrderKind: return OnLineAnswer(*answer);
    case kBasketBatchKind: return OnConfirmation(*answer);
    default:
        if (!m_sending.IsRunning())
            EndRequest(*this, true);
    }
}

void CBasketOrderView::OnChoicesOrCodes(const trade_answer& answer, uint16_t tag)
{
    const bool choices = tag == kChoicesTag || tag == kEtfChoicesTag;
    const StructId query = m_etf ? (choices ? StructId::EtfStrategies : StructId::EtfBasketCodes)
                                 : (choices ? StructId::PortfolioSummary : StructId::PortfolioCodes);
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(query));
    if (const QString error = answer.data.isEmpty() ? "未知错误!" : FailureOf(record); !error.isEmpty())
        return Fail(error, PromptIcon::Warning);
    if (choices) {
        m_priceLevel->clear();
        m_lineStrategy->clear();
        if (m_etf) {
            for (const WtLine& line : record->Lines())
                for (QComboBox* combo : {m_priceLevel, m_lineStrategy})
                    combo->addItem(line.GetItemValueFromID(FieldId::StrategyName), line.Int(FieldId::Strategy));
        } else {
            const QStringList levels = {"最新价", "一档价", "二档价", "三档价", "四档价", "五档价"};
            for (int level = 0; level < levels.size(); ++level)
                m_priceLevel->addItem(levels[level], level);
        }
        EndRequest(*this, true);
        return QueryCodes();
    }
    m_basket->clear();
    for (const WtLine& line : record->Lines()) {
        const QString code = line.GetItemValueFromID(FieldId::BasketCode);
        if (m_etf)
            m_basket->addItem(code);
        else
            m_basket->addItem(code + ' ' + line.GetItemValueFromID(FieldId::BasketName), line.Int(FieldId::Market));
    }
    m_basket->setCurrentIndex(m_basket->count() > 0 ? 0 : -1);
    TakeBasketCode();
    m_choicesKnown = true;
    EndRequest(*this, true);
}

void CBasketOrderView::ApplyOperation()
{
    if (m_etf)
        return;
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
    for (QWidget* input :
         std::initializer_list<QWidget*>{m_holder, m_operation, m_basket, m_priceLevel, m_shares, m_useInventory})
        input->setEnabled(enable);
    if (enable && !m_etf)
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
    // The second operation, a portfolio's close or an ETF basket's sale, may name no number of shares.
    const bool second = m_operation->currentIndex() == kCloseIndex;
    if (!FitsInput(*m_shares) || (m_shares->text().toInt() <= 0 && !second))
        return RefuseInput(m_shares, "委托数量不对!");
    // Their query was lost or refused: they are asked for again.
    if (!m_choicesKnown)
        return QueryChoices();
    if (m_basket->count() == 0 || m_priceLevel->count() == 0)
        return;
    m_choiceText = QString::number(m_priceLevel->currentData().toInt());
    EnableInputs(false);
    EndRequest(*this, false);
    const QPointer self(this);
    if (!SendBasketQuery(Kind(), Holder().type, Tag()) && self)
        Fail("发送查询请求失败!");
}

void CBasketOrderView::OnBatchOpened(const trade_answer& answer)
{
    const std::optional<CWtCommon> record =
        answer.Record(AnswerOf(m_etf ? StructId::EtfBaskets : StructId::Portfolios));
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
    // A portfolio names the market of its basket where the account type goes.
    const shareholder holder =
        m_etf ? Holder() : shareholder{AccountType(m_basket->currentData().toInt()), Holder().code};
    const trade_query query{.id = ListQuery(),
                            .holder = holder,
                            .basketCode = m_basketCode,
                            .batchNumber = m_batch.batchNumber.toInt(),
                            .batchText = m_batch.batchText,
                            .mode = m_etf && m_useInventory->isChecked() ? 1 : 0,
                            .operation = m_batch.direction,
                            .quantity = m_shares->text(),
                            .price = m_choiceText};
    const QPointer self(this);
    const bool sent = m_listQuery.Start(ListQuery(), [this, query](int position) {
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
    if (!outcome->complete) {
        // An ETF basket is worked out as a whole: part of it is no basket.
        if (m_etf) {
            m_list->DeleteAllRows();
            m_lines.clear();
        }
        return Fail(outcome->error.isEmpty() ? "未知错误!" : outcome->error, PromptIcon::Warning);
    }
    EndRequest(*this, true);
    SetStage(0);
    m_confirm->setFocus();
}

void CBasketOrderView::ShowBasketList()
{
    CloseLineStrategy(false);
    m_columns = BuildColumns(ListQuery());
    std::vector<list_column> columns = ListColumnsOf(m_columns);
    for (const FieldId id : {FieldId::Price, m_etf ? FieldId::ReservedQuantity : FieldId::Quantity})
        if (const int column = ColumnOf(id, m_columns); column >= 0)
            columns[column].clickable = true;
    if (const int strategy = ColumnOf(FieldId::Strategy, m_columns); m_etf && strategy >= 0)
        columns[strategy].link = true;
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
                           .direction = fields.Int(FieldId::Operation),
                           .stockQuantity = fields.Int(FieldId::StockQuantity),
                           .basketQuantity = fields.Int(FieldId::BasketQuantity),
                           .substitution = fields.Int(FieldId::SubstitutionFlag)});
        QStringList cells = CellsOf(fields, m_columns);
        // The strategy column names the price or strategy that the user chose, or the line's own, which it is sent
        // with.
        if (const int strategy = ColumnOf(FieldId::Strategy, m_columns); strategy >= 0)
            cells[strategy] = StrategyText(m_lines.back().row.strategy);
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

QString CBasketOrderView::StrategyText(int strategy) const
{
    if (const int index = m_lineStrategy->findData(strategy); m_etf && strategy > 0 && index >= 0)
        return m_lineStrategy->itemText(index);
    return m_priceLevel->currentText();
}

void CBasketOrderView::OnCellClicked(int row, int column)
{
    if (m_stage != 0 || m_sending.IsRunning() || row < 0 || column < 0 || size_t(column) >= m_columns.size())
        return;
    const FieldId id = m_columns[column].id;
    if (id == FieldId::Price)
        m_list->EditCell(row, column, InputClass::Decimal);
    else if (id == (m_etf ? FieldId::ReservedQuantity : FieldId::Quantity))
        m_list->EditCell(row, column, InputClass::Digits);
}

void CBasketOrderView::OpenLineStrategy(int row, int column)
{
    if (!m_etf || m_stage != 0 || m_sending.IsRunning() || m_lineStrategy->count() == 0 || row < 0 ||
        row >= m_list->RowCount())
        return;
    m_strategyKey = m_list->Row(row).key;
    m_strategyColumn = column;
    const QRect cell = m_list->visualRect(m_list->model()->index(row, column));
    m_lineStrategy->setGeometry(QRect(m_list->viewport()->mapTo(this, cell.topLeft()), cell.size())
                                    .adjusted(0, 0, 0, m_lineStrategy->sizeHint().height() - cell.height()));
    m_lineStrategy->setCurrentIndex(0);
    m_list->setEnabled(false);
    m_lineStrategy->show();
    m_lineStrategy->raise();
    m_lineStrategy->setFocus();
    m_lineStrategy->showPopup();
}

void CBasketOrderView::CloseLineStrategy(bool take)
{
    const qint64 key = std::exchange(m_strategyKey, -1);
    if (key < 0)
        return;
    m_lineStrategy->hide();
    m_list->setEnabled(true);
    m_list->setFocus();
    if (!take || m_stage != 0 || m_sending.IsRunning() || size_t(key) >= m_lines.size())
        return;
    line& basket = m_lines[size_t(key)];
    const int strategy = m_lineStrategy->currentData().toInt();
    if (strategy == basket.row.strategy)
        return;
    basket.modified = true;
    basket.row.strategy = strategy;
    m_list->SetCellText(m_list->RowOfKey(key), m_strategyColumn, m_lineStrategy->currentText(), kEdited);
}

bool CBasketOrderView::EditEtfLine(line& basket, int row, FieldId id, const QString& text)
{
    if (basket.substitution == kCashOnly) {
        TradeMessageBox("必须现金替代!");
        return false;
    }
    if (id == FieldId::Price) {
        if (text == basket.row.price)
            return false;
        basket.row.price = LeftGbk(text, kPriceWidth);
        return true;
    }
    if (id != FieldId::ReservedQuantity || m_batch.direction == kSellIndex)
        return false;
    const int reserved = text.toInt();
    if (basket.stockQuantity < reserved) {
        TradeMessageBox("保留数量不能超过库存数量!");
        return false;
    }
    if (reserved == basket.row.reservedQuantity)
        return false;
    if (reserved % kLot != 0) {
        TradeMessageBox("委托数量必须是100的整数倍!");
        m_list->setFocus();
        return false;
    }
    basket.row.reservedQuantity = reserved;
    // The centre works the order out again from these; the line's quantity goes with them as it came.
    if (const int quantity = ColumnOf(FieldId::Quantity, m_columns); quantity >= 0)
        m_list->SetCellText(row, quantity,
                            QString::number(std::max(0, basket.basketQuantity + reserved - basket.stockQuantity)),
                            kEdited);
    return true;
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
    if (m_etf) {
        const int row = m_list->RowOfKey(key);
        if (!EditEtfLine(basket, row, id, text))
            return;
        basket.modified = true;
        return m_list->SetCellText(
            row, column, id == FieldId::Price ? basket.row.price : QString::number(basket.row.reservedQuantity),
            kEdited);
    }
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
    const QString question =
        m_etf ? Format("您确认按列表中设定的价格跟数量%s这些股票吗?", m_batch.direction == 0 ? "买入" : "卖出")
              : QString("确认发送委托吗?");
    const bool confirmed = AskUser(this, {.text = question,
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Question,
                                          .passwordCheck = PasswordCheck::Order,
                                          .largeFont = true});
    if (!self || !confirmed)
        return;
    if (slot != g_nKhhIndex || fundAccount != CurrentSession().fundAccount)
        return ResetPage();
    m_batch.direction = m_operation->currentData().toInt();
    // The centre orders an ETF basket's other lines as it worked them out.
    std::vector<basket_row> rows;
    for (const line& basket : m_lines)
        if (!m_etf || basket.modified)
            rows.push_back(basket.row);
    if (rows.empty())
        return ConfirmBatch();
    EndRequest(*this, false);
    m_fates.clear();
    for (const basket_row& row : rows)
        m_fates.push_back({.code = row.code});
    m_sendingAccount = g_nKhhIndex;
    m_sendingLine = CurrentSession().LineSerial();
    m_sending.Start({.count = int(rows.size()),
                     .send =
                         [this, rows, batch = m_batch, strategy = m_choiceText](int item) {
                             // Unanswered from the moment it may have gone out.
                             m_lineOut = item;
                             m_fates[item].fate = LineFate::Unanswered;
                             const QPointer self(this);
                             const bool sent = m_etf ? SendBasket3010(batch, rows[item], strategy, Tag())
                                                     : SendBasket3052(batch, rows[item], Tag());
                             if (self && !sent) {
                                 m_lineOut = -1;
                                 m_fates[item].fate = LineFate::Unsent;
                             }
                             return sent;
                         },
                     .itemDone =
                         [this](int, bool succeeded) {
                             // The first line of a portfolio that fails cancels the batch: the others are not sent.
                             if (!succeeded && !m_etf) {
                                 m_sending.Abandon();
                                 OnSendingDone();
                             }
                         },
                     .finished = [this](const batch_result&) { OnSendingDone(); }});
}

void CBasketOrderView::OnLineAnswer(const trade_answer& answer)
{
    if (!m_sending.IsRunning())
        return;
    const QString failure = AnswerFailure(answer, AnswerOf(StructId::EtfBasketOrder)); // for both kinds of basket
    if (const int item = std::exchange(m_lineOut, -1); item >= 0 && item < std::ssize(m_fates))
        m_fates[item] = {m_fates[item].code, failure.isEmpty() ? LineFate::Accepted : LineFate::Refused, failure};
    m_sending.OnAnswer(failure.isEmpty(), failure);
}

void CBasketOrderView::OnLineEnded()
{
    const int item = std::exchange(m_lineOut, -1);
    const CTradeSession& session = CurrentSession();
    // The centre answered with a failed status, which the session tells; after a lost line the line out stays
    // unanswered.
    const bool answered = g_nKhhIndex == m_sendingAccount && session.IsLoggedIn() &&
                          session.LineSerial() == m_sendingLine && !session.HasPageRequest();
    if (answered && item >= 0 && item < std::ssize(m_fates))
        m_fates[item] = {m_fates[item].code, LineFate::Refused, "请求处理失败"};
}

void CBasketOrderView::OnSendingDone()
{
    EndRequest(*this, true);
    m_lineOut = -1;
    if (HasFate(m_fates, LineFate::Accepted) || HasFate(m_fates, LineFate::Unanswered))
        CurrentSession().positionsChanged = true;
    if (std::ranges::all_of(m_fates, [](const basket_line_fate& line) { return line.fate == LineFate::Accepted; }))
        return ConfirmBatch();
    const bool unknown = HasFate(m_fates, LineFate::Unanswered);
    const QPointer self(this);
    TradeMessageBox(BasketFailureText(m_fates, m_etf), unknown ? PromptIcon::Warning : PromptIcon::Information);
    if (!self)
        return;
    // A batch that may have become orders stays on the page, so that it is not sent again by a slip.
    if (!unknown)
        return ResetPage();
    EnableInputs(true);
    SetStage(1);
}

void CBasketOrderView::ConfirmBatch()
{
    EndRequest(*this, false);
    m_confirming = true;
    const QPointer self(this);
    if (SendBasketRequest(Kind(), m_batch.batchNumber, m_choiceText, Tag()) || !self)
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
    const std::optional<CWtCommon> record = answer.Record(m_etf ? StructId::EtfBatch : StructId::PortfolioBatch);
    const QString error =
        answer.data.isEmpty() || !record ? "创建字典数据错误,建议立刻查询当日委托!" : FailureOf(record);
    if (error.isEmpty())
        CurrentSession().positionsChanged = true;
    const QPointer self(this);
    TradeMessageBox(error.isEmpty()
                        ? Format("%s交易成功!批次号:%s", m_etf ? "ETF篮子委托" : "组合单篮子委托", m_batch.batchNumber)
                        : error);
    if (!self)
        return;
    EnableInputs(true);
    SetStage(1);
    if (error.isEmpty() && g_tradeSettings.cleanAfterOrder)
        ResetPage();
}

void CBasketOrderView::ResetPage()
{
    CloseLineStrategy(false);
    m_sending.Abandon();
    m_listQuery.Stop();
    m_confirming = false;
    EnableInputs(true);
    SetStage(1);
    m_list->DeleteAllRows();
    m_lines.clear();
    for (QComboBox* combo : {m_lineStrategy, m_priceLevel, m_basket})
        if (combo->count() > 0)
            combo->setCurrentIndex(0);
    ResetInput(false, true);
    TakeBasketCode();
    m_estimatedFunds = 0;
    m_funds->clear();
    ApplyOperation();
}
