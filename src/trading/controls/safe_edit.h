// The edit for every password. The line edit beneath holds only blanks, for the caret and the selection; the text is
// kept enciphered and leaves only sealed. It cannot be copied, cut, undone or dragged, and takes no input method.
#pragma once

#include "libs/crypto/session_cipher.h"
#include "trading/session/sealed_password.h"
#include "trading/session/settings/trade_settings.h"

#include <QClipboard>
#include <QLineEdit>

class CSafeEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CSafeEdit(QWidget* parent = nullptr);

    // The length is at most sealed_password::kMaxLength.
    void SetLimits(int maxLength, CharClass characters);
    void SetLimits(const password_rule& rule);
    CharClass Characters() const { return m_characters; }

    int Length() const { return int(m_store.size()); }
    // A printable character outside the class is kept as typed, so that a password is never another one for a key
    // that went missing; the page refuses it whole, with RefusalText.
    bool Fits() const;
    QString RefusalText() const;
    bool IsEmpty() const { return m_store.isEmpty(); }
    sealed_password GetSealedText() const;
    bool MatchesSealed(const sealed_password& password) const { return GetSealedText() == password; }

    void Clear() { Replace(0, Length(), {}); }
    // As if keyed: a printable character, or 8 for Backspace.
    void InsertChar(char character);

signals:
    void Changed();
    void Focused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // These would reach only the blanks.
    using QLineEdit::clear, QLineEdit::insert, QLineEdit::setText, QLineEdit::text;

    bool IsEditable() const { return isEnabled() && !isReadOnly(); }
    bool FitsClass(char character) const;
    void TypeKey(const QKeyEvent& key);
    void Insert(QByteArrayView characters);
    void Paste(QClipboard::Mode source);
    // Deletes the selection; without one, the character at that distance from the caret (-1 or 0).
    void Delete(int offset);
    void Replace(int start, int count, QByteArrayView characters);
    QByteArray Decode() const;

    TSession m_cipher;
    QByteArray m_store;
    int m_maxLength = sealed_password::kMaxLength;
    CharClass m_characters = CharClass::Any;
};
