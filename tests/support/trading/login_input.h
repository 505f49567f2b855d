// Types into the open login dialog as a user does. It works on the dialog of a loaded qx.so too.
#pragma once

#include "support/trading/trading_fixture.h"
#include "support/ui.h"

inline QString ShownVerifyCode()
{
    return Get("verifyPicture").property("code").toString();
}

// In the verification-code mode; OK is still to be pressed.
inline void FillLogin(const QString& account = kFirstAccount, const QString& password = kPracticePassword)
{
    Type("account", account);
    Type("password", password);
    Type("verifyCode", ShownVerifyCode());
}
