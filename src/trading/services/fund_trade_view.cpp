#include "trading/services/fund_trade_view.h"

#include "platform/files.h"
#include "platform/format.h"
#include "trading/controls/date_range.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/login/notice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/list_columns.h"
#include "trading/pages/page_table.h"
#include "trading/query/query_inputs.h"
#include "trading/session/account_lists.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/requests/query_requests.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using enum FundInput;

constexpr int kCodeLength = 6;
constexpr int kSizeLength = 15;
constexpr int kSizeDecimals = 2;
constexpr int kRecommenderLength = 20;
constexpr int kMargin = 4;
constexpr int kListTop = 25;
constexpr int kReferenceWidth = 12; // characters
constexpr char kAgreementFile[] = "lcxy.txt";
constexpr char kUnreadableText[] = "创建字典数据错误";
// Of a dividend method that was sent, and whose answer never came.
constexpr char kUnknownDividendText[] = "分红设置申请没有得到回答,请查询基金分红方式.";

const char* ResultSubject(const fund_mode& mode)
{
    return mode.input == DividendMethod ? "开放式基金分红设置" : mode.input == Conversion ? "开放式基金转换" : "";
}

sender_manner FundManner(const fund_mode& mode)
{
    const bool ownRequest = mode.input == DividendMethod || mode.input == Conversion;
    return {.unsentText = mode.input == DividendMethod ? "开放式基金分红设置请求提交失败!"
                          : mode.input == Conversion   ? "开放式基金转换请求提交失败!"
                                                       : "开放式基金交易请求提交失败!",
            .splits = false,
            .unreadableText = ownRequest ? kUnreadableText : "创建字典数据错误,建议立刻查询当日委托!",
            .request = StructId::FundOrder, // the three are answered alike
            .caption = "提示",
            .stockLook = false,
            .notifiesHost = false,
            .explainsUnsent = false,
            .subject = QString(ownRequest ? ResultSubject(mode) : mode.title) + "申请已经提交",
            .answeringSystem = "系统"};
}

QString ListFailureText(StructId list)
{
    return list == StructId::WealthList ? "查询理财代码失败!数据字典不支持此功能."
           : list == StructId::FundList ? "查询基金代码失败!数据字典不支持此功能."
                                        : "查询基金份额失败!数据字典不支持此功能.";
}

bool IsForward(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Down;
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void RegisterFundTradePages()
{
    for (const fund_mode& mode : kFundModes)
        RegisterPages({mode.page}, {MakePage<CFundTradeView>});
}

CFundTradeView::CFundTradeView(PageId id)
    : CTradeView(id), m_mode(*FindFundMode(id)), m_options(CurrentFundPageOptions()),
      m_form(new COrderForm(OrderSide::Buy, OrderKinds::LimitOnly, this)),
      m_netValue(MakeNamed<QLabel>("netValue", this)), m_target(MakeNamed<QLineEdit>("targetCode", this)),
      m_method(MakeNamed<QComboBox>("dividendMethod", this)), m_recommender(MakeNamed<QLineEdit>("recommender", this)),
      m_largeRedemption(MakeNamed<QComboBox>("largeRedemption", this)),
      m_date(MakeDatePicker(Clock::Now().date().addDays(1))),
      m_conversionCaption(new QLabel("可转换基金代码参考:", this)),
      m_conversionList(MakeNamed<QListWidget>("conversionList", this)), m_list(MakeNamed<CQueryListCtrl>("list", this)),
      m_sender(this, Tag(), FundManner(m_mode)), m_resetDate(Clock::Now().date().addDays(1))
{
    LayOut();
    ConnectInputs();
}

void CFundTradeView::LayOut()
{
    using enum FormRow;
    const bool wealth = m_mode.wealth;
    const bool shares = m_mode.input == Shares;
    m_date->setParent(this);
    for (const FormRow hidden : {Holder, Kind, Price, WarrantKind})
        m_form->ShowRow(hidden, false);
    m_form->SetCaption(Code, wealth ? "产品代码:" : m_mode.input == Conversion ? "转出代码:" : "基金代码:");
    m_form->SetCaption(Name, wealth ? "产品名称:" : "基金名称:");
    m_netValueCaption = m_form->InsertRow(Funds, wealth ? "产品净值:" : "基金净值:", m_netValue);
    m_form->SetCaption(Maximum, wealth ? "可退份额:" : "可赎份额:");
    m_form->ShowRow(Maximum, shares);
    m_form->SetCaption(Quantity, m_mode.sizeCaption);
    m_form->SetQuantityDecimals(kSizeDecimals);
    m_form->quantity->setMaxLength(kSizeLength);
    m_form->SetUnitText(m_mode.input == Amount ? "元" : "份");
    m_form->SetEnterSubmits(true);

    m_target->setMaxLength(kCodeLength);
    ValidateEditInput(*m_target, InputClass::Digits, 0, Misfit::Kept);
    LimitGbkWidth(*m_recommender, kRecommenderLength);
    const QStringList methods =
        DividendMethodNames(g_serverOptions.dividendMethodCount, g_serverOptions.dividendMethods);
    for (int index = 0; index < methods.size(); ++index)
        m_method->addItem(methods[index], index);
    m_largeRedemption->addItems(LargeRedemptionChoices(m_options.edition1));
    m_date->setObjectName("date");
    m_date->setDate(m_resetDate);

    const auto add = [this](FormRow before, const QString& caption, QWidget* field, bool shown) {
        if (!shown)
            return field->hide();
        m_form->InsertRow(before, caption, field);
    };
    switch (m_mode.input) {
    case DividendMethod:
        m_form->ShowRow(Quantity, false);
        m_form->submit->setText("确 定");
        if (m_options.showsCurrentMethod)
            m_form->SetCaption(Funds, "当前设置:");
        else
            m_form->ShowRow(Funds, false);
        add(Maximum, "分红方式:", m_method, true);
        break;
    case Conversion:
        m_form->submit->setText("确 定");
        m_form->ShowRow(Name, false);
        m_form->ShowRow(Funds, false);
        m_netValueCaption->setText("最大可转:");
        add(Name, "转入代码:", m_target, true);
        m_method->hide();
        break;
    case Amount:
        add(WarrantKind, "推荐人(可不填):", m_recommender, TakesRecommender(m_mode, m_options));
        add(WarrantKind, "分红方式:", m_method, ChoosesDividend(m_mode, m_options));
        break;
    case Shares: m_method->hide(); break;
    }
    if (m_mode.input != Amount)
        m_recommender->hide();
    if (m_mode.input != Conversion)
        m_target->hide();
    add(WarrantKind, m_options.edition1 ? "巨额赎回标志:" : "巨额方式:", m_largeRedemption,
        ChoosesLargeRedemption(m_mode, m_options));
    add(WarrantKind, "预约日期:", m_date, m_mode.booked);

    m_list->SetTitle(m_mode.ListTitle());
    m_conversionCaption->hide();
    m_conversionList->hide();
    // A code and a name, of a dozen characters or so.
    m_conversionList->setFixedWidth(fontMetrics().horizontalAdvance(QString(kReferenceWidth, u'股')));
    auto* inputs = new QVBoxLayout;
    inputs->addWidget(m_form);
    inputs->addStretch(1);
    auto* reference = new QVBoxLayout;
    reference->setSpacing(2);
    reference->addWidget(m_conversionCaption);
    reference->addWidget(m_conversionList, 1);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, kMargin, kMargin, kMargin);
    row->setSpacing(kMargin);
    row->addLayout(inputs);
    row->addLayout(reference);
    auto* list = new QVBoxLayout;
    list->addSpacing(kListTop - kMargin);
    list->addWidget(m_list, 1);
    row->addLayout(list, 1);
}

void CFundTradeView::ConnectInputs()
{
    constexpr auto kQueued = Qt::QueuedConnection;
    connect(m_form->code, &QLineEdit::textEdited, this, &CFundTradeView::OnCodeEdited, kQueued);
    connect(m_form, &COrderForm::Submitted, this, &CFundTradeView::SubmitOrder, kQueued);
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, &CFundTradeView::TakeRow);
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, &CFundTradeView::Refresh);
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output(m_mode.title); });
    connect(m_conversionList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_target->setText(item->text().section(',', 0, 0));
        m_target->setFocus();
    });
    connect(&m_sender, &COrderSender::Confirmed, this, [this] { EndRequest(*this, false); });
    connect(&m_sender, &COrderSender::Finished, this, &CFundTradeView::OnOrderFinished);
    for (QWidget* input : std::initializer_list<QWidget*>{m_form->code, m_target, m_form->quantity, m_method,
                                                          m_recommender, m_largeRedemption, m_date, m_form->submit})
        input->installEventFilter(this);
}

void CFundTradeView::EnableActions(bool enable)
{
    m_form->submit->setEnabled(enable);
}

void CFundTradeView::ResetInput(bool keepCode, bool setFocus)
{
    if (!keepCode)
        m_form->code->clear();
    for (QLineEdit* edit : {m_target, m_form->quantity, m_recommender})
        edit->clear();
    for (QLabel* label : {m_form->name, m_form->funds, m_form->maximum, m_netValue})
        label->clear();
    if (m_mode.input != Conversion)
        m_netValueCaption->setText(m_mode.wealth ? "产品净值:" : "基金净值:");
    m_date->setDate(m_resetDate);
    // What the centre said of the fund goes with it.
    m_queriedCode.clear();
    m_company.clear();
    m_agreementRequired = false;
    m_conversionCaption->hide();
    m_conversionList->hide();
    if (setFocus)
        m_form->code->setFocus();
}

void CFundTradeView::OnOpening(const order_input& input)
{
    m_handOver = input;
}

void CFundTradeView::OnLeaving()
{
    m_sender.Abandon();
    m_listQuery.Stop();
    m_referenceQuery.Stop();
    if (m_awaited == Awaited::Dividend)
        TradeMessageBox(m_resultText + kUnknownDividendText);
    m_awaited = Awaited::Nothing;
    m_ordering = false;
}

MsgResult CFundTradeView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
        if (wParam == 0)
            ResetInput(false, true);
        if (!IsRequestBusy() && CurrentSession().extras.state == ListState::NotLoaded)
            RequestAccountExtras(CurrentSession());
        if (const QString code = std::exchange(m_handOver, {}).code; !code.isEmpty()) {
            m_form->code->setText(code);
            m_queryWanted = true;
        }
        m_form->code->setFocus();
        return 0;
    case UM_PAGE_REFRESH: Refresh(); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED: OnRequestEnded(); return 0;
    case UM_SHOW_LIST:
        if (!m_listQuery.IsLoading())
            FillList();
        return 0;
    case UM_RESET_INPUT:
        if (!m_ordering)
            ResetInput(false, true);
        return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

// Keys

std::vector<QWidget*> CFundTradeView::Inputs() const
{
    std::vector<QWidget*> inputs{m_form->code};
    switch (m_mode.input) {
    case DividendMethod: inputs.push_back(m_method); break;
    case Conversion: inputs.insert(inputs.end(), {m_target, m_form->quantity}); break;
    case Amount: inputs.insert(inputs.end(), {m_form->quantity, m_recommender, m_method}); break;
    case Shares: inputs.push_back(m_form->quantity); break;
    }
    inputs.insert(inputs.end(), {m_largeRedemption, m_date});
    std::erase_if(inputs, [](const QWidget* input) { return input->isHidden(); });
    return inputs;
}

bool CFundTradeView::OnKey(QObject* input, int key)
{
    if (input == m_form->submit)
        return IsEnter(key) && (SubmitOrder(), true);
    const std::vector<QWidget*> inputs = Inputs();
    const ptrdiff_t at = std::ranges::find(inputs, input) - inputs.begin();
    if (at >= std::ssize(inputs))
        return false;
    if (key == Qt::Key_Up) {
        if (at == 0)
            return false;
        // Going back from the shares of a conversion or a booked date shows the fund as the code now names it.
        if (input == m_date || (m_mode.input == Conversion && input == m_form->quantity))
            QueryFund();
        inputs[at - 1]->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    if (!IsForward(key))
        return false;
    if (input == m_form->code) {
        if (IsEnter(key))
            m_form->code->setText(ExpandShortCode(m_form->code->text().trimmed()));
        QueryFund();
        if (m_form->code->text().trimmed().size() != kCodeLength)
            return true;
    }
    const bool last = at + 1 == std::ssize(inputs);
    const bool submits = last || input == m_recommender || input == m_method || input == m_date;
    if (IsEnter(key) && submits) {
        SubmitOrder();
        return true;
    }
    if (last)
        return key == Qt::Key_Down && input != m_date;
    inputs[at + 1]->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(inputs[at + 1]))
        edit->selectAll();
    return true;
}

bool CFundTradeView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == m_target)
        m_target->selectAll();
    if (event->type() != QEvent::KeyPress)
        return CTradeView::eventFilter(watched, event);
    const auto* press = static_cast<QKeyEvent*>(event);
    // No code is six zeros.
    const auto* edit = qobject_cast<QLineEdit*>(watched);
    if ((watched == m_form->code || watched == m_target) && press->text() == "0" && edit->text() == "00000" &&
        !edit->hasSelectedText())
        return true;
    if (!(press->modifiers() & ~Qt::KeypadModifier) && OnKey(watched, press->key()))
        return true;
    return CTradeView::eventFilter(watched, event);
}

// The fund

void CFundTradeView::OnCodeEdited()
{
    m_conversionCaption->hide();
    m_conversionList->hide();
    if (!g_tradeSettings.autoConfirmCode || m_form->code->text().size() != kCodeLength)
        return;
    Inputs().at(std::min<size_t>(1, Inputs().size() - 1))->setFocus();
    QueryFund();
}

void CFundTradeView::QueryFund()
{
    const QString code = m_form->code->text().trimmed();
    if (code.size() != kCodeLength || !FitsInput(*m_form->code))
        return ResetInput(true, true);
    if (code == m_queriedCode)
        return;
    if (m_ordering || m_awaited != Awaited::Nothing) {
        m_queryWanted = true;
        return;
    }
    ResetInput(true, false);
    m_queriedCode = code;
    m_holder = SelectHolderForCode(CurrentSession().holders.Current(), code)
                   .value_or(shareholder(CurrentSession().holders.Current()));
    ShowCodeInHost(this, GetCodeClass(code), code);
    Wait(Awaited::FundInfo);
    const QPointer self(this);
    if (SendFund2110(code, m_holder, m_mode.operation, Tag()) || !self)
        return;
    EndWait();
    ResetInput(true, true);
}

void CFundTradeView::ShowFundInfo(const trade_answer& answer)
{
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::FundInfo));
    const QString code = m_queriedCode;
    EndWait();
    // The user has typed another code meanwhile.
    if (m_form->code->text().trimmed() != code) {
        m_queriedCode.clear();
        return QueryFund();
    }
    if (!record || !record->Succeeded()) {
        ResetInput(true, false);
        return RunWanted();
    }
    const WtLine& line = record->FirstLine();
    const auto text = [&](FieldId id) { return line.GetItemValueFromID(id); };
    if (m_mode.input == Amount || m_mode.input == Shares)
        m_form->funds->setText(text(FieldId::Available));
    const QString held = Format("%.3f", HeldFundShares(m_mode, m_listQuery.Arrived(), code));
    if (m_mode.input == Shares)
        m_form->maximum->setText(held);
    if (m_mode.input == Conversion) {
        m_netValue->setText(held);
    } else if (const QString previous = text(FieldId::ReferenceNetValue); !previous.isEmpty()) {
        m_netValueCaption->setText("前日净值:");
        m_netValue->setText(previous);
    } else {
        m_netValue->setText(text(FieldId::NetValue));
    }
    m_form->name->setText(text(FieldId::FundName));
    m_agreementRequired = line.Int(FieldId::AgreementSigned) != 0;
    m_company = text(FieldId::FundCompany);
    if (m_mode.input == Conversion && m_options.conversionList)
        BuildConversionList();
    if (m_mode.input != DividendMethod || !m_options.showsCurrentMethod)
        return RunWanted();
    Wait(Awaited::CurrentMethod);
    const QPointer self(this);
    if (!SendFund2138({code, m_holder, m_company}, Tag()) && self) {
        EndWait();
        RunWanted();
    }
}

void CFundTradeView::ShowCurrentMethod(const trade_answer& answer)
{
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::DividendMethod));
    if (!answer.data.isEmpty() && record && record->Succeeded() && record->GetLineCount() > 0)
        m_form->funds->setText(record->FirstLine().GetItemValueFromID(FieldId::DividendMethodText));
    EndWait();
    RunWanted();
}

// The list

void CFundTradeView::Refresh()
{
    if (m_ordering || m_awaited != Awaited::Nothing || m_listQuery.IsLoading()) {
        m_refreshWanted = true;
        return;
    }
    const auto& lists = CurrentSession().fundLists;
    if (const auto stored = lists.find(m_mode.list); stored != lists.end() && stored->second.ReceivedLines() > 0) {
        m_listQuery.SetAnswers(stored->second);
        FillList();
        return RunWanted();
    }
    StartList(m_listQuery, m_mode.list);
}

void CFundTradeView::StartList(CPagedQuery& query, StructId list)
{
    const bool holdings = list == StructId::FundShares || list == StructId::WealthShares;
    const shareholder holder = CurrentSession().holders.Current();
    const auto request = [=, tag = Tag()](int position) {
        return holdings ? SendQuery({.id = list, .position = position, .holder = holder}, tag)
                        : RequestFundList(list, tag);
    };
    Wait(Awaited::List);
    const QPointer self(this);
    if (query.Start(list, request) || !self)
        return;
    EndWait();
    TradeMessageBox(ListFailureText(list));
}

void CFundTradeView::OnListAnswer(const trade_answer& answer)
{
    CPagedQuery& query = m_referenceQuery.IsLoading() ? m_referenceQuery : m_listQuery;
    const StructId list = query.Asked();
    const bool holdings = list == StructId::FundShares || list == StructId::WealthShares;
    const std::optional<CWtCommon> block = answer.Record(AnswerOf(list));
    const bool askedToGoOn = block && block->GetReturnNo() == CWtCommon::kMoreLines;
    const bool waited = m_awaited == Awaited::List;
    const QPointer self(this);
    const std::optional<CPagedQuery::Outcome> outcome = query.OnAnswer(answer);
    if (!self)
        return;
    if (!outcome) {
        // The holdings, and a list that the user chose to see more of, show each block as it comes, and the page is
        // ready meanwhile; a list of funds comes whole.
        if (&query == &m_listQuery && query.IsLoading() && (holdings || askedToGoOn)) {
            FillList();
            if (waited)
                EndWait();
        }
        return;
    }
    if (outcome->complete && !holdings)
        g_sessions.at(answer.session).fundLists.insert_or_assign(list, query.Answers());
    if (waited)
        EndWait();
    if (&query == &m_referenceQuery) {
        BuildConversionList();
        return RunWanted();
    }
    FillList();
    const auto& lists = CurrentSession().fundLists;
    if (m_mode.input == Conversion && m_options.conversionList && !lists.contains(StructId::FundList) &&
        outcome->error.isEmpty())
        return StartList(m_referenceQuery, StructId::FundList);
    RunWanted();
}

void CFundTradeView::FillList()
{
    const CStoredAnswers& answers = m_listQuery.Arrived();
    const StructId shown = answers.Query() == StructId() ? m_mode.list : answers.Query();
    const query_columns columns = BuildColumns(shown);
    const fund_list_filter filter{.edition1 = m_options.edition1,
                                  .wealthCompanies = g_serverOptions.wealthCompanies,
                                  .excludedCompanies = g_serverOptions.excludedWealthCompanies};
    std::vector<list_row> rows;
    for (const CStoredAnswers::Row& row : answers.Rows()) {
        if (!ShowsFundLine(m_mode, row.line, filter))
            continue;
        const bool marked = !m_mode.ListsHoldings() && row.line.Int(FieldId::FundFlag) == 1;
        rows.push_back({.cells = CellsOf(row.line, columns), .color = marked ? Qt::red : Qt::blue, .key = row.index});
    }
    m_list->SetColumns(ListColumnsOf(columns));
    m_list->SetRows(std::move(rows));
}

void CFundTradeView::TakeRow(int row)
{
    if (!m_form->submit->isEnabled() || row < 0)
        return;
    const WtLine* line = m_listQuery.Arrived().OpenStoredAnswer(RowIndex(m_list->Row(row).key));
    if (!line)
        return;
    m_form->code->setText(FundCodeOfLine(m_mode, *line));
    (m_mode.input == Conversion ? m_target : static_cast<QWidget*>(m_form->quantity))->setFocus();
    QueryFund();
}

void CFundTradeView::BuildConversionList()
{
    m_conversionList->clear();
    const auto& lists = CurrentSession().fundLists;
    const auto funds = lists.find(StructId::FundList);
    if (funds == lists.end() || m_company.isEmpty())
        return;
    for (const CStoredAnswers::Row& row : funds->second.Rows())
        if (row.line.GetItemValueFromID(FieldId::FundCompany) == m_company)
            m_conversionList->addItem(row.line.GetItemValueFromID(FieldId::FundCode) + ',' +
                                      row.line.GetItemValueFromID(FieldId::FundName));
    const bool shown = m_conversionList->count() > 0;
    m_conversionCaption->setVisible(shown);
    m_conversionList->setVisible(shown);
}

// The order

void CFundTradeView::SubmitOrder()
{
    if (m_ordering || !IsReady() || m_sender.IsBusy() || !isVisible() || !m_form->submit->isEnabled())
        return;
    const QString code = m_form->code->text().trimmed();
    const fund_check check =
        CheckFundInput(m_mode, {.code = code,
                                .codeFits = FitsInput(*m_form->code),
                                .targetCode = m_target->text().trimmed(),
                                .size = m_form->quantity->text().trimmed(),
                                .sizeFits = FitsInput(*m_form->quantity),
                                .available = m_mode.input == Shares ? m_form->maximum->text() : m_form->funds->text(),
                                .methodChosen = m_method->currentIndex() >= 0,
                                .date = m_date->date().startOfDay(),
                                .now = Clock::Now()});
    if (check.refusal)
        return RefuseField(*check.refusal);
    // The name, the funds and the company on show are another fund's, or none: the user must first see this one's.
    if (code != m_queriedCode)
        return QueryFund();

    m_ordering = true;
    m_ticket = MakeTicket(check.warning);
    sender_manner& manner = m_sender.Manner();
    manner.confirmation = [this](const stock_order&, const order_bounds&) { return FundConfirmationText(m_ticket); };
    manner.sendInstead = [this](uint16_t tag) { return SendFundTicket(m_ticket, tag); };
    manner.beforeSending = nullptr;
    if (m_mode.page == PageId::JoinWealth && m_agreementRequired)
        manner.beforeSending = [this] { return StartAgreement(); };
    manner.followUp = nullptr;
    if (m_ticket.dividendChoice)
        manner.followUp = [this](const QString& accepted) { return FollowWithDividend(accepted); };
    m_sender.Submit({.security = {.code = code}, .name = m_ticket.name, .holder = m_holder}, {});
}

void CFundTradeView::RefuseField(const fund_refusal& refusal)
{
    using In = fund_refusal::Input;
    QWidget* input = refusal.input == In::Code     ? m_form->code
                     : refusal.input == In::Target ? m_target
                     : refusal.input == In::Date   ? m_date
                     : refusal.input == In::Method ? static_cast<QWidget*>(m_method)
                                                   : m_form->quantity;
    const QPointer<QWidget> field(input);
    RefuseInput(input, refusal.text, refusal.missing ? PromptIcon::Information : PromptIcon::Warning);
    if (auto* edit = qobject_cast<QLineEdit*>(field.data()); edit && !refusal.missing)
        edit->selectAll();
}

fund_ticket CFundTradeView::MakeTicket(const QString& warning) const
{
    const bool largeRedemption = !m_largeRedemption->isHidden();
    fund_ticket ticket{.mode = &m_mode,
                       .fund = {m_queriedCode, m_holder, m_company},
                       .name = m_form->name->text(),
                       .size = m_form->quantity->text().trimmed(),
                       .targetCode = m_target->text().trimmed(),
                       .method = m_method->currentIndex() < 0 ? 0 : m_method->currentData().toInt(),
                       .methodName = m_method->currentText(),
                       .dividendChoice = !m_method->isHidden() && m_mode.input == Amount,
                       .date = m_date->date(),
                       .largeRedemption = largeRedemption ? m_largeRedemption->currentIndex() : 0,
                       .largeRedemptionText = largeRedemption ? m_largeRedemption->currentText() : QString(),
                       .warning = warning};
    if (!m_recommender->isHidden())
        ticket.recommender = m_recommender->text().trimmed();
    return ticket;
}

bool CFundTradeView::StartAgreement()
{
    m_agreementAsked = true;
    Wait(Awaited::Agreement);
    const QPointer self(this);
    if (Send2156(m_ticket.fund.code, m_ticket.fund.company, ProductAgreement::Ask, Tag()) || !self)
        return true;
    m_awaited = Awaited::Nothing;
    TradeMessageBox("基金协议查询开通请求提交失败!", PromptIcon::Warning);
    return false;
}

void CFundTradeView::OnAgreementAnswer(const trade_answer& answer)
{
    m_awaited = Awaited::Nothing;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::ProductAgreement));
    if (!record)
        return m_sender.Withdraw({.text = kUnreadableText});
    if (!record->Succeeded())
        return m_sender.Withdraw({.text = "基金协议查询开通请求已经提交,系统返回的原因:\r\n" + record->GetErrmsg(),
                                  .icon = PromptIcon::Warning});
    const bool asked = std::exchange(m_agreementAsked, false);
    if (!asked || record->FirstLine().Int(FieldId::AgreementSigned) == 1)
        return m_sender.Proceed();

    const QString path = g_tradeHomeDir + kAgreementFile;
    if (!IsFileReadable(path))
        return m_sender.Withdraw({.text = "理财协议文件不存在!", .icon = PromptIcon::Warning});
    const QPointer self(this);
    const bool accepted = AcceptRiskNotice(path, QRect(mapToGlobal(QPoint()), size()), this);
    if (!self)
        return;
    if (!accepted || g_tradingLocked)
        return m_sender.Withdraw();
    Wait(Awaited::Agreement);
    if (Send2156(m_ticket.fund.code, m_ticket.fund.company, ProductAgreement::Sign, Tag()) || !self)
        return;
    m_awaited = Awaited::Nothing;
    m_sender.Withdraw({.text = "基金协议查询开通请求提交失败!", .icon = PromptIcon::Warning});
}

bool CFundTradeView::FollowWithDividend(const QString& accepted)
{
    m_resultText = accepted + "\r\n";
    Wait(Awaited::Dividend);
    const QPointer self(this);
    if (SetFundDividendMethod(m_ticket.fund, m_ticket.method, Tag()) || !self)
        return true;
    m_awaited = Awaited::Nothing;
    TradeMessageBox(m_resultText + "开放式基金分红设置请求提交失败!", PromptIcon::Warning);
    return true;
}

void CFundTradeView::OnDividendAnswer(const trade_answer& answer)
{
    m_awaited = Awaited::Nothing;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::FundOrder));
    const QString failure = FailureOf(record);
    const QString text = !record             ? m_resultText + kUnreadableText
                         : failure.isEmpty() ? m_resultText + "分红设置申请已经提交,系统返回的合同号:" +
                                                   record->FirstLine().GetItemValueFromID(FieldId::ContractNumber)
                                             : m_resultText + "分红设置申请已经提交,系统返回的原因:" + failure;
    const QPointer self(this);
    TradeMessageBox(text, failure.isEmpty() ? PromptIcon::Information : PromptIcon::Warning);
    if (self)
        EndOrder(true);
}

void CFundTradeView::OnOrderFinished(COrderSender::Outcome outcome)
{
    // The dividend method that follows the order ends it.
    if (m_awaited == Awaited::Dividend)
        return;
    EndOrder(outcome == COrderSender::Outcome::Accepted);
    if (outcome == COrderSender::Outcome::Unsent)
        m_form->submit->setFocus();
}

void CFundTradeView::EndOrder(bool accepted)
{
    m_ordering = false;
    m_awaited = Awaited::Nothing;
    EndRequest(*this, true);
    if (accepted && g_tradeSettings.cleanAfterOrder)
        ResetInput(false, true);
    else
        m_form->code->setFocus();
    // What was redeemed or converted leaves the holdings.
    if (accepted && m_mode.ListsHoldings())
        m_refreshWanted = true;
    RunWanted();
}

// Answers

void CFundTradeView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer) {
        if (m_awaited == Awaited::Nothing && !m_sender.IsBusy())
            EndRequest(*this, true);
        return;
    }
    switch (answer->kind) {
    case kResultKind:
    case kFundConversionKind: return m_sender.OnAnswer(*answer);
    case kSetDividendMethodKind:
        return m_awaited == Awaited::Dividend ? OnDividendAnswer(*answer) : m_sender.OnAnswer(*answer);
    case kProductAgreementKind:
        if (m_awaited == Awaited::Agreement)
            OnAgreementAnswer(*answer);
        return;
    case kFundInfoKind:
        if (m_awaited == Awaited::FundInfo)
            ShowFundInfo(*answer);
        return;
    case kDividendMethodKind:
        if (m_awaited == Awaited::CurrentMethod)
            ShowCurrentMethod(*answer);
        return;
    case kQueryKind:
    case kFundListKind:
        if (m_awaited == Awaited::List || m_listQuery.IsLoading())
            OnListAnswer(*answer);
        return;
    default:
        if (m_awaited == Awaited::Nothing && !m_sender.IsBusy())
            EndRequest(*this, true);
    }
}

void CFundTradeView::OnRequestEnded()
{
    const QPointer self(this);
    // The rest of a list that the page shows as it comes: it stops with what came.
    if (m_awaited != Awaited::List && m_listQuery.IsLoading()) {
        m_listQuery.OnRequestEnded();
        FillList();
    }
    switch (m_awaited) {
    case Awaited::List: {
        (m_referenceQuery.IsLoading() ? m_referenceQuery : m_listQuery).OnRequestEnded();
        EndWait();
        FillList();
        break;
    }
    case Awaited::Agreement:
        m_awaited = Awaited::Nothing;
        m_sender.Withdraw();
        break;
    case Awaited::Dividend:
        m_awaited = Awaited::Nothing;
        TradeMessageBox(m_resultText + kUnknownDividendText, PromptIcon::Warning);
        if (self)
            EndOrder(true);
        break;
    case Awaited::FundInfo:
        EndWait();
        m_queriedCode.clear();
        break;
    case Awaited::CurrentMethod: EndWait(); break;
    case Awaited::Nothing: m_sender.OnRequestEnded(); break;
    }
    if (!self)
        return;
    m_form->code->setFocus();
    if (!IsReady() && !m_ordering && m_awaited == Awaited::Nothing)
        EndRequest(*this, true);
    RunWanted();
}

void CFundTradeView::Wait(Awaited awaited)
{
    m_awaited = awaited;
    EndRequest(*this, false);
}

void CFundTradeView::EndWait()
{
    m_awaited = Awaited::Nothing;
    if (!m_ordering)
        EndRequest(*this, true);
}

void CFundTradeView::RunWanted()
{
    if (m_ordering || m_awaited != Awaited::Nothing)
        return;
    if (std::exchange(m_refreshWanted, false))
        return Refresh();
    if (std::exchange(m_queryWanted, false))
        QueryFund();
}
