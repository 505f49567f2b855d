// The pre-set orders page's panel of one futures order, double-clicked from the list: shown, sent by itself or deleted.
#include "trading/special/parked_order_view.h"

#include "platform/format.h"
#include "platform/input_method.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/page_host.h"
#include "trading/session/requester.h"
#include "trading/session/requests/order_requests.h"
#include "trading/session/rules/order_texts.h"
#include "trading/session/trade_session.h"
#include "trading/special/parked_order_view_parts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>

using namespace parked_view;

namespace {

// The panel's fields hold a contract's or a seat's code, a price or a count of lots.
constexpr int kPanelFieldDigits = 10;
constexpr int kFieldFrame = 8;
constexpr int kPanelMargin = 4;

} // namespace

// Two fields a row, so that the panel stands as low as the list beside it in the terminal's trading bar; the values
// are short codes and figures.
QWidget* CParkedOrderView::MakePanel()
{
    auto* panel = new QGroupBox("预埋单");
    auto* rows = new QGridLayout(panel);
    rows->setContentsMargins(kPanelMargin, kMargin, kPanelMargin, kMargin);
    rows->setVerticalSpacing(kMargin);
    const int fieldWidth = panel->fontMetrics().horizontalAdvance(QString(kPanelFieldDigits, '0')) + kFieldFrame;
    int field = 0;
    const auto addRow = [&](const char* label, QLineEdit* edit) {
        edit->setFixedWidth(fieldWidth);
        auto* caption = new QLabel(label);
        caption->setBuddy(edit);
        rows->addWidget(caption, field / 2, field % 2 * 2, Qt::AlignRight);
        rows->addWidget(edit, field / 2, field % 2 * 2 + 1);
        ++field;
    };
    const std::pair<const char*, const char*> texts[] = {{"席位号:", "panelSeat"},    {"交易编码:", "panelTradingCode"},
                                                         {"合约:", "panelContract"},  {"投保标志:", "panelHedge"},
                                                         {"买卖:", "panelDirection"}, {"开平:", "panelOffset"}};
    for (const auto& [label, name] : texts) {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        addRow(label, edit);
        m_panelTexts.push_back(edit);
    }
    m_panelPrice = new QLineEdit;
    m_panelPrice->setObjectName("panelPrice");
    m_panelLots = new QLineEdit;
    m_panelLots->setObjectName("panelLots");
    // A price and a count: keys reach them as typed, whatever the input method is doing.
    SwitchImeOff(*m_panelPrice);
    SwitchImeOff(*m_panelLots);
    addRow("价格:", m_panelPrice);
    addRow("数量:", m_panelLots);
    connect(m_panelPrice, &QLineEdit::returnPressed, m_panelLots, [this] { m_panelLots->setFocus(); });
    connect(m_panelLots, &QLineEdit::returnPressed, this, [this] { SendPanelOrder(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeTradeButton("下单", "panelSend", this, [this] { SendPanelOrder(); }));
    buttons->addWidget(MakeTradeButton("删除", "panelDelete", this, [this] { DeletePanelOrder(); }));
    buttons->addWidget(MakeTradeButton("取消", "panelClear", this, [this] {
        ClearPanel();
        m_panel->isHidden() ? m_list->setFocus() : m_panelPrice->setFocus();
    }));
    rows->addLayout(buttons, field / 2 + 1, 0, 1, 4);
    return panel;
}

void CParkedOrderView::PlacePanel()
{
    if (!m_panel)
        return;
    const int beside = m_panel->sizeHint().width() + layout()->spacing() + m_list->WidthShowingEveryColumn();
    m_panel->setVisible(m_panelKey >= 0 || width() >= beside);
}

void CParkedOrderView::ShowInPanel()
{
    if (!MayAct())
        return;
    const int row = m_list->GetSelectedRow();
    if (row < 0)
        return;
    const int key = int(m_list->Row(row).key);
    if (size_t(key) >= m_futures.size())
        return;
    if (StateOf(key) == ParkedState::Sent)
        return Tell(kSentText, "预埋单提示", PromptIcon::Warning);
    const futures_parked_order& order = m_futures[key];
    const QStringList cells = FuturesParkedOrderCells(order);
    const QString texts[] = {order.seat.Text() + "," + order.exchange.Text(),
                             order.tradingCode.Text(),
                             order.contract.Text(),
                             cells[10],
                             cells[2],
                             cells[3]};
    for (size_t text = 0; text < std::size(texts); ++text)
        m_panelTexts[text]->setText(texts[text]);
    m_panelPrice->setText(cells[4]);
    m_panelLots->setText(cells[5]);
    m_panelKey = key;
    PlacePanel();
    m_panelPrice->setFocus();
    m_panelPrice->selectAll();
}

void CParkedOrderView::ClearPanel()
{
    for (QLineEdit* edit : m_panelTexts)
        edit->clear();
    m_panelPrice->clear();
    m_panelLots->clear();
    m_panelKey = -1;
    PlacePanel();
}

void CParkedOrderView::SendPanelOrder()
{
    if (!MayAct() || size_t(m_panelKey) >= m_futures.size())
        return;
    const QString price = m_panelPrice->text().trimmed();
    const QString lots = m_panelLots->text().trimmed();
    const auto refuse = [](QLineEdit* edit, const QString& text, PromptIcon icon) {
        Tell(text, "提示", icon);
        edit->setFocus();
        edit->selectAll();
    };
    if (price.isEmpty())
        return refuse(m_panelPrice, "请输入价格!", PromptIcon::Information);
    // What goes out is the text itself, so it must be a plain decimal.
    static const QRegularExpression decimal("^\\d+(\\.\\d{1,3})?$");
    static const QRegularExpression whole("^\\d+$");
    if (!decimal.match(price).hasMatch() || price.toDouble() <= 0)
        return refuse(m_panelPrice, "输入的价格无效", PromptIcon::Warning);
    if (lots.isEmpty())
        return refuse(m_panelLots, "请输入数量!", PromptIcon::Information);
    if (!whole.match(lots).hasMatch() || lots.toInt() <= 0)
        return refuse(m_panelLots, "输入的数量无效!", PromptIcon::Warning);
    const int key = m_panelKey;
    if (StateOf(key) == ParkedState::Sent)
        return Tell(kSentText, "预埋单提示", PromptIcon::Warning);
    const futures_order order = ParkedFuturesOrder(m_futures[key], price, lots.toInt());
    const QScopedValueRollback asking(m_asking, true);
    const QPointer self(this);
    const int slot = g_nKhhIndex;
    const QString fundAccount = CurrentSession().fundAccount;
    if (StateOf(key) == ParkedState::Unknown) {
        const bool again = AskUser(this, {.text = ParkedUnknownQuestion(1),
                                          .caption = "预埋单提示",
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Warning});
        if (!self || !again)
            return;
    }
    const bool confirmed = AskUser(this, {.text = ParkedFuturesConfirmationText(order) + "\r\n",
                                          .caption = "提示",
                                          .buttons = TradeButtons::OkCancel,
                                          .icon = PromptIcon::Question,
                                          .passwordCheck = PasswordCheck::Order,
                                          .largeFont = true});
    if (!self || !confirmed || !SameAccount(slot, fundAccount) || m_panelKey != key)
        return;
    m_stateUnwritable = false;
    EndRequest(*this, false);
    m_panelOrder = order.openClose;
    m_panelSending = key;
    const Marking marking = SendMarked(key, [&] { return SendFuturesOrder(order, Tag()) != 0; });
    if (marking == Marking::Sent)
        return;
    m_panelOrder.reset();
    EndRequest(*this, true);
    if (marking == Marking::ChangedElsewhere)
        TellChangedElsewhere(ParkedElsewhereText(m_elsewhereState, "这次没有发送!"));
    else if (marking == Marking::NotSent)
        Tell(Format("%s交易请求不成功!", GetOffsetFlagText(order.openClose)), "提示", PromptIcon::Warning);
}

void CParkedOrderView::OnPanelAnswer(const trade_answer& answer)
{
    const int openClose = *std::exchange(m_panelOrder, std::nullopt);
    // The order's fate is written before anything is told.
    RecordFate(m_panelSending, FateOf(answer));
    EndRequest(*this, true);
    const std::optional<CWtCommon> record = answer.Record(AnswerOf(StructId::Order));
    if (!record)
        Tell("创建字典数据错误,建议立刻查询当日委托!", "提示");
    else if (!record->Succeeded())
        Tell(record->GetErrmsg(), "失败");
    else
        Tell(Format("%s交易,期货系统返回的合同号:%s", GetOffsetFlagText(openClose),
                    record->FirstLine().GetItemValueFromID(FieldId::ContractNumber)),
             "提示");
}

// Only the record shown leaves the file, though others may carry the same number.
void CParkedOrderView::DeletePanelOrder()
{
    if (!MayAct())
        return;
    const int row = m_panelKey >= 0 ? m_list->RowOfKey(m_panelKey) : -1;
    if (row >= 0) {
        m_list->CheckAllRows(false);
        m_list->SetRowCheck(row, true);
        const QPointer self(this);
        if (DeleteTickedOrders() && self)
            ClearPanel();
        if (!self)
            return;
    }
    m_panel->isHidden() ? m_list->setFocus() : m_panelPrice->setFocus();
}
