#include "trading/services/bank_page.h"

#include "libs/skin/soft_keyboard.h"
#include "platform/profile.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/safe_edit.h"
#include "trading/controls/trade_button.h"
#include "trading/controls/trade_dialog.h"
#include "trading/pages/account_combos.h"
#include "trading/session/environment.h"
#include "trading/session/messages.h"
#include "trading/session/requester.h"
#include "trading/session/settings/trade_settings.h"
#include "trading/session/trade_session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int kBankPasswordLength = 8;
constexpr int kComboItemHeight = 16;
constexpr int kFieldWidth = 180;
constexpr const char* kCurrencies[] = {"人民币", "美元", "港币"};
constexpr const char* kUnits[] = {"元", "美元", "港币"};

} // namespace

std::optional<bank_passwords> PasswordsOfMode(int mode)
{
    switch (mode) {
    case 0: return bank_passwords{};
    case 1: return bank_passwords{.fund = true};
    case 2: return bank_passwords{.bank = true};
    case 3: return bank_passwords{.fund = true, .bank = true};
    default: return std::nullopt;
    }
}

CBankPage::CBankPage(PageId id, const page_texts& texts)
    : CTradeView(id), m_texts(texts), m_grid(new QGridLayout), m_bank(new QComboBox(this)),
      m_bankPasswordLabel(new QLabel("银行密码:", this)), m_bankPassword(new CSafeEdit(this)),
      m_keyboard(MakeTradeButton("密码键盘", "keyboard", this, [this] { OnKeyboardButton(); })),
      m_fundPasswordLabel(new QLabel("资金密码:", this)), m_fundPassword(new CSafeEdit(this)),
      m_currency(new QComboBox(this)), m_unit(new QLabel(this)),
      m_submit(MakeTradeButton(texts.submitText, "submit", this, [this] { Submit(); }))
{
    m_bank->setObjectName("bank");
    m_bank->setMinimumWidth(kFieldWidth);
    m_bank->setStyleSheet(QString("QComboBox QAbstractItemView::item { min-height: %1px; }").arg(kComboItemHeight));
    m_bankPassword->setObjectName("bankPassword");
    m_bankPassword->SetLimits(kBankPasswordLength, CharClass::Digits);
    m_fundPassword->setObjectName("fundPassword");
    m_fundPassword->SetLimits(g_serverOptions.fundPassword);
    m_softKeys.Add(m_bankPassword);
    m_softKeys.Add(m_fundPassword);
    connect(m_bankPassword, &CSafeEdit::Focused, this, [this] { m_fundFocusedLast = false; });
    connect(m_fundPassword, &CSafeEdit::Focused, this, [this] { m_fundFocusedLast = true; });
    m_currency->setObjectName("currency");
    for (const char* currency : kCurrencies)
        m_currency->addItem(currency);
    const int remembered = Profile(TradeSettingsPath()).Int("MONEY", texts.currencyKey, 0);
    m_currency->setCurrentIndex(remembered >= 0 && remembered < int(std::size(kCurrencies)) ? remembered : 0);
    m_unit->setObjectName("unit");
    m_unit->setText(UnitText());

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->addLayout(m_grid);
    column->addStretch();
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(10);
    m_grid->setColumnStretch(4, 1);

    connect(m_bank, &QComboBox::activated, this, &CBankPage::OnBankChanged);
    connect(m_currency, &QComboBox::activated, this, [this] { m_unit->setText(UnitText()); });
}

bool CBankPage::BankListCarries(FieldId id)
{
    const std::span<const FieldId> fields = CurrentSession().tradeDict.GetFieldIDs(AnswerOf(StructId::BankList));
    return std::ranges::find(fields, id) != fields.end();
}

void CBankPage::AddFixedRow(const QString& caption, QWidget* field)
{
    const int row = m_grid->rowCount() == 1 && !m_grid->itemAtPosition(0, 1) ? 0 : m_grid->rowCount();
    if (!caption.isEmpty())
        m_grid->addWidget(new QLabel(caption, this), row, 0);
    m_grid->addWidget(field, row, 1);
}

void CBankPage::Finish(QWidget* valueLabel, QWidget* value, std::vector<QWidget*> leading,
                       const std::vector<QWidget*>& trailing)
{
    AddFixedRow(m_texts.bankLabel, m_bank);
    m_firstPlace = m_grid->rowCount();
    m_rows = {{{m_bankPasswordLabel, m_bankPassword}},
              {{m_fundPasswordLabel, m_fundPassword}},
              {{new QLabel(m_texts.currencyLabel, this), m_currency}},
              {{valueLabel, value, m_unit}}};
    // The keyboard stays where the first password is, whichever password that is.
    m_grid->addWidget(m_keyboard, m_firstPlace, 3, Qt::AlignLeft);
    if (g_serverOptions.hideTransferCurrency)
        ShowRow(m_rows[2], false);
    ShowRow(m_rows[3], true);

    leading.insert(leading.end(), {m_bank, m_bankPassword, m_fundPassword, m_currency});
    leading.insert(leading.end(), trailing.begin(), trailing.end());
    ChainFields(leading, [this] { Submit(); });
    if (g_serverOptions.fetchBanksAtLogin) {
        FillBanks();
        ArrangePasswordRows();
    } else {
        PackRows();
    }
}

void CBankPage::EnableActions(bool enable)
{
    m_submit->setEnabled(enable);
    m_bank->setEnabled(enable);
}

void CBankPage::ResetInput(bool, bool)
{
    m_bankPassword->Clear();
    m_fundPassword->Clear();
    ClearValue();
}

MsgResult CBankPage::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_PAGE_ACTIVATED: OnActivated(); return 0;
    case UM_PAGE_REFRESH: OnBanksLoaded(true); return 0;
    case UM_BANKS_LOADED: OnBanksLoaded(wParam == 1); return 0;
    case UM_SOFTKEY_INPUT: m_softKeys.OnInput(wParam, lParam); return 0;
    case UM_ANSWER_ARRIVED: OnAnswer(); return 0;
    case UM_REQUEST_ENDED: OnRequestEnded(); return 0;
    default: return CTradeView::ProcessMsg(message, wParam, lParam);
    }
}

void CBankPage::OnRequestEnded()
{
    m_bank->setFocus();
    if (!IsReady())
        EndRequest(*this, true);
}

void CBankPage::OnActivated()
{
    if (IsRequestBusy())
        return;
    ResetInput(false, true);
    FocusFirstField(FirstInput());
    if (m_banksOf != CurrentSession().account && FetchBankList())
        PostMsg(this, UM_BANKS_LOADED, 1);
}

void CBankPage::OnBanksLoaded(bool loaded)
{
    if (loaded) {
        FillBanks();
        OnBankChanged();
        return;
    }
    const bool further = !CurrentSession().furtherAccounts.isEmpty();
    if ((further || m_banksOf != CurrentSession().account) && FetchBankList())
        PostMsg(this, UM_BANKS_LOADED, 1);
}

void CBankPage::FillBanks()
{
    FillBankCombo(*m_bank);
    m_banksOf = CurrentSession().account;
}

const bank_entry* CBankPage::SelectedBank() const
{
    const int index = m_bank->currentIndex();
    const std::vector<bank_entry>& banks = CurrentSession().banks.entries;
    return index >= 0 && size_t(index) < banks.size() ? &banks[index] : nullptr;
}

void CBankPage::OnBankChanged()
{
    ResetInput(false, false);
    for (size_t row = 0; row < m_rows.size(); ++row)
        ShowRow(m_rows[row], row != 2 || !g_serverOptions.hideTransferCurrency);
    m_keyboard->show();
    m_keyboard->setEnabled(true);
    ArrangePasswordRows();
}

void CBankPage::ArrangePasswordRows()
{
    const bank_entry* bank = SelectedBank();
    const std::optional<int> bankMode = bank ? ModeOfBank(*bank) : std::nullopt;
    const std::optional<bank_passwords> needed = bankMode ? PasswordsOfMode(*bankMode) : PasswordsBySettings();
    if (needed) {
        ShowRow(m_rows[0], needed->bank);
        ShowRow(m_rows[1], needed->fund);
    }
    if (bankMode == 0) {
        SoftKey_Close(this);
        m_keyboard->hide();
        m_keyboard->setEnabled(false);
    }
    PackRows();
}

void CBankPage::ShowRow(form_row& row, bool shown)
{
    row.shown = shown;
    for (QWidget* widget : row.widgets) {
        widget->setVisible(shown);
        widget->setEnabled(shown);
    }
    // The unit names the currency, and goes with it.
    if (g_serverOptions.hideTransferCurrency)
        m_unit->hide();
}

void CBankPage::PackRows()
{
    int place = m_firstPlace;
    for (const form_row& row : m_rows) {
        for (QWidget* widget : row.widgets)
            m_grid->removeWidget(widget);
        if (!row.shown)
            continue;
        for (size_t column = 0; column < row.widgets.size(); ++column)
            m_grid->addWidget(row.widgets[column], place, int(column), column == 2 ? Qt::AlignLeft : Qt::Alignment());
        ++place;
    }
    m_grid->removeWidget(m_submit);
    m_grid->addWidget(m_submit, place, 1, Qt::AlignLeft);
}

void CBankPage::OnKeyboardButton()
{
    const bank_passwords bySettings = KeyboardSettings();
    const bool fundFirst = bySettings.fund && (!bySettings.bank || m_fundFocusedLast);
    CSafeEdit* first = fundFirst ? m_fundPassword : m_bankPassword;
    m_softKeys.SetCurrent(first->isEnabled() ? first : fundFirst ? m_bankPassword : m_fundPassword);
    m_softKeys.Switch(m_keyboard);
}

std::optional<bank_access> CBankPage::TakeAccess()
{
    const QString code = m_bank->currentIndex() < 0 ? QString() : m_bank->currentData().toString();
    if (code.isEmpty()) {
        RefuseInput(m_bank, "银行选择有误!", PromptIcon::Warning);
        return std::nullopt;
    }
    if (g_edition != Edition::Wemb) {
        const std::pair<CSafeEdit*, const char*> checks[] = {{m_bankPassword, m_texts.bankPasswordMissing},
                                                             {m_fundPassword, "请输入资金密码"}};
        for (const auto& [edit, missing] : checks) {
            if (edit->isEnabled() && edit->IsEmpty()) {
                RefuseInput(edit, missing);
                return std::nullopt;
            }
            if (edit->isEnabled() && !RefuseMisfit(*edit))
                return std::nullopt;
        }
    }
    // A currency that the form does not offer is the default one, whatever was chosen before.
    const auto currency =
        g_serverOptions.hideTransferCurrency ? TradeCurrency::Renminbi : TradeCurrency(m_currency->currentIndex());
    return bank_access{code, m_fundPassword->GetSealedText(), m_bankPassword->GetSealedText(), currency};
}

void CBankPage::RememberCurrency(const bank_access& access) const
{
    RememberChoice("MONEY", m_texts.currencyKey, int(access.currency));
}

void CBankPage::FocusFirstField(QWidget* fallback)
{
    for (CSafeEdit* edit : {m_bankPassword, m_fundPassword}) {
        if (!edit->isHidden()) {
            edit->setFocus();
            return;
        }
    }
    fallback->setFocus();
}

QString CBankPage::UnitText() const
{
    const int index = g_serverOptions.hideTransferCurrency ? 0 : m_currency->currentIndex();
    return index >= 0 && index < int(std::size(kUnits)) ? kUnits[index] : kUnits[0];
}
