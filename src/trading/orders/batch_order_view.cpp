#include "trading/orders/batch_order_view.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/batch_holder_dlg.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/orders/quote_panel.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/column_order_dlg.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/host_api.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/rules/price_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int kCodeLength = 6;
constexpr int kRunDigits = 4; // of the start number and the number of accounts
constexpr int kQuantityDigits = 9;
constexpr int kStockLot = 100;
constexpr int kSheetsPerLot = 10;

QLineEdit* DigitEdit(const char* name, int length)
{
    auto* edit = MakeNamed<QLineEdit>(name);
    edit->setMaxLength(length);
    ValidateEditInput(*edit, InputClass::Digits, 0, Misfit::Kept);
    return edit;
}

void Warn(QLineEdit* edit, const QString& text)
{
    RefuseInput(edit, text, PromptIcon::Warning);
    if (edit)
        edit->selectAll();
}

// A text that is not a whole number counts as 0.
int Number(const QLineEdit& edit)
{
    return FitsInput(edit) ? edit.text().toInt() : 0;
}

// Lending says 融券 where a sale says 交易 or 卖出.
QString InLendingWords(QString text)
{
    if (text.startsWith("卖出"))
        text.replace(0, 2, "融券");
    return text.replace("交易价格", "融券价格").replace("交易数量", "融券数量");
}

// The first number in a repo's name is its days.
int RepoDays(const QString& name)
{
    const QRegularExpressionMatch match = QRegularExpression("\\d+").match(name);
    return match.hasMatch() ? match.captured().toInt() : 0;
}

} // namespace

void RegisterBatchOrderPages()
{
    RegisterPages({PageId::BatchBuy, PageId::BatchSell}, {MakePage<CBatchOrderView>});
}

CBatchOrderView::CBatchOrderView(PageId id)
    : COrderPage(id), m_side(id == PageId::BatchBuy ? OrderSide::Buy : OrderSide::Sell),
      m_modeKey(m_side == OrderSide::Buy ? "PLFSB" : "PLFSS"), m_rows(new QFormLayout),
      m_mode(MakeNamed<QComboBox>("mode")), m_code(DigitEdit("code", kCodeLength)), m_name(MakeNamed<QLabel>("name")),
      m_price(MakeNamed<QLineEdit>("price")), m_funds(MakeNamed<QLabel>("funds")),
      m_maximum(MakeNamed<QLabel>("maximum")),
      m_query(MakeTradeButton("查询", "query", this,
                              [this] {
                                  if (m_code->text().trimmed().isEmpty())
                                      return RefuseInput(m_code, "请输入股票代码!");
                                  RequestMaxQuantityIfChanged();
                              })),
      m_accounts(MakeNamed<QLabel>("accounts")), m_usable(MakeNamed<QLabel>("usable")),
      m_start(DigitEdit("start", kRunDigits)), m_count(DigitEdit("count", kRunDigits)),
      m_average(MakeNamed<QLabel>("average")), m_quantity(DigitEdit("quantity", kQuantityDigits)),
      m_submit(MakeTradeButton("下  单", "submit", this, [this] { Submit(); })), m_panel(new COrderQuotePanel),
      m_list(new CQueryListCtrl)
{
    const bool buys = m_side == OrderSide::Buy;
    auto* form = new QWidget;
    form->setLayout(m_rows);
    m_rows->setContentsMargins({});
    m_rows->setVerticalSpacing(2);
    m_rows->setLabelAlignment(Qt::AlignRight);
    for (QLabel*& unit : m_units)
        unit = new QLabel;
    const auto spin = [this](QLineEdit* edit) {
        return MakeSpinButtons(*edit, [this, edit](int steps) { Step(edit, steps); });
    };
    AddRow("批量方式:", {m_mode});
    AddRow("证券代码:", {m_code});
    AddRow("证券名称:", {m_name});
    m_captions[2] = AddRow(QString(), {m_price, spin(m_price), new QLabel("元")});
    AddRow("可用资金:", {m_funds});
    m_rows->setRowVisible(m_funds->parentWidget(), buys);
    m_captions[0] = AddRow(QString(), {m_maximum, m_units[0], m_query});
    AddRow("帐号总数:", {m_accounts, new QLabel("可用数:"), m_usable});
    auto* counts = static_cast<QHBoxLayout*>(m_accounts->parentWidget()->layout());
    counts->setStretch(0, 0);
    counts->insertSpacing(1, fontMetrics().horizontalAdvance("股") * 3);
    counts->addStretch(1);
    m_rows->setRowVisible(m_accounts->parentWidget(), buys);
    AddRow("起始序号:", {m_start});
    AddRow("帐号数:", {m_count});
    AddRow(buys ? "平均可买:" : "平均可卖:", {m_average, m_units[1]});
    m_captions[1] = AddRow(QString(), {m_quantity, spin(m_quantity), m_units[2]});
    m_rows->addRow(QString(), m_submit);
    form->setFixedWidth(fontMetrics().horizontalAdvance("股") * 21);
    m_query->setVisible(buys && CurrentSession().maxQuantityAllowed);
    m_price->setMaxLength(7);
    SwitchImeOff(*m_code);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addWidget(form);
    row->addWidget(m_panel);
    row->addWidget(m_list, 1);
    m_list->setObjectName("positions");
    m_list->SetTitle("股份查询");

    m_mode->addItems(buys ? QStringList{"均量买入", "选择股东"} : QStringList{"均量卖出", "总量卖出", "选择股东"});
    const int saved = Profile(TradeSettingsPath()).Int("OTHER", m_modeKey, 0);
    m_mode->setCurrentIndex(saved >= 0 && saved < m_mode->count() ? saved : 0);
    ApplyMode(m_mode->currentIndex());
    ConnectInputs();
    CBatchOrderView::ResetInput(false, false);
}

QLabel* CBatchOrderView::AddRow(const QString& caption, const QWidgetList& widgets)
{
    return AddFormRow(*m_rows, caption, widgets);
}

void CBatchOrderView::ConnectInputs()
{
    constexpr auto kQueued = Qt::QueuedConnection;
    connect(m_mode, &QComboBox::activated, this, [this](int mode) {
        ApplyMode(mode);
        RememberChoice("OTHER", m_modeKey, mode);
    });
    connect(
        m_code, &QLineEdit::textEdited, this,
        [this] {
            if (g_tradeSettings.autoConfirmCode && m_code->text().size() == kCodeLength)
                m_price->hasFocus() ? ProcessCode() : m_price->setFocus();
        },
        kQueued);
    connect(m_start, &QLineEdit::textEdited, this, &CBatchOrderView::OnStartEdited);
    connect(m_count, &QLineEdit::textEdited, this, &CBatchOrderView::OnCountEdited);
    connect(m_price, &QLineEdit::textEdited, this, [this] {
        if (Lending())
            ShowMaximum();
        ShowAverage();
    });
    for (QLineEdit* edit : {m_code, m_price, m_start, m_count, m_quantity})
        edit->installEventFilter(this);
    ChainFields({m_mode, m_code, m_price, m_start, m_count, m_quantity}, [this] { Submit(); });

    connect(m_panel, &COrderQuotePanel::PriceChosen, this, [this](double price, bool submit) {
        if (!g_tradeSettings.fillPriceOnClick || m_submitting || m_batch.IsRunning() || m_security.code.isEmpty())
            return;
        m_price->setText(PriceText(price, m_security.decimals));
        m_price->setFocus();
        m_price->selectAll();
        if (submit)
            QMetaObject::invokeMethod(this, &CBatchOrderView::Submit, Qt::QueuedConnection);
    });
    connect(m_list, &CQueryListCtrl::RefreshRequested, this, [this] { Ask(OrderQuestion::Positions); });
    connect(m_list, &CQueryListCtrl::OutputRequested, this, [this] { m_list->Output("股份查询"); });
    connect(m_list, &CQueryListCtrl::RowDoubleClicked, this, [this](int row) {
        const WtLine* line = CurrentSession().positions.OpenStoredAnswer(RowIndex(m_list->Row(row).key));
        if (!line || !m_submit->isEnabled() || m_batch.IsRunning())
            return;
        m_code->setText(HoldingOf(*line).code);
        m_price->hasFocus() ? ProcessCode() : m_price->setFocus();
    });
    connect(
        &m_list->Header(), &CXHeaderCtrl::ColumnOrderRequested, this,
        [this] { Modal<CColumnOrderDlg>(StructId::Positions, this).Run(); }, kQueued);
}

bool CBatchOrderView::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
        edit->setText(edit->text().trimmed());
        edit->selectAll();
        if (edit == m_price)
            QMetaObject::invokeMethod(this, &CBatchOrderView::ProcessCode, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && edit == m_price) {
        RequestMaxQuantityIfChanged();
    } else if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const bool plusMinus = press->key() == Qt::Key_Plus || press->key() == Qt::Key_Minus;
        if (press->modifiers() & Qt::KeypadModifier && plusMinus && (edit == m_price || edit == m_quantity)) {
            Step(edit, press->key() == Qt::Key_Plus ? 1 : -1);
            return true;
        }
        if (edit == m_price && (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter))
            RequestMaxQuantityIfChanged();
    }
    return CTradeView::eventFilter(watched, event);
}

void CBatchOrderView::Step(QLineEdit* edit, int steps)
{
    using enum OrderUnit;
    const OrderUnit unit = m_security.unit;
    if (edit == m_price)
        StepPriceEdit(*m_price, m_security.decimals, steps);
    else
        StepQuantityEdit(*m_quantity,
                         unit == Shares ? QuantityStep::Shares
                         : unit == Lots ? QuantityStep::BondLots
                                        : QuantityStep::BondSheets,
                         steps);
    if (edit == m_price && Lending())
        ShowMaximum();
}

BatchMode CBatchOrderView::Mode() const
{
    const int index = m_mode->currentIndex();
    if (index <= 0)
        return BatchMode::Even;
    return m_side == OrderSide::Buy || index == 2 ? BatchMode::Chosen : BatchMode::Total;
}

bool CBatchOrderView::Lending() const
{
    return m_side == OrderSide::Sell && m_security.bond == BondKind::Repo;
}

void CBatchOrderView::ApplyMode(int mode)
{
    m_mode->setCurrentIndex(mode);
    const bool even = Mode() == BatchMode::Even;
    m_start->setEnabled(even);
    m_count->setEnabled(even);
    ShowCaptions();
}

void CBatchOrderView::ShowCaptions()
{
    const bool even = Mode() == BatchMode::Even;
    if (m_side == OrderSide::Buy) {
        // Until the centre has answered for the code, the figure is an estimate from the funds.
        m_captions[0]->setText(m_funds->text().isEmpty() ? "可买总量:" : "最大可买:");
        m_captions[1]->setText(even ? "单笔买量:" : "买入总量:");
        m_captions[2]->setText("买入价格:");
    } else if (Lending()) {
        m_captions[0]->setText("最大可融:");
        m_captions[1]->setText(even ? "单笔融券:" : "融券总量:");
        m_captions[2]->setText("融券价格:");
    } else {
        m_captions[0]->setText("最大可卖:");
        m_captions[1]->setText(even ? "单笔卖量:" : "卖出总量:");
        m_captions[2]->setText("卖出价格:");
    }
}

void CBatchOrderView::EnableActions(bool enable)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_submit, m_mode, m_query})
        widget->setEnabled(enable);
}

void CBatchOrderView::ResetInput(bool keepCode, bool setFocus)
{
    m_refresh.stop();
    DropCodeQuestions();
    m_security = {};
    m_maxTerms.clear();
    m_centreLimits = false;
    m_repoDays = 0;
    for (QLineEdit* edit : {m_price, m_quantity})
        edit->clear();
    if (m_side == OrderSide::Buy || Mode() == BatchMode::Even) {
        m_start->clear();
        m_count->clear();
    }
    if (!keepCode)
        m_code->clear();
    for (QLabel* label : {m_name, m_funds, m_maximum, m_average, m_accounts, m_usable})
        label->clear();
    for (QLabel* unit : m_units)
        unit->setText(m_security.UnitText());
    m_panel->SetSecurity({});
    ShowCaptions();
    if (setFocus)
        m_code->setFocus();
    m_submitting = false;
}

void CBatchOrderView::OnLeaving()
{
    m_refresh.stop();
    // Only when the window goes: while a batch runs no other page can be opened.
    if (m_batch.IsRunning()) {
        m_batch.Abandon();
        ClearAnswerWait();
        CurrentSession().positionsChanged = true;
    }
    DropQuestions();
}

void CBatchOrderView::OnRequestEnded()
{
    if (m_batch.IsRunning()) {
        m_batch.OnAnswer(false);
    } else {
        DropQuestions();
        m_code->setFocus();
    }
    UpdateReadiness();
}

void CBatchOrderView::Activate()
{
    ResetInput(false, true);
    FetchHolderList();
    m_holder = CurrentSession().holders.Current();
    FillPositionList(*m_list);
    if (!HasCurrentPositions() && !IsRequestBusy())
        Ask(OrderQuestion::Positions);
    UpdateReadiness();
}

void CBatchOrderView::ProcessCode()
{
    const QString typed = m_code->text().trimmed();
    const QString code = ExpandShortCode(typed);
    if (code.size() != kCodeLength || !FitsInput(*m_code) || QStringList{"000000", "000003"}.contains(code) ||
        typed == "0003" || m_submitting || m_batch.IsRunning())
        return;
    m_code->setText(code);
    if (code == m_security.code && !IsDescribed(0) && !IsPending(OrderQuestion::Quote))
        return AskAboutCode();
    if (code == m_security.code)
        return m_price->selectAll();
    const std::optional<int> market = ChooseMarket(this, code);
    if (!market)
        return;

    m_refresh.stop();
    m_security = DescribeSecurity(code, *market);
    m_maxTerms.clear();
    m_centreLimits = false;
    m_repoDays = 0;
    for (QLabel* label : {m_name, m_funds, m_maximum, m_average})
        label->clear();
    m_price->clear();
    ValidateEditInput(*m_price, InputClass::Decimal, m_security.decimals, Misfit::Kept);
    for (QLabel* unit : m_units)
        unit->setText(m_security.UnitText());
    m_panel->SetSecurity(m_security);
    ShowCaptions();

    // The account's current shareholder, or its default for the code's market, which then becomes current.
    holder_list& holders = CurrentSession().holders;
    m_holder = SelectHolderForCode(holders.Current(), code).value_or(shareholder(holders.Current()));
    for (int index = 0; index < HolderListSize(holders.entries); ++index)
        if (shareholder(holders.entries[index]) == m_holder)
            holders.current = index;
    ShowAccountCounts();
    ShowCodeInHost(this, *market, code);

    AskAboutCode();
    m_price->setFocus();
}

void CBatchOrderView::AskAboutCode()
{
    Ask(OrderQuestion::Quote);
    Ask(OrderQuestion::Holding);
    m_refresh.start(g_tradeSettings.quoteRefresh);
}

void CBatchOrderView::ShowAccountCounts()
{
    if (m_side != OrderSide::Buy)
        return;
    const int accounts = int(HoldersOfType(CurrentSession().holders.entries, m_security.holderType).size());
    const int start = std::max(Number(*m_start), 1);
    m_accounts->setText(QString::number(accounts));
    m_usable->setText(QString::number(std::max(accounts - start + 1, 0)));
}

void CBatchOrderView::OnStartEdited()
{
    if (m_start->text().isEmpty() && m_side == OrderSide::Sell)
        return;
    int start = std::max(Number(*m_start), 1);
    if (m_side == OrderSide::Buy)
        start = std::min(start, std::max(m_accounts->text().toInt(), 1));
    m_start->setText(QString::number(start));
    ShowAccountCounts();
    if (const int usable = m_usable->text().toInt();
        m_side == OrderSide::Buy && !m_count->text().isEmpty() && Number(*m_count) > usable)
        m_count->setText(QString::number(usable));
    ShowAverage();
}

void CBatchOrderView::OnCountEdited()
{
    if (m_count->text().isEmpty()) {
        m_average->clear();
        if (m_side == OrderSide::Sell)
            m_count->setText("0");
        return;
    }
    int count = Number(*m_count);
    if (m_side == OrderSide::Buy) {
        const int start = std::max(Number(*m_start), 1);
        count =
            std::min({count, HolderListSize(CurrentSession().holders.entries) - start + 1, m_usable->text().toInt()});
        count = std::max(count, 0);
    }
    m_count->setText(QString::number(count));
    ShowAverage();
}

bool CBatchOrderView::IsSettled() const
{
    // A quote refresh keeps the page usable; all else that is under way does not.
    using enum OrderQuestion;
    return !m_batch.IsRunning() && std::ranges::none_of(std::array{Positions, Quote, Holding, Maximum},
                                                        [this](OrderQuestion what) { return IsPending(what); });
}

bool CBatchOrderView::MayRefresh() const
{
    return !IsRequestBusy();
}

void CBatchOrderView::OnQuestionUnsent(const question& asked)
{
    if (asked.what == OrderQuestion::Maximum)
        TradeMessageBox("查询最大可买不成功!", PromptIcon::Warning);
}

bool CBatchOrderView::SendQuestion(const question& asked)
{
    const bool buys = m_side == OrderSide::Buy;
    switch (asked.what) {
    case OrderQuestion::Positions: return SendPositionsQuery(m_holder);
    case OrderQuestion::Quote:
    case OrderQuestion::QuoteRefresh: return RequestQuote(m_holder.type, m_security.code, Tag());
    case OrderQuestion::Holding:
        return RequestHoldingOfCode({.holder = m_holder,
                                     .code = m_security.code,
                                     .operation = buys || Lending() ? OrderOperation::Buy : OrderOperation::Sell},
                                    Tag());
    case OrderQuestion::Maximum: break;
    }
    return RequestMaxQuantity(
        {.holder = m_holder, .code = m_security.code, .price = m_price->text(), .funds = m_funds->text()}, Tag());
}

void CBatchOrderView::OnPositionsStored()
{
    FillPositionList(*m_list);
    ShowMaximum();
    UpdateReadiness();
}

void CBatchOrderView::ShowAnswer(const question& asked, const trade_answer& answer)
{
    const StructId request = asked.what == OrderQuestion::Holding   ? StructId::HoldingOfCode
                             : asked.what == OrderQuestion::Maximum ? StructId::MaxQuantity
                                                                    : StructId::Quote;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(request));
    if (!record || !record->Succeeded()) {
        if (request == StructId::Quote) {
            m_refresh.stop();
            m_panel->SetSecurity(m_security);
        } else if (request == StructId::MaxQuantity && !record) {
            TradeMessageBox("创建字典数据错误");
        }
        return;
    }
    const WtLine& line = record->FirstLine();
    const auto text = [&](FieldId id) { return line.GetItemValueFromID(id); };
    if (!text(FieldId::Name).isEmpty())
        m_name->setText(text(FieldId::Name));
    if (request == StructId::Quote) {
        ApplyOrderQuote(order_quote(line));
    } else if (request == StructId::MaxQuantity) {
        m_maximum->setText(QString::number(line.Int(FieldId::AvailableQuantity)));
        ShowAverage();
    } else {
        m_funds->setText(PriceText(text(FieldId::Available).toDouble(), m_security.decimals));
        ShowCaptions();
        m_repoDays = RepoDays(m_name->text());
        ShowMaximum();
        RequestMaxQuantityIfChanged();
    }
}

void CBatchOrderView::ApplyOrderQuote(const order_quote& quote)
{
    m_panel->ApplyOrderQuote(quote, m_name->text());
    m_interest = quote.interest;
    m_centreLimits |= quote.limits.has_value();
    if (!QuoteMayFillPrice(*m_price, g_tradeSettings.traceQuotes) || m_submitting || m_batch.IsRunning())
        return;
    const double price =
        quote.ProposedPrice(m_side == OrderSide::Sell ? g_tradeSettings.sellPriceIndex : g_tradeSettings.buyPriceIndex);
    if (price > 0 && PriceText(price, m_security.decimals) != m_price->text()) {
        m_price->setText(PriceText(price, m_security.decimals));
        m_price->selectAll();
        if (Lending())
            ShowMaximum();
        ShowAverage();
    }
}

void CBatchOrderView::RequestMaxQuantityIfChanged()
{
    if (m_side != OrderSide::Buy || !CurrentSession().maxQuantityAllowed || m_security.code.isEmpty() ||
        m_funds->text().isEmpty() || g_answerTargetWnd != this)
        return;
    if (m_price->text().toDouble() <= 0)
        return m_price->setFocus();
    const QString terms = m_security.code + '|' + m_price->text();
    if (std::exchange(m_maxTerms, terms) != terms)
        Ask(OrderQuestion::Maximum);
}

void CBatchOrderView::ShowMaximum()
{
    if (m_side != OrderSide::Sell || m_security.code.isEmpty())
        return;
    if (!Lending()) {
        int64_t held = 0;
        for (const CStoredAnswers::Row& row : CurrentSession().positions.Rows())
            if (HoldingOf(row.line).code == m_security.code)
                held += row.line.Int(FieldId::AvailableQuantity);
        m_maximum->setText(QString::number(std::max<int64_t>(m_security.InOwnUnit(held), 0)));
    } else if (const double price = m_price->text().toDouble(); price > 0) {
        // What the funds can lend at that rate: each 100 yuan lent for the repo's days.
        const int daysInYear = GetCodeClass(m_security.code) == kShanghai ? 360 : 365;
        const double perUnit = QString::number(m_repoDays * price / daysInYear + 100, 'f', 5).toDouble();
        const int64_t units = int64_t(m_funds->text().toDouble() / perUnit);
        m_maximum->setText(QString::number(m_security.unit == OrderUnit::Lots ? units / kSheetsPerLot : units));
    }
    ShowAverage();
}

void CBatchOrderView::ShowAverage()
{
    const int count = Number(*m_count);
    if (count <= 0 || m_security.code.isEmpty())
        return m_average->clear();
    int64_t total = 0;
    if (m_side == OrderSide::Sell) {
        total = m_maximum->text().toLongLong();
    } else if (double price = m_price->text().toDouble(); price > 0) {
        if (m_security.bond == BondKind::Treasury)
            price += m_interest; // quoted net of the interest
        total = m_maximum->text().toLongLong();
        if (m_maximum->text().isEmpty()) {
            // An estimate from the funds, less the fee.
            const double funds = m_funds->text().toDouble();
            const fee_rate fee = GetFeeRate(m_security.code, m_security.market);
            const int64_t shares = int64_t((funds - std::max<double>(fee.rate * funds, fee.minimum)) / price);
            total = m_security.unit == OrderUnit::Shares ? shares / kStockLot * kStockLot
                    : m_security.unit == OrderUnit::Lots ? shares / kSheetsPerLot
                                                         : shares / kSheetsPerLot * kSheetsPerLot;
            if (total > 0)
                m_maximum->setText(QString::number(total));
        }
    }
    const int64_t average = total / count;
    m_average->setText(average > 0 ? QString::number(average) : QString());
}

stock_order CBatchOrderView::CurrentOrder() const
{
    return {.side = m_side,
            .security = m_security,
            .name = m_name->text(),
            .holder = m_holder,
            .price = FitsInput(*m_price) ? m_price->text().toDouble() : 0,
            .quantity = Number(*m_quantity)};
}

void CBatchOrderView::Submit()
{
    if (m_submitting || m_batch.IsRunning() || !IsReady() || !isVisible())
        return;
    const QString code = m_code->text().trimmed();
    if (code.size() < kCodeLength)
        return RefuseInput(m_code, code.isEmpty() ? "请输入证券代码!" : "请输入完整的证券代码!");
    if (!FitsInput(*m_code))
        return Warn(m_code, kInvalidCodeText);
    // The name, price and unit on show are another security's, or none: the user must first see this one's.
    if (code != m_security.code || !IsDescribed(0))
        return ProcessCode();

    m_submitting = true;
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    const stock_order order = CurrentOrder();
    batch_terms terms{.side = m_side, .mode = Mode(), .lending = Lending(), .order = order};
    std::optional<std::vector<batch_item>> items = CheckRun() ? MakeBatch(order, terms) : std::nullopt;
    if (!self)
        return;
    if (items) {
        const trade_message question{.text = BatchConfirmationText(terms),
                                     .caption = "交易确认",
                                     .buttons = TradeButtons::OkCancel,
                                     .icon = PromptIcon::Question,
                                     .passwordCheck = PasswordCheck::Order,
                                     .largeFont = true,
                                     .color = m_side == OrderSide::Buy         ? MessageColor::Red
                                              : terms.mode == BatchMode::Total ? MessageColor::Normal
                                                                               : MessageColor::Green};
        // What was confirmed for one account never goes out for another.
        const bool confirmed = AskUser(this, question);
        if (!self)
            return;
        if (confirmed && slot == g_nKhhIndex && fundAccount == CurrentSession().fundAccount)
            SendBatch(order, std::move(*items));
    }
    m_submitting = false;
    UpdateReadiness();
}

bool CBatchOrderView::CheckRun()
{
    const bool lending = Lending();
    if (Mode() == BatchMode::Even) {
        const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
        const bool buys = m_side == OrderSide::Buy;
        // A buy counts the shareholders of the market, a sale the whole list.
        const int starts = buys ? m_accounts->text().toInt() : HolderListSize(entries);
        const int start = Number(*m_start);
        const int counts = buys ? starts - start + 1 : HolderListSize(entries);
        if (m_start->text().isEmpty())
            return RefuseInput(m_start, "请输入起始序号!"), false;
        if (start < 1 || start > starts)
            return Warn(m_start, "输入的起始序号无效!"), false;
        if (m_count->text().isEmpty())
            return RefuseInput(m_count, "请输入帐号个数!"), false;
        if (const int count = Number(*m_count); count < 1 || count > counts)
            return Warn(m_count, "输入的帐号个数无效!"), false;
    }
    if (m_price->text().isEmpty())
        return RefuseInput(m_price, lending ? "请输入融券价格!" : "请输入交易价格!"), false;
    if (CurrentOrder().price <= 0)
        return Warn(m_price, lending ? "输入的融券价格无效!" : "输入的交易价格无效!"), false;
    if (m_quantity->text().isEmpty())
        return RefuseInput(m_quantity, lending ? "请输入融券数量!" : "请输入交易数量!"), false;
    if (const std::optional<order_refusal> refusal = CheckOrder(CurrentOrder(), m_panel->Bounds())) {
        const bool price = refusal->input == order_refusal::Input::Price;
        return Warn(price ? m_price : m_quantity, lending ? InLendingWords(refusal->text) : refusal->text), false;
    }
    return true;
}

std::optional<std::vector<batch_item>> CBatchOrderView::MakeBatch(const stock_order& order, batch_terms& terms)
{
    const bool buys = m_side == OrderSide::Buy;
    const bool lending = terms.lending;
    const std::vector<holder_entry>& entries = CurrentSession().holders.entries;
    const AccountType type = m_security.holderType;
    const int maximum = m_maximum->text().toInt();
    const bool warrant = QStringList{"58", "03", "08"}.contains(m_security.code.left(2));
    QString warnings =
        !buys && warrant && !m_centreLimits ? QString() : LimitWarning(m_side, order.price, m_panel->Bounds());
    std::vector<batch_item> items;
    switch (terms.mode) {
    case BatchMode::Even:
        terms.start = Number(*m_start);
        if (order.quantity > m_average->text().toInt())
            warnings += buys ? "单笔买量大于平均可买," : lending ? "单笔融券大于平均可融," : "单笔卖量大于平均可卖,";
        items = EvenBatch(entries, type, terms.start, Number(*m_count), order.quantity);
        if (items.empty()) {
            Warn(m_start, buys      ? "没有找到对应股东,不能使用这种方式交易!"
                          : lending ? "没有找到对应股东,不能使用这种方式批量融券!"
                                    : "没有找到对应股东,不能使用这种方式批量卖出!");
            return std::nullopt;
        }
        terms.count = int(items.size());
        break;
    case BatchMode::Total: {
        if (order.quantity > maximum)
            warnings += lending ? "融券总量大于最大可卖," : "卖出总量大于最大可卖,";
        const int total = std::min(order.quantity, maximum);
        const bool byHolders = lending && g_edition != Edition::Wemb;
        items = byHolders ? TotalLendingBatch(entries, m_security, total)
                          : TotalSaleBatch(m_security, type, total, !lending);
        if (items.empty()) {
            TradeMessageBox(
                {.text = byHolders ? "交易请求提交不成功,没有找到对应的股东!" : "交易请求提交不成功,可卖数量为0!",
                 .caption = "交易提示",
                 .icon = PromptIcon::Warning});
            return std::nullopt;
        }
        break;
    }
    case BatchMode::Chosen: {
        const bool lots737 = buys && m_security.code.startsWith("737");
        Modal<CBatchHolderSelectDlg> dialog(batch_holder_terms{.security = m_security,
                                                               .total = order.quantity,
                                                               .lot = lots737 ? 10 * kStockLot : kStockLot,
                                                               .maxText = m_maximum->text(),
                                                               .isBuy = buys,
                                                               .isRepo = m_security.bond == BondKind::Repo},
                                            this);
        const bool accepted = dialog.Run() && dialog->Allotted() > 0;
        if (!dialog.Exists())
            return std::nullopt;
        window()->activateWindow();
        if (!accepted) {
            m_quantity->setFocus();
            return std::nullopt;
        }
        items = ChosenBatch(entries, dialog->Selection());
        if (BatchTotal(items) > maximum)
            warnings += buys ? "买入总量大于最大可买," : lending ? "融券总量大于最大可融," : "卖出总量大于最大可卖,";
        break;
    }
    }
    if (!buys && terms.mode != BatchMode::Total)
        TakeAccountFields(items, m_security.code);
    terms.placed = BatchTotal(items);
    terms.warnings = warnings.isEmpty() ? warnings : warnings + "交易可能不会成功!";
    return items;
}

void CBatchOrderView::SendBatch(const stock_order& order, std::vector<batch_item> items)
{
    DropQuestions();
    if (g_tradeSettings.cleanAfterOrder)
        m_refresh.stop();
    EndRequest(*this, false);
    m_batchMode = Mode();
    const int orders = int(items.size());
    ArmAnswerWait();
    m_batch.Start({.count = orders,
                   .send = [this, order, items = std::move(items)](
                               int item) { return SendOrder(MakeRequest(BatchItemOrder(order, items[item])), Tag()); },
                   .itemDone = [](int, bool) {},
                   .finished = [this, orders](const batch_result& result) { OnBatchFinished(result, orders); }});
}

void CBatchOrderView::OnOrderAnswer(const trade_answer& answer)
{
    if (!m_batch.IsRunning())
        return;
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Order));
    const QString failure = FailureOf(record);
    // The next order of the batch names this one's contract number.
    g_answerWaitText = failure.isEmpty() ? record->FirstLine().GetItemValueFromID(FieldId::ContractNumber) : QString();
    m_batch.OnAnswer(failure.isEmpty(), failure);
}

void CBatchOrderView::OnBatchFinished(const batch_result& result, int orders)
{
    ClearAnswerWait();
    // Even an order without a readable answer may have been placed.
    if (result.issued > 0)
        CurrentSession().positionsChanged = true;
    const QPointer self(this);
    TradeMessageBox(BatchReport(m_side, m_batchMode, orders, result));
    if (!self)
        return;
    m_submitting = false;
    if (result.succeeded == orders && g_tradeSettings.cleanAfterOrder)
        ResetInput(false, true);
    else
        m_quantity->setFocus();
    if (result.issued > 0)
        Ask(OrderQuestion::Positions);
    else
        UpdateReadiness();
}
