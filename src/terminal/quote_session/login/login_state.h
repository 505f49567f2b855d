// Who is logged in.
#pragma once

#include <QString>

// The numbers are those of LastLoginType in user.ini.
enum class LoginType { Browse, Registered, Trading, HeadOffice };

constexpr char kGuestName[] = "GUEST";

inline LoginType g_loginType = LoginType::Browse;
inline QString g_sessionUser = kGuestName;
inline QString g_sessionPassword;
inline bool g_isGuest = true;
// A trading verification has passed in this run.
inline bool g_tradeVerified = false;

// The user server has accepted the session's user, so the quote server is sent no password.
inline bool g_userHostLoggedIn = false;
// As the user server reports them: 1 to 9, a smaller level granting more; and 0 to 2.
inline int g_userLevel = 1;
inline int g_userKind = 0;

inline bool IsGuestName(const QString& name)
{
    return name.compare(kGuestName, Qt::CaseInsensitive) == 0;
}
