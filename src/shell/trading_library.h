// The trading library, loaded at run time.
#pragma once

#include "trading/exports/qx.h"

#include <QString>

#include <optional>

struct trading_library {
    decltype(&QX_Init_Environment) InitEnvironment = nullptr;
    decltype(&QX_Login) Login = nullptr;
    decltype(&QX_CreateAll) CreateAll = nullptr;
    decltype(&QX_ArrangeWnd) ArrangeWnd = nullptr;
    decltype(&QX_PreTransMsg) PreTransMsg = nullptr;
    decltype(&QX_Uninit) Uninit = nullptr;
    decltype(&QX_GetClientInfo) GetClientInfo = nullptr;
    decltype(&QX_GetVersion) GetVersion = nullptr;
};

// Nothing when the directory has no such library, or one that lacks a function. It stays loaded until the program ends.
std::optional<trading_library> LoadTradingLibrary(const QString& directory);
