#include "trading/controls/soft_key_fields.h"

#include "libs/skin/soft_keyboard.h"
#include "trading/controls/safe_edit.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

SoftKeyFields::~SoftKeyFields()
{
    SoftKey_Close(m_owner);
}

void SoftKeyFields::Add(CSafeEdit* edit)
{
    QObject::connect(edit, &CSafeEdit::Focused, &m_connections, [this, index = m_edits.size()] { Aim(index); });
    m_edits.push_back(edit);
}

void SoftKeyFields::SetCurrent(const CSafeEdit* edit)
{
    if (const auto found = std::ranges::find(m_edits, edit); found != m_edits.end())
        m_current = size_t(found - m_edits.begin());
}

void SoftKeyFields::Switch(const QWidget* button)
{
    SoftKey_Switch(m_owner, button);
    m_edits.at(m_current)->setFocus();
    Aim(m_current);
}

void SoftKeyFields::OnInput(MsgParam wParam, MsgParam lParam)
{
    if (lParam == kSoftKeyClose) {
        SoftKey_Close(m_owner);
    } else if (lParam == kSoftKeyDone && size_t(wParam) < m_edits.size()) {
        CSafeEdit* edit = m_edits[wParam];
        if (m_closesOnDone)
            SoftKey_Close(m_owner);
        edit->setFocus();
        edit->end(false);
        QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    } else if (size_t(lParam) < m_edits.size()) {
        m_edits[lParam]->InsertChar(char(wParam));
    }
}

void SoftKeyFields::Aim(size_t index)
{
    m_current = index;
    SendMsg(SoftKey_Window(), UM_SOFTKEY_TARGET, MsgParam(index), MsgParam(m_edits[index]->Characters()));
}
