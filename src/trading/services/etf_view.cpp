#include "trading/services/etf_view.h"

#include "libs/skin/color_label.h"
#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/choice_dlg.h"
#include "trading/orders/order_form.h"
#include "trading/orders/positions.h"
#include "trading/pages/account_combos.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/code_rules.h"
#include "trading/session/rules/trade_text.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCodeLength = 6;
constexpr int kMaxQuantityLength = 9;
constexpr int kMaxUrlWidth = 512;
// What the holding question names for a subscription with shares; 0 for the others.
constexpr auto kWithSharesQuestion = OrderOperation(2);

struct operation_texts {
    const char* word; // in the confirmation
    const char* limit;
    const char* quantity;
    const char* missingQuantity;
    const char* overLimit;
};

constexpr operation_texts kTexts[] = {
    {"申购", "申购上限:", "申购份额:", "请输入申购份额!", "申购份额大于申购上限,"},
    {"赎回", "赎回上限:", "赎回数量:", "请输入赎回份额!", "赎回份额大于赎回上限,"},
    {"", "成份股可用:", "认购数量:", "请输入用于认购的成份股数量!", "用于认购的股数大于该股票的持仓!"},
};

const operation_texts& TextsOf(EtfOperation operation)
{
    return kTexts[int(operation)];
}

QString ConfirmationOf(const etf_subject& subject, const stock_order& order, const order_bounds& bounds)
{
    const QString quantity = QString::number(order.quantity);
    const operation_texts& texts = TextsOf(subject.operation);
    QString text =
        subject.operation == EtfOperation::SubscribeWithShares
            ? Format("操作类别: ETF股票认购\r\n股票代码: %s\r\nETF 代码: %s %s\r\n股东代码: %s\r\n认购数量: %s "
                     "股\r\n\r\n",
                     subject.componentCode, subject.etfCode, order.name, order.holder.code, quantity)
            : Format("操作类别: %s\r\nETF 代码: %s %s\r\n股东代码: %s\r\n%s份额: %s 份", texts.word, subject.etfCode,
                     order.name, order.holder.code, texts.word, quantity);
    if (bounds.maximum && order.quantity > *bounds.maximum)
        text += QString("\r\n\r\n\r\n") + texts.overLimit + "交易可能不会成功!";
    return text;
}

} // namespace

void RegisterEtfPages()
{
    RegisterPages({PageId::EtfOrder, PageId::EtfStockSubscription}, {MakePage<CEtfView>});
}

CEtfView::CEtfView(PageId id)
    : COrderPage(id),
      m_operation(id == PageId::EtfStockSubscription ? EtfOperation::SubscribeWithShares : EtfOperation::Subscribe),
      m_operations(MakeNamed<QComboBox>("operation", this)),
      m_form(new COrderForm(OrderSide::Buy, OrderKinds::LimitOnly)),
      m_component(MakeNamed<QLineEdit>("component", this)), m_explanation(new CColorLabel("ETF交易说明", this)),
      m_sender(this, Tag(),
               {.unsentText = "下单请求提交失败",
                .unsentIcon = PromptIcon::Information,
                .splits = false,
                .request = StructId::EtfSubscription,
                .caption = "提示",
                .stockLook = false,
                .notifiesHost = false,
                .explainsUnsent = false})
{
    m_form->SetCaption(FormRow::Code, "ETF 代码:");
    m_form->SetCaption(FormRow::Name, "ETF 名称:");
    m_form->ShowRow(FormRow::Price, false);
    m_form->SetFundsUnit("元");
    m_form->quantity->setMaxLength(kMaxQuantityLength);
    m_form->submit->setText("下 单");
    m_form->submit->installEventFilter(this);
    m_component->setMaxLength(kCodeLength);
    ValidateEditInput(*m_component, InputClass::Digits, 0, Misfit::Kept);
    SwitchImeOff(*m_component);
    m_component->installEventFilter(this);
    m_form->code->installEventFilter(this);
    m_form->quantity->installEventFilter(this);
    // Each page keeps the other's input hidden.
    if (WithShares()) {
        m_form->InsertRow(FormRow::Maximum, "成分股代码:", m_component);
        m_operations->hide();
    } else {
        m_operations->addItems({"ETF申购", "ETF赎回"});
        m_form->InsertFirstRow("选择操作:", m_operations);
        m_component->hide();
    }

    // Enter and Down go from the operation to the shareholder and on to the code, Up the way back.
    std::vector<QWidget*> chain{m_form->holder};
    if (!WithShares())
        chain.insert(chain.begin(), m_operations);
    ChainFields(chain, [this] { m_form->code->setFocus(); }, {Qt::Key_Down});

    auto* column = new QVBoxLayout;
    column->addWidget(m_form);
    column->addWidget(m_explanation, 0, Qt::AlignLeft);
    column->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addLayout(column);
    row->addStretch();

    // The explanation is the broker's own page, where it names one.
    const QString url = Profile(BrokerConfigPath()).Text("WTURL", "ETFURL").left(kMaxUrlWidth).trimmed();
    m_explanation->setObjectName("explanation");
    m_explanation->SetTextColor(QColor(0, 0, 255))
        .SetUnderline(true)
        .SetLinkMode(true)
        .SetUrl(url)
        .SetHoverCursor(Qt::PointingHandCursor);
    m_explanation->setVisible(WithShares() && IsWebAddress(url));
    ConnectInputs();
    OnOperationChosen();
}

void CEtfView::ConnectInputs()
{
    constexpr auto kQueued = Qt::QueuedConnection;
    connect(m_operations, &QComboBox::activated, this, [this](int index) {
        m_operation = EtfOperation(index);
        OnOperationChosen();
    });
    connect(m_form->code, &QLineEdit::textEdited, this, &CEtfView::OnCodeEdited, kQueued);
    // The quantity reads as the number that goes out: "00200" is 200.
    connect(m_form->quantity, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const QString number = QString::number(std::max(0LL, text.toLongLong())); !text.isEmpty() && number != text)
            m_form->quantity->setText(number);
    });
    connect(m_form, &COrderForm::CodeConfirmed, this, [this] { ProcessCode(true); });
    connect(m_form, &COrderForm::Submitted, this, &CEtfView::SubmitOrder, kQueued);
    connect(m_form->holder, &QComboBox::activated, this, [this] {
        TakeHolderFromCombo(*m_form->holder);
        ShowComponentShares();
    });
    connect(
        m_component, &QLineEdit::textEdited, this,
        [this] {
            if (g_tradeSettings.autoConfirmCode && m_component->text().size() == kCodeLength) {
                ShowComponentShares();
                m_form->quantity->setFocus();
            }
        },
        kQueued);
    connect(&m_sender, &COrderSender::Confirmed, this, [this] {
        TakeHolderFromCombo(*m_form->holder);
        UpdateReadiness();
    });
    connect(&m_sender, &COrderSender::Finished, this,
            [this](COrderSender::Outcome outcome) { FinishOrder(outcome, *m_form->quantity, *m_form->code); });
}

void CEtfView::OnOperationChosen()
{
    const operation_texts& texts = TextsOf(m_operation);
    m_form->SetCaption(FormRow::Maximum, texts.limit);
    m_form->SetCaption(FormRow::Quantity, texts.quantity);
    // The limit belongs to the operation: it is asked for again.
    m_form->maximum->clear();
    if (!m_security.code.isEmpty() && !m_sender.IsBusy())
        Ask(OrderQuestion::Quote);
}

bool CEtfView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == m_form->submit && enter) {
            SubmitOrder();
            return true;
        }
        // Up from the code, and Tab from the quantity, go back to the shareholder.
        if ((watched == m_form->code && key == Qt::Key_Up) || (watched == m_form->quantity && key == Qt::Key_Tab)) {
            m_form->holder->setFocus();
            return true;
        }
        if (watched == m_component && (enter || key == Qt::Key_Down)) {
            ShowComponentShares();
            m_form->quantity->setFocus();
            return true;
        }
    }
    if (watched == m_component && event->type() == QEvent::FocusIn)
        m_component->selectAll();
    return COrderPage::eventFilter(watched, event);
}

void CEtfView::EnableActions(bool enable)
{
    m_form->submit->setEnabled(enable);
}

void CEtfView::ResetInput(bool keepCode, bool setFocus)
{
    DropCodeQuestions();
    m_security = {};
    m_form->ClearSecurity(keepCode);
    m_form->SetUnitText("份");
    m_bondUnits = false;
    m_component->clear();
    if (setFocus)
        m_form->code->setFocus();
}

void CEtfView::OnLeaving()
{
    m_sender.Abandon();
    DropQuestions();
}

void CEtfView::Activate()
{
    OpenWithHolders(*m_form->holder);
    if (WithShares())
        AskPositionsUnlessHeld();
    else
        UpdateReadiness();
}

void CEtfView::OnHoldersLoaded()
{
    FillHolderCombo(*m_form->holder);
    ResetInput(false, true);
}

void CEtfView::OnRequestEnded()
{
    DropQuestions();
    m_sender.OnRequestEnded();
    UpdateReadiness();
    m_form->code->setFocus();
}

void CEtfView::OnCodeEdited()
{
    if (g_tradeSettings.autoConfirmCode && m_form->code->text().size() == kCodeLength)
        ProcessCode(false);
}

void CEtfView::FocusAfterCode()
{
    QLineEdit* next = WithShares() ? m_component : m_form->quantity;
    next->setFocus();
    next->selectAll();
}

void CEtfView::ProcessCode(bool confirmed)
{
    const QString code = ExpandShortCode(m_form->code->text().trimmed());
    if (m_sender.IsBusy() || code.size() != kCodeLength || !FitsInput(*m_form->code))
        return;
    m_form->code->setText(code);
    if (code == m_security.code && (IsDescribed(0) || IsPending(OrderQuestion::Quote))) {
        // The subscription with shares asks the centre about the holding at every Enter.
        if (confirmed && WithShares() && !IsPending(OrderQuestion::Holding))
            Ask(OrderQuestion::Holding);
        return FocusAfterCode();
    }
    DropCodeQuestions();
    const std::optional<int> market = ChooseMarket(this, code);
    if (!market)
        return;
    m_security = DescribeSecurity(code, *market);
    m_form->SetSecurity(m_security);
    // A bond's units are its own; once another code follows, the units are shares again.
    if (m_security.bond != BondKind::None)
        m_form->SetUnitText(m_security.UnitText());
    else if (m_bondUnits)
        m_form->SetUnitText("股");
    m_bondUnits = m_security.bond != BondKind::None;
    const QString chosen = SelectHolderForCode(m_form->Holder(), code).value_or(m_form->Holder()).code;
    m_form->SelectHolder(HolderOfPositions(CurrentSession().positions, code, chosen));
    TakeHolderFromCombo(*m_form->holder);
    StartLoadingCode();
    // Enter asks about the holding; the ETF's own information comes with a code typed whole, when that is the setting.
    if (!confirmed || g_tradeSettings.autoConfirmCode)
        Ask(OrderQuestion::Quote);
    if (confirmed)
        Ask(OrderQuestion::Holding);
    FocusAfterCode();
    ShowCodeInHost(this, *market, code);
}

void CEtfView::ShowComponentShares()
{
    if (!WithShares())
        return;
    const QString component = ExpandShortCode(m_component->text().trimmed());
    if (component.size() != kCodeLength)
        return m_form->maximum->clear();
    const int64_t held = HeldQuantity(CurrentSession().positions, component, m_form->Holder().code);
    m_form->maximum->setText(QString::number(held));
}

bool CEtfView::IsSettled() const
{
    return IsSettledBeside(m_sender);
}

bool CEtfView::SendQuestion(const question& asked)
{
    const shareholder holder = m_form->Holder();
    switch (asked.what) {
    case OrderQuestion::Positions: {
        const holder_list& holders = CurrentSession().holders;
        return SendPositionsQuery(holders.entries.empty() ? holder : shareholder(holders.entries.front()));
    }
    case OrderQuestion::Quote:
    case OrderQuestion::QuoteRefresh:
        return SendEtf3002({.operation = m_operation,
                            .holder = holder,
                            .etfCode = m_security.code,
                            .componentCode = WithShares() ? m_component->text().trimmed() : QString()},
                           Tag());
    case OrderQuestion::Holding:
    case OrderQuestion::Maximum: break;
    }
    return RequestHoldingOfCode({.holder = holder,
                                 .code = m_security.code,
                                 .operation = WithShares() ? kWithSharesQuestion : OrderOperation::Buy,
                                 .holdingKind = HoldingKind::Fund},
                                Tag());
}

void CEtfView::OnPositionsStored()
{
    ShowComponentShares();
    UpdateReadiness();
}

void CEtfView::ShowAnswer(const question& asked, const trade_answer& answer)
{
    const bool info = asked.what == OrderQuestion::Quote || asked.what == OrderQuestion::QuoteRefresh;
    const std::optional<CWtCommon> record =
        answer.Record(AnswerOf(info ? StructId::EtfSubscriptionInfo : StructId::HoldingOfCode));
    if (!record || !record->Succeeded())
        return;
    const WtLine& line = record->FirstLine();
    // The ETF's own answer gives yuan and fen; the holding gives the funds in the price format, except on the page that
    // subscribes with shares.
    const double funds = line.GetItemValueFromID(FieldId::Available).toDouble();
    if (info) {
        m_form->funds->setText(MoneyText(funds));
        m_form->name->setText(line.GetItemValueFromID(FieldId::EtfName));
        if (!WithShares())
            m_form->maximum->setText(line.GetItemValueFromID(FieldId::AvailableQuantity));
        return;
    }
    m_form->funds->setText(WithShares() ? MoneyText(funds) : PriceText(funds, m_security.decimals));
    if (WithShares())
        ShowComponentShares();
    else
        m_form->maximum->setText(line.GetItemValueFromID(FieldId::MaxQuantity));
}

void CEtfView::SubmitOrder()
{
    if (!IsReady() || m_sender.IsBusy() || !isVisible())
        return;
    if (!CheckHolderSelected(*m_form->holder))
        return;
    const QString code = m_form->code->text().trimmed();
    if (code.isEmpty())
        return RefuseInput(m_form->code, "请输入ETF代码!");
    if (code.size() < kCodeLength || !FitsInput(*m_form->code))
        return RefuseInput(m_form->code, "请输入完整的证券代码!");
    // The name and limit on show are another ETF's, or none: the user must first see this one's.
    if (code != m_security.code || !IsDescribed(0))
        return ProcessCode(false);
    const QString component = ExpandShortCode(m_component->text().trimmed());
    if (WithShares() && (component.isEmpty() || !FitsInput(*m_component)))
        return RefuseInput(m_component, "请输入成份股代码!");
    if (!FitsInput(*m_form->quantity) || m_form->quantity->text().toLongLong() <= 0)
        return RefuseInput(m_form->quantity, TextsOf(m_operation).missingQuantity);

    const stock_order order = m_form->Order();
    const etf_subject subject{.operation = m_operation,
                              .holder = order.holder,
                              .etfCode = order.security.code,
                              .componentCode = WithShares() ? component : QString()};
    // What goes out is what the user confirmed, taken now.
    m_sender.Manner().confirmation = [subject](const stock_order& confirmed, const order_bounds& bounds) {
        return ConfirmationOf(subject, confirmed, bounds);
    };
    m_sender.Manner().sendInstead = [subject, quantity = QString::number(order.quantity)](uint16_t tag) {
        return SendEtf3000(subject, quantity, tag);
    };
    order_bounds bounds;
    if (!m_form->maximum->text().isEmpty())
        bounds.maximum = m_form->maximum->text().toLongLong();
    m_sender.Submit(order, bounds);
}
