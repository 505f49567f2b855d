#include "trading/login/accounts/account_box.h"

#include "trading/controls/edit_helpers.h"
#include "trading/login/accounts/account_rules.h"

#include <QKeyEvent>
#include <QLineEdit>

CAccountBox::CAccountBox(QWidget* parent) : QComboBox(parent), m_limit(kMaxAccountLength)
{
    setEditable(true);
    setInsertPolicy(NoInsert);
    setCompleter(nullptr);
    SwitchImeOff(*this);
    SwitchImeOff(*lineEdit());
    // A combo picks the item that equals the typed text; masked, that would be any account of the same length.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);

    connect(lineEdit(), &QLineEdit::textEdited, this, &CAccountBox::OnEdited);
    connect(this, &QComboBox::activated, this, [this](int index) {
        const saved_account entry = m_listed.at(index);
        SetAccount(entry.account);
        emit Picked(entry);
    });
}

void CAccountBox::SetAccount(const QString& account)
{
    m_account = account;
    setEditText(Shown(m_account));
}

void CAccountBox::SetListed(SavedAccounts accounts, int current)
{
    m_listed = std::move(accounts);
    clear();
    for (const saved_account& entry : m_listed)
        addItem(Shown(entry.account));
    const bool exists = size_t(current) < m_listed.size();
    setCurrentIndex(exists ? current : -1);
    SetAccount(exists ? m_listed[current].account : QString());
}

void CAccountBox::SetMasked(bool masked)
{
    m_masked = masked;
    for (int i = 0; i < count(); ++i)
        setItemText(i, Shown(m_listed[i].account));
    SetAccount(m_account);
}

void CAccountBox::keyPressEvent(QKeyEvent* event)
{
    if (!m_masked || !FilterMaskedAccountInput(*event))
        QComboBox::keyPressEvent(event);
}

void CAccountBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit Left();
}

void CAccountBox::OnEdited(const QString& text)
{
    const bool fits = text.size() <= m_limit || text.size() < m_account.size();
    if (m_masked)
        SetAccount({});
    else if (fits && ValidateInputText(text, InputClass::LettersAndDigits))
        m_account = text;
    else
        SetAccount(m_account);
}

// Nobody can mend a text that they cannot see: it only grows at its end, and any other edit empties it.
bool CAccountBox::FilterMaskedAccountInput(const QKeyEvent& key)
{
    const bool typesCharacter = !key.text().isEmpty() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typesCharacter && ValidateInputText(key.text(), InputClass::LettersAndDigits)) {
        const QString kept = lineEdit()->hasSelectedText() ? QString() : m_account;
        if (kept.size() < m_limit)
            SetAccount(kept + key.text());
        return true;
    }
    const bool empties = QList{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right}.contains(key.key());
    if (empties)
        SetAccount({});
    return empties;
}
