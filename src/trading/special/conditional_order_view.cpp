#include "trading/special/conditional_order_view.h"

#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/orders/order_form.h"
#include "trading/pages/page_table.h"
#include "trading/session/requester.h"
#include "trading/session/requests/request_kinds.h"
#include "trading/special/futures_form.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

constexpr int kTriggerDecimals = 2;

struct column {
    const char* title;
    ColumnMark mark;
};

constexpr auto I = ColumnMark::Integer, T = ColumnMark::Text, N = ColumnMark::Number;
constexpr column kColumns[] = {
    {"条件单号", I}, {"状态", I},     {"委托号", T},   {"委托状态", T},     {"合约号", N},   {"买卖", T},
    {"开平", T},     {"投保", T},     {"申报价格", N}, {"申报手数", I},     {"交易编码", T}, {"席位号", T},
    {"交易所", T},   {"删除时间", T}, {"错误信息", T}, {"价格触发方式", T}, {"触发价格", I},
};

} // namespace

void RegisterConditionalOrderPage()
{
    RegisterPages({PageId::ConditionalOrder}, {MakePage<CConditionalOrderView>});
}

CConditionalOrderView::CConditionalOrderView(PageId id)
    : CTradeView(id), m_form(new CFuturesForm), m_triggerKinds(new QButtonGroup(this)), m_triggerPrice(new QLineEdit),
      m_list(new CQueryListCtrl)
{
    m_triggerPrice->setObjectName("triggerPrice");
    ValidateEditInput(*m_triggerPrice, InputClass::Decimal, kTriggerDecimals, Misfit::Kept);
    RefuseMisfitOnLeaving(*m_triggerPrice);
    m_form->Rows().addRow(MakeTrigger());

    m_submit = MakeTradeButton("下 单", "submit", m_form, [] {});
    m_clear = MakeTradeButton("清空", "clear", m_form, [] {});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_submit);
    buttons->addWidget(m_clear);
    m_form->Rows().addRow(buttons);
    m_form->setFixedWidth(fontMetrics().horizontalAdvance("股") * 22);

    std::vector<list_column> columns;
    for (const column& each : kColumns)
        columns.push_back({.title = each.title, .mark = each.mark, .alignment = FieldAlignment::Centre});
    m_list->setObjectName("conditionalOrders");
    m_list->SetTitle("条件单");
    m_list->SetColumns(std::move(columns));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 4, 2);
    row->addWidget(m_form);
    row->addWidget(m_list, 1);
    ChainFields({m_form->direction, m_form->offset, m_form->contract, m_form->tradingCode, m_form->price,
                 m_form->quantity, m_triggerPrice},
                [] {});
}

QWidget* CConditionalOrderView::MakeTrigger()
{
    auto* group = new QGroupBox("触发条件");
    auto* rows = new QVBoxLayout(group);
    auto* kinds = new QHBoxLayout;
    for (int kind = 0; const char* caption : {"最新价", "买入价", "卖出价"}) {
        auto* button = new QRadioButton(caption);
        m_triggerKinds->addButton(button, kind++);
        kinds->addWidget(button);
    }
    m_triggerKinds->button(0)->setChecked(true);
    rows->addLayout(kinds);
    const auto stepTrigger = [this](int steps) {
        if (FitsInput(*m_triggerPrice))
            m_triggerPrice->setText(
                QString::number(std::max(0.0, m_triggerPrice->text().toDouble() + steps), 'f', kTriggerDecimals));
    };
    auto* price = new QHBoxLayout;
    price->addWidget(new QLabel("大于等于"));
    price->addWidget(m_triggerPrice, 1);
    price->addWidget(MakeSpinButtons(*m_triggerPrice, stepTrigger));
    rows->addLayout(price);
    return group;
}

int CConditionalOrderView::TriggerKind() const
{
    return m_triggerKinds->checkedId();
}

void CConditionalOrderView::EnableActions(bool enable)
{
    m_submit->setEnabled(enable);
    m_clear->setEnabled(enable);
}

void CConditionalOrderView::ResetInput(bool keepCode, bool setFocus)
{
    m_form->Clear(keepCode);
    if (setFocus)
        m_form->contract->setFocus();
}

MsgResult CConditionalOrderView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
    case UM_RESET_INPUT:
        ResetInput(false, true);
        QueryContracts();
        FillTradingCodeCombo(*m_form->tradingCode);
        return 1;
    case UM_PAGE_REFRESH:
        m_comboFollows = false;
        QueryContracts();
        return 1;
    case UM_ANSWER_ARRIVED: OnAnswerArrived(); return 1;
    case UM_SHOW_LIST:
        if (m_comboFollows)
            m_contracts.FillCombo(*m_form->contract);
        return 1;
    case UM_REQUEST_ENDED:
        m_form->direction->setFocus();
        m_contracts.OnRequestEnded();
        m_comboFollows = true; // a refresh that will not come leaves the rows that were stored
        if (!IsReady())
            EndRequest(*this, true);
        return 1;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void CConditionalOrderView::QueryContracts()
{
    EndRequest(*this, false);
    if (!m_contracts.Fetch(Tag()))
        EndRequest(*this, true);
}

void CConditionalOrderView::OnAnswerArrived()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer)
        return;
    const QPointer self(this);
    if (answer->kind != kFuturesQueryKind || !m_contracts.OnAnswer(*answer) || !self) {
        if (self && answer->kind != kFuturesQueryKind)
            EndRequest(*this, true);
        return;
    }
    m_comboFollows = true;
    m_contracts.FillCombo(*m_form->contract);
    EndRequest(*this, true);
}
