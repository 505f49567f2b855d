// All that the locked trading window shows: it asks for the main account's trading password.
#pragma once

#include "platform/messages.h"
#include "trading/controls/soft_key_fields.h"

#include <QWidget>

class CLockPanel : public QWidget, public MessageReceiver {
    Q_OBJECT

public:
    explicit CLockPanel(QWidget* parent = nullptr);

    // Empties the edit and gives it the focus.
    void ShowUnlockPrompt();

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

signals:
    void PasswordAccepted();
    // "退出" in the shell, "取消" in any other host.
    void Dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CheckPassword();

    CSafeEdit* m_password;
    QWidgetList m_tabCycle;
    SoftKeyFields m_softKeys{this};
};
