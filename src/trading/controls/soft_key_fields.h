// Joins a dialog's password edits to the on-screen keyboard.
#pragma once

#include "platform/messages.h"

#include <QWidget>

#include <vector>

class CSafeEdit;

class SoftKeyFields {
public:
    // The owner is a MessageReceiver that hands UM_SOFTKEY_INPUT to OnInput.
    explicit SoftKeyFields(QWidget* owner) : m_owner(owner) {}
    ~SoftKeyFields();
    Q_DISABLE_COPY_MOVE(SoftKeyFields)

    void Add(CSafeEdit* edit);
    // The keyboard's "done" also closes it, so that it types nowhere after. By default it stays open.
    void SetClosesOnDone(bool closes) { m_closesOnDone = closes; }
    // The edit that the next Switch gives the focus to.
    void SetCurrent(const CSafeEdit* edit);
    // Opens or closes the keyboard, and gives the focus to the edit that had it last.
    void Switch(const QWidget* button = nullptr);
    // The keyboard's "done" is Enter in its edit.
    void OnInput(MsgParam wParam, MsgParam lParam);

private:
    void Aim(size_t index);

    QWidget* m_owner;
    std::vector<CSafeEdit*> m_edits;
    size_t m_current = 0;
    bool m_closesOnDone = false;
    QObject m_connections;
};
