// The trading library qx.so, as its exports show it.
#pragma once

#include "platform/desktop.h"
#include "trading/exports/qx.h"

#include <memory>

struct TradingLibrary {
    // Loaded and initialised in host mode. Null after the user has been told why not.
    static std::unique_ptr<TradingLibrary> Load();

    explicit TradingLibrary(const QString& path);
    ~TradingLibrary();
    Q_DISABLE_COPY_MOVE(TradingLibrary)

    int Status() const { return GetJyStatus(nullptr, nullptr); }
    // Gives why it failed, or nothing after a success.
    std::optional<QString> LogIn(const login_record& record, QWidget* owner) const;

    decltype(&QX_RegisterCallBack) RegisterCallBack;
    decltype(&QX_CreateAll) CreateAll;
    decltype(&QX_ArrangeWnd) ArrangeWnd;
    decltype(&QX_PreTransMsg) PreTransMsg;
    decltype(&QX_BeforeHideWT) BeforeHideWT;
    decltype(&QX_DoLevin) DoLevin;

private:
    decltype(&QX_Init_Environment) InitEnvironment;
    decltype(&QX_Uninit) Uninit;
    decltype(&QX_Login) Login;
    decltype(&QX_GetLoginRet) GetLoginRet;
    decltype(&QX_GetJyStatus) GetJyStatus;
    bool m_complete;
    bool m_initialised = false;
};
