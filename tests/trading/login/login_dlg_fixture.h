// The login dialog, shown without an event loop of its own so that a test can go through it step by step.
#pragma once

#include "platform/profile.h"
#include "support/trading/login_input.h"
#include "trading/login/login_dlg.h"
#include "trading/session/settings/trade_settings.h"

#include <QLabel>
#include <QMenu>

class LoginDialog : public TradingFixture {
protected:
    // Reads the settings files first, as QX_Login does.
    void Open(LoginPurpose purpose = LoginPurpose::FirstAccount)
    {
        m_dialog.reset();
        if (purpose != LoginPurpose::AddAccount)
            PrepareTradeLogin();
        m_dialog = std::make_unique<CLoginDlg>(purpose, FindFreeSlot().value(), nullptr);
        ShowAndActivate(*m_dialog);
    }

    CLoginDlg& Dialog() { return *m_dialog; }
    // As a window that the dialog belongs to would, going away.
    void DeleteDialog() { m_dialog.reset(); }
    QString Status() { return Get<QLabel>("status", &Dialog()).text(); }
    bool Closes()
    {
        return Eventually([&] { return !Dialog().isVisible(); });
    }
    bool LogsIn() { return Closes() && Dialog().result() == QDialog::Accepted; }
    bool Submit(const QString& account = kFirstAccount)
    {
        FillLogin(account);
        Click("ok");
        return LogsIn();
    }

    void ChooseHelp(const QString& text)
    {
        Click("help");
        QMenu* menu = Dialog().findChild<QMenu*>();
        const auto actions = menu->actions();
        const auto item = std::ranges::find(actions, text, &QAction::text);
        ASSERT_NE(item, actions.end()) << text;
        menu->close();
        (*item)->trigger();
        DeliverEvents();
    }

    static void SetBroker(const QString& section, const QString& key, const QString& value)
    {
        SetIni(BranchConfigPath(), section, key, value);
    }
    static QString Saved(const QString& section, const QString& key)
    {
        return Profile(TradeSettingsPath()).Text(section, key);
    }

private:
    std::unique_ptr<CLoginDlg> m_dialog;
};
