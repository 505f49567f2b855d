#include "trading/services/change_password_view.h"

#include "libs/skin/soft_keyboard.h"
#include "platform/format.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/services/page_request.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"
#include "trading/session/requests/service_requests.h"
#include "trading/session/rules/password_rules.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int kFieldWidth = 160;

// The centre offers the change, and the account's dictionary knows it.
bool IsOffered(StructId id)
{
    return CurrentSession().tradeDict.HasStruct(id) &&
           std::ranges::any_of(g_serverOptions.queryFunctions,
                               [&](const query_function& function) { return function.id == int(id); });
}

void ShowError(const QString& text)
{
    TradeMessageBox({text, "错误", TradeButtons::Ok, PromptIcon::Error});
}

} // namespace

CChangePasswordView::CChangePasswordView(PageId id)
    : CTradeView(id), m_kinds(new QComboBox(this)), m_labels{new QLabel(this), new QLabel(this), new QLabel(this)},
      m_current(new CSafeEdit(this)), m_new(new CSafeEdit(this)), m_confirmation(new CSafeEdit(this)),
      m_change(MakeTradeButton("确定更改", "change", this, [this] { Submit(); })),
      m_keyboard(MakeTradeButton("密码键盘", "keyboard", this, [this] { m_softKeys.Switch(m_keyboard); }))
{
    m_kinds->setObjectName("passwordKind");
    m_current->setObjectName("currentPassword");
    m_new->setObjectName("newPassword");
    m_confirmation->setObjectName("confirmation");
    m_current->SetLimits(g_serverOptions.tradePassword);
    m_new->SetLimits(g_serverOptions.newPassword.type == -1 ? g_serverOptions.tradePassword
                                                            : g_serverOptions.newPassword);
    m_confirmation->SetLimits(m_new->maxLength(), m_new->Characters());
    for (CSafeEdit* edit : {m_current, m_new, m_confirmation}) {
        edit->setFixedWidth(kFieldWidth);
        m_softKeys.Add(edit);
    }
    if (IsOffered(StructId::ChangeTradePassword))
        m_kinds->addItem("交易密码");
    if (IsOffered(StructId::ChangeFundPassword))
        m_kinds->addItem("资金密码");
    m_kinds->setFixedWidth(kFieldWidth);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(new QLabel("选择密码类型:", this), 0, 0);
    grid->addWidget(m_kinds, 0, 1);
    for (int row = 0; CSafeEdit * edit : {m_current, m_new, m_confirmation}) {
        grid->addWidget(m_labels[row], row + 1, 0);
        grid->addWidget(edit, row + 1, 1);
        ++row;
    }
    grid->addWidget(m_keyboard, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_change, 4, 1, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->addLayout(grid);
    column->addStretch();

    connect(m_kinds, &QComboBox::activated, this, &CChangePasswordView::OnKindChosen);
    ChainFields({m_kinds, m_current, m_new, m_confirmation}, [this] { Submit(); });
    OnKindChosen();
}

void CChangePasswordView::EnableActions(bool enable)
{
    m_change->setEnabled(enable);
    m_kinds->setEnabled(enable);
}

void CChangePasswordView::ResetInput(bool, bool)
{
    for (CSafeEdit* edit : {m_current, m_new, m_confirmation})
        edit->Clear();
}

MsgResult CChangePasswordView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED: OnActivated(); return 0;
    case UM_REQUEST_ENDED: OnRequestEnded(); return 0;
    case UM_SOFTKEY_INPUT: m_softKeys.OnInput(wParam, lParam); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void CChangePasswordView::OnKindChosen()
{
    const QString chosen = m_kinds->currentText();
    if (chosen.contains("交易"))
        m_kind = Kind::Trading;
    else if (chosen.contains("资金"))
        m_kind = Kind::Fund;
    else
        return;
    static constexpr std::array<const char*, 3> kTradingLabels = {"当前交易密码:", "新交易密码:", "确认新交易密码:"};
    static constexpr std::array<const char*, 3> kFundLabels = {"当前资金密码:", "新资金密码:", "确认新资金密码:"};
    const auto& labels = m_kind == Kind::Trading ? kTradingLabels : kFundLabels;
    for (size_t n = 0; n < labels.size(); ++n)
        m_labels[n]->setText(labels[n]);
}

void CChangePasswordView::OnActivated()
{
    if (IsRequestBusy())
        return;
    ResetInput(false, true);
    m_current->setFocus();
    // The window closes the keyboard whenever the user leaves the page, so it opens again at each visit.
    if (g_tradeSettings.openSoftKeyboard && !SoftKey_Window()) {
        m_softKeys.SetCurrent(m_current);
        m_softKeys.Switch(m_keyboard);
    }
}

void CChangePasswordView::OnRequestEnded()
{
    m_current->setFocus();
    if (IsReady())
        return;
    EndRequest(*this, true);
    ResetInput(false, true);
    m_current->setFocus();
}

bool CChangePasswordView::CheckInput()
{
    const QString name = KindName();
    if (m_current->IsEmpty())
        return RefuseInput(m_current, Format("请输入当前%s", name)), false;
    if (m_new->IsEmpty())
        return RefuseInput(m_new, Format("请输入新%s", name)), false;
    if (m_confirmation->IsEmpty())
        return RefuseInput(m_confirmation, Format("请确认新%s", name)), false;
    for (CSafeEdit* edit : {m_current, m_new, m_confirmation})
        if (!RefuseMisfit(*edit))
            return false;
    if (m_kind == Kind::Trading && !m_current->MatchesSealed(CurrentSession().login.password))
        return RefuseInput(m_current, "当前交易密码不正确,请重新输入!", PromptIcon::Warning), false;
    if (!m_confirmation->MatchesSealed(m_new->GetSealedText())) {
        m_new->Clear();
        m_confirmation->Clear();
        return RefuseInput(m_new, Format("两次输入的%s不一致,请重新输入!", name), PromptIcon::Warning), false;
    }
    if (IsPasswordSimple(m_new->GetSealedText())) {
        const trade_message question{"新密码过于简单或太有规律!\r\n\r\n确认要修改吗？点\"是\"修改，点\"否\"不改.",
                                     "提示", TradeButtons::YesNo, PromptIcon::Information};
        const QPointer self(this);
        if (!AskUser(this, question)) {
            if (self) {
                ResetInput(false, true);
                m_new->setFocus();
            }
            return false;
        }
    }
    return true;
}

void CChangePasswordView::Submit()
{
    if (!IsReady() || !CheckInput())
        return;
    const sealed_password current = m_current->GetSealedText();
    m_sentPassword = m_new->GetSealedText();
    const QString failure = Format("修改%s失败!", KindName());
    if (!SendFromPage(*this, [&] {
            return m_kind == Kind::Trading ? ChangeTradePassword(m_sentPassword, Tag())
                                           : ChangeFundPassword(current, m_sentPassword, Tag());
        }))
        ShowError(failure);
}

void CChangePasswordView::OnAnswer()
{
    const std::optional<trade_answer> answer = ReadAnswerHead(Tag());
    if (!answer)
        return;
    EndRequest(*this, true);
    const sealed_password sent = std::exchange(m_sentPassword, {});
    if (answer->kind != kResultKind)
        return;
    const QPointer self(this);
    if (const std::optional<CWtCommon> record = answer->Record(AnswerOf(StructId::ChangeTradePassword)); !record) {
        TradeMessageBox("创建字典数据失败!");
    } else if (record->GetReturnNo() != CWtCommon::kSuccess) {
        TradeMessageBox(ReasonOf(*record, Format("修改%s失败!", KindName())));
    } else {
        // Later requests, a re-login and the unlocking of the window go with the new one.
        if (m_kind == Kind::Trading)
            g_sessions.at(answer->session).login.password = sent;
        const QString name = KindName();
        TradeMessageBox({Format("%s已经更改,请记住新%s!", name, name), "修改" + name});
    }
    if (!self)
        return;
    ResetInput(false, true);
    m_current->setFocus();
}
