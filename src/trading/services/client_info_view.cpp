#include "trading/services/client_info_view.h"

#include "platform/input_method.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/services/page_request.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"
#include "trading/session/requests/service_requests.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kFieldWidth = 220;
constexpr int kAddressWidth = 360;

} // namespace

CClientInfoView::CClientInfoView(PageId id)
    : CTradeView(id), m_name(new QLineEdit(this)), m_documentNumber(new QLineEdit(this)), m_mobile(new QLineEdit(this)),
      m_phone(new QLineEdit(this)), m_postcode(new QLineEdit(this)), m_address(new QLineEdit(this)),
      m_email(new QLineEdit(this)), m_query(MakeTradeButton("查 询", "query", this, [this] { Query(); })),
      m_change(MakeTradeButton("修 改", "change", this, [this] { Change(); }))
{
    struct row {
        QLineEdit* edit;
        const char* name;
        const char* caption;
        const char* hint;
    };
    const row rows[] = {
        {m_name, "name", "用户姓名:", "填开户时的姓名,修改资料时需填写"},
        {m_documentNumber, "documentNumber", "证件号码:", "填开户时的身份证号码,修改资料时需填写"},
        {m_mobile, "mobile", "手机号码:", nullptr},
        {m_phone, "phone", "联系电话:", nullptr},
        {m_postcode, "postcode", "邮政编码:", nullptr},
        {m_address, "address", "通讯地址:", nullptr},
        {m_email, "email", "Email   :", nullptr},
    };
    // A short form leaves out what the centre keeps from the opening of the account.
    const bool simple = g_serverOptions.simpleDetailsForm;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    std::vector<QWidget*> chain;
    for (int place = 0; const row& row : rows) {
        row.edit->setObjectName(row.name);
        row.edit->setFixedWidth(row.edit == m_address ? kAddressWidth : kFieldWidth);
        auto* label = new QLabel(row.caption, this);
        grid->addWidget(label, place, 0);
        // The address is wider than the rest, and reaches under the hints.
        grid->addWidget(row.edit, place, 1, 1, row.edit == m_address ? 2 : 1, Qt::AlignLeft);
        QLabel* hint = row.hint ? new QLabel(row.hint, this) : nullptr;
        if (hint)
            grid->addWidget(hint, place, 2);
        const bool hidden = simple && (row.edit == m_name || row.edit == m_documentNumber || row.edit == m_email);
        for (QWidget* widget : std::initializer_list<QWidget*>{label, row.edit, hint})
            if (widget && hidden)
                widget->hide();
        chain.push_back(row.edit);
        ++place;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_query);
    buttons->addWidget(m_change);
    buttons->addStretch();
    grid->addLayout(buttons, int(std::size(rows)), 1);
    grid->setColumnStretch(3, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->addLayout(grid);
    column->addStretch();
    ChainFields(chain, [this] { Change(); }, {Qt::Key_Tab, Qt::Key_Down});
    // An ID number is digits and an X, typed as they are whatever state the input method is in.
    SwitchImeOff(*m_documentNumber);
}

void CClientInfoView::EnableActions(bool enable)
{
    m_query->setEnabled(enable);
    m_change->setEnabled(enable && m_detailsCame && m_detailsOf == CurrentSession().account);
}

MsgResult CClientInfoView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED:
    case UM_PAGE_REFRESH: OnShown(); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED: {
        (m_name->isHidden() ? m_mobile : m_name)->setFocus();
        CTradeView::ProcessMsg(message, wParam, lParam);
        // The query lost with the old line is asked again on the new one.
        if (wParam == kLineRestored && isVisible())
            OnShown();
        return 0;
    }
    }
    return CTradeView::ProcessMsg(message, wParam, lParam);
}

void CClientInfoView::OnShown()
{
    (m_name->isHidden() ? m_mobile : m_name)->setFocus();
    if (IsRequestBusy())
        return;
    // Details typed or fetched for another account must never be sent for this one.
    if (m_detailsOf != CurrentSession().account) {
        for (QLineEdit* edit : {m_name, m_documentNumber, m_mobile, m_phone, m_postcode, m_address, m_email})
            edit->clear();
        m_detailsOf = CurrentSession().account;
        m_detailsCame = false;
    }
    // Until they came, each showing asks for them.
    if (!m_detailsCame)
        Query();
}

client_details CClientInfoView::Details() const
{
    return {.name = m_name->text(),
            .documentNumber = m_documentNumber->text(),
            .phone = m_phone->text(),
            .mobile = m_mobile->text(),
            .email = m_email->text(),
            .address = m_address->text(),
            .postcode = m_postcode->text()};
}

void CClientInfoView::Query()
{
    if (!IsReady())
        return;
    if (m_detailsOf != CurrentSession().account)
        return OnShown();
    if (!SendFromPage(*this, [&] { return ChangeClientInfo(std::nullopt, Tag()); }))
        TradeMessageBox("查询客户资料失败!");
}

void CClientInfoView::Change()
{
    if (!IsReady())
        return;
    // Empty fields are never offered as the customer's details: they are asked for first.
    if (m_detailsOf != CurrentSession().account || !m_detailsCame)
        return OnShown();
    // The centre refuses a change without the name and the document number that the account was opened with.
    for (const auto& [edit, refusal] : {std::pair{m_name, "请输入用户姓名!"}, {m_documentNumber, "请输入证件号码!"}})
        if (!edit->isHidden() && edit->text().trimmed().isEmpty())
            return RefuseInput(edit, refusal);
    const client_details details = Details();
    const trade_message question{"您确认要修改自己的个人资料吗?", "提示", TradeButtons::OkCancel, PromptIcon::Question};
    if (!AskUser(this, question))
        return;
    if (!SendFromPage(*this, [&] { return ChangeClientInfo(details, Tag()); }))
        TradeMessageBox("修改客户资料失败!");
}

void CClientInfoView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer)
        return;
    EndRequest(*this, true);
    if (answer->data.isEmpty() || (answer->kind != kClientInfoKind && answer->kind != kChangeClientInfoKind))
        return;
    const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::ClientInfo));
    if (!record)
        return TradeMessageBox("创建字典数据错误");
    if (record->GetReturnNo() != CWtCommon::kSuccess)
        return TradeMessageBox(
            ReasonOf(*record, answer->kind == kChangeClientInfoKind ? "修改客户资料失败!" : "查询客户资料失败!"));
    if (answer->kind == kChangeClientInfoKind)
        return TradeMessageBox("修改资料成功!");
    if (answer->session != g_nKhhIndex)
        return;
    const WtLine& line = record->FirstLine();
    m_phone->setText(line.GetItemValueFromID(FieldId::Phone));
    m_mobile->setText(line.GetItemValueFromID(FieldId::Mobile));
    m_postcode->setText(line.GetItemValueFromID(FieldId::Postcode));
    m_address->setText(line.GetItemValueFromID(FieldId::Address));
    m_email->setText(line.GetItemValueFromID(FieldId::Email));
    m_detailsCame = true;
    m_change->setEnabled(IsReady());
}
