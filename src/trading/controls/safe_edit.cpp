#include "trading/controls/safe_edit.h"

#include "platform/desktop.h"
#include "platform/field_texts.h"
#include "platform/input_method.h"
#include "platform/user_store.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QProxyStyle>

#include <algorithm>

namespace {

constexpr char kBackspace = 8;
constexpr int kKeySize = 32;

class AsteriskStyle : public QProxyStyle {
public:
    explicit AsteriskStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) { setParent(owner); }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override
    {
        return hint == SH_LineEdit_PasswordCharacter ? '*' : QProxyStyle::styleHint(hint, option, widget, result);
    }
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsPrintable(char c)
{
    return c >= ' ' && c <= '~';
}

// Ctrl with a letter types the letter: the edit has no commands for it to mean.
char CharacterOf(const QKeyEvent& key)
{
    if (key.modifiers() & Qt::ControlModifier && key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
        return char((key.modifiers() & Qt::ShiftModifier ? 'A' : 'a') + key.key() - Qt::Key_A);
    return key.text().size() == 1 ? key.text().front().toLatin1() : '\0';
}

} // namespace

CSafeEdit::CSafeEdit(QWidget* parent) : QLineEdit(parent)
{
    QByteArray key = RandomBytes(kKeySize);
    m_cipher.SelectAlgo(TSession::Memory, key);
    Wipe(key);

    setStyle(new AsteriskStyle(this));
    setEchoMode(Password);
    SwitchImeOff(*this);
    setAcceptDrops(false);
}

void CSafeEdit::SetLimits(int maxLength, CharClass characters)
{
    m_maxLength = std::clamp(maxLength, 1, sealed_password::kMaxLength);
    m_characters = characters == CharClass::Digits || characters == CharClass::Letters ? characters : CharClass::Any;
}

void CSafeEdit::SetLimits(const password_rule& rule)
{
    SetLimits(rule.maxLength, CharClass(rule.type));
}

sealed_password CSafeEdit::GetSealedText() const
{
    QByteArray plain = Decode();
    const sealed_password sealed = SealPasswordCopy(plain);
    Wipe(plain);
    return sealed;
}

void CSafeEdit::InsertChar(char character)
{
    if (character == kBackspace)
        Delete(-1);
    else
        Insert({&character, 1});
}

void CSafeEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll))
        return selectAll();
    switch (event->key()) {
    case Qt::Key_Backspace: return Delete(-1);
    case Qt::Key_Delete: return Delete(0);
    case Qt::Key_Paste: return Paste(QClipboard::Clipboard);
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Enter:
    case Qt::Key_Return: return QLineEdit::keyPressEvent(event);
    }
    // Escape, Tab, the function keys and the like are the dialog's.
    if (event->key() >= Qt::Key_Escape && event->key() != Qt::Key_unknown)
        event->ignore();
    else
        TypeKey(*event);
}

void CSafeEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
}

void CSafeEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        Paste(QClipboard::Selection);
    else
        QLineEdit::mouseReleaseEvent(event);
}

void CSafeEdit::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction("删除(&D)", this, [this] { Delete(0); })->setEnabled(IsEditable() && hasSelectedText());
    menu->addSeparator();
    menu->addAction("全删(&E)", this, &CSafeEdit::Clear)->setEnabled(IsEditable() && !IsEmpty());
    menu->addAction("全选(&A)\tCtrl+A", this, &QLineEdit::selectAll)->setEnabled(!IsEmpty());
    menu->popup(event->globalPos());
}

void CSafeEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit Focused();
}

bool CSafeEdit::FitsClass(char character) const
{
    switch (m_characters) {
    case CharClass::Digits: return IsDigit(character);
    case CharClass::Letters: return IsLetter(character);
    case CharClass::Any: break;
    }
    return true;
}

bool CSafeEdit::Fits() const
{
    QByteArray plain = Decode();
    const bool fits = std::ranges::all_of(plain, [this](char c) { return FitsClass(c); });
    Wipe(plain);
    return fits;
}

QString CSafeEdit::RefusalText() const
{
    return ::RefusalText(m_characters == CharClass::Digits    ? FieldKind::Digits
                         : m_characters == CharClass::Letters ? FieldKind::Letters
                                                              : FieldKind::Text);
}

void CSafeEdit::TypeKey(const QKeyEvent& key)
{
    const char character = CharacterOf(key);
    if (IsPrintable(character))
        Insert({&character, 1});
    else
        Beep();
}

void CSafeEdit::Insert(QByteArrayView characters)
{
    const int room = m_maxLength - Length() + selectionLength();
    QByteArray accepted;
    accepted.reserve(m_maxLength);
    for (const char character : characters)
        if (IsPrintable(character) && accepted.size() < room)
            accepted += character;
    if (IsEditable() && !accepted.isEmpty())
        Replace(hasSelectedText() ? selectionStart() : cursorPosition(), selectionLength(), accepted);
    Wipe(accepted);
}

void CSafeEdit::Paste(QClipboard::Mode source)
{
    QByteArray characters = QApplication::clipboard()->text(source).toUtf8();
    Insert(characters);
    Wipe(characters);
}

void CSafeEdit::Delete(int offset)
{
    const int start = hasSelectedText() ? selectionStart() : cursorPosition() + offset;
    if (IsEditable() && start >= 0 && start < Length())
        Replace(start, std::max(selectionLength(), 1), {});
}

void CSafeEdit::Replace(int start, int count, QByteArrayView characters)
{
    QByteArray old = Decode();
    QByteArray plain;
    plain.reserve(old.size() + characters.size());
    plain.append(QByteArrayView(old).first(start)).append(characters).append(QByteArrayView(old).sliced(start + count));
    Wipe(old);
    if (!m_cipher.EncryptBuf(plain))
        Wipe(plain);
    m_store = plain;

    setText(QString(Length(), ' '));
    setCursorPosition(start + int(characters.size()));
    emit Changed();
}

QByteArray CSafeEdit::Decode() const
{
    QByteArray plain(m_store.constData(), m_store.size());
    return m_cipher.DecryptBuf(plain) ? plain : QByteArray(m_store.size(), ' ');
}
