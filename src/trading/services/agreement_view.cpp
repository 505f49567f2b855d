#include "trading/services/agreement_view.h"

#include "platform/format.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/services/page_request.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"
#include "trading/session/requests/service_requests.h"
#include "trading/session/settings/trade_settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

constexpr int kComboItemHeight = 16;
constexpr int kNameWidth = 240;

void ShowError(const QString& text)
{
    TradeMessageBox({text, "错误", TradeButtons::Ok, PromptIcon::Error});
}

} // namespace

QStringList AgreementNames(const QString& setting)
{
    if (!setting.contains(','))
        return {};
    QStringList names;
    for (const QString& name : setting.split(',')) {
        if (name.isEmpty())
            break;
        names << name;
    }
    return names;
}

CAgreementView::CAgreementView(PageId id)
    : CTradeView(id), m_names(new QComboBox(this)), m_text(new QPlainTextEdit(this)),
      m_agreed(new QCheckBox("我已阅读协议内容,并认可各条款的约定,自愿承担责任", this)),
      m_open(MakeTradeButton("开通", "open", this, [this] { Act(Operation::Open); })),
      m_cancel(MakeTradeButton("关闭", "cancel", this, [this] { Act(Operation::Cancel); }))
{
    m_names->setObjectName("agreement");
    m_names->setMinimumWidth(kNameWidth);
    m_names->setStyleSheet(QString("QComboBox QAbstractItemView::item { min-height: %1px; }").arg(kComboItemHeight));
    m_names->addItems(AgreementNames(g_serverOptions.agreementNames));
    m_text->setObjectName("agreementText");
    m_text->setReadOnly(true);
    m_agreed->setObjectName("agreed");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("协议名称:", this));
    top->addWidget(m_names);
    top->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_agreed);
    actions->addStretch();
    actions->addWidget(m_open);
    actions->addWidget(m_cancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 5);
    column->addLayout(top);
    column->addWidget(m_text, 1);
    column->addLayout(actions);

    connect(m_names, &QComboBox::activated, this, &CAgreementView::OnChosen);
    connect(m_agreed, &QCheckBox::toggled, this, [this](bool ticked) { EnableActions(ticked); });
    m_open->setEnabled(false);
    m_cancel->setEnabled(false);
}

void CAgreementView::EnableActions(bool enable)
{
    // Nothing can be opened or cancelled unread.
    enable = enable && m_agreed->isChecked();
    m_open->setEnabled(enable);
    m_cancel->setEnabled(enable);
}

MsgResult CAgreementView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED: OnActivated(); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void CAgreementView::OnActivated()
{
    if (IsRequestBusy())
        return;
    m_names->setFocus();
    m_cancel->setVisible(!g_serverOptions.noCancel);
    OnChosen();
}

void CAgreementView::OnChosen()
{
    const int index = m_names->currentIndex();
    if (index < 0 || (index == m_shownIndex && !m_text->toPlainText().isEmpty()))
        return;
    m_shownIndex = index;
    m_text->clear();
    m_agreed->setChecked(false);
    if (!SendService1154(index, Tag()))
        TradeMessageBox("获取协议内容失败!");
}

void CAgreementView::Act(Operation operation)
{
    const int index = m_names->currentIndex();
    if (!IsReady() || index < 0 || !m_agreed->isChecked())
        return;
    m_operation = operation;
    const QString name = m_names->currentText();
    const trade_message question{
        Format(operation == Operation::Open ? "您确认要开通%s协议吗?" : "您确认要取消%s协议吗?", name), "提示",
        TradeButtons::YesNo, PromptIcon::Information};
    if (!AskUser(this, question))
        return;
    if (!SendFromPage(*this, [&] { return SendService1142(index, AgreementAction(operation), Tag()); }))
        TradeMessageBox("开通协议失败!");
}

void CAgreementView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer)
        return EndRequest(*this, true);
    if (answer->kind == kAgreementTextKind) {
        const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::AgreementText));
        if (answer->data.isEmpty() || !record)
            return;
        if (record->GetReturnNo() != CWtCommon::kSuccess)
            ShowError(record->GetErrmsg());
        QString text;
        for (const WtLine& line : record->Lines())
            text += line.GetItemValueFromID(FieldId::Text);
        m_text->setPlainText(text);
        return;
    }
    EndRequest(*this, true);
    if (answer->kind != kAgreementKind || answer->data.isEmpty())
        return;
    const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::Agreement));
    if (!record)
        return;
    const char* operation = m_operation == Operation::Cancel ? "取消" : "开通";
    if (record->GetReturnNo() != CWtCommon::kSuccess)
        return ShowError(ReasonOf(*record, "开通协议失败!"));
    const QString notice = record->FirstLine().GetItemValueFromID(FieldId::Text);
    TradeMessageBox(!notice.isEmpty() ? notice : Format("%s%s成功!", m_names->currentText(), operation));
}
