#include "trading/session/files/account_files.h"

#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

namespace {

#pragma pack(push, 1)
struct login_cookie {
    GbkText<11> brokerId;
    GbkText<21> branchNo;
    GbkText<41> account;
    int32_t systemDate = 0; // of the desktop's shell program, where it can be told
    GbkText<101> homeDir;
    char padding[6] = {};
};
#pragma pack(pop)
static_assert(sizeof(login_cookie) == 184);

QString AccountPath(const QString& folder, const char* nameFormat, const QString& account)
{
    return folder + Format(nameFormat, MakeSafeFileName(account));
}

QString LocalDataPath(const QString& account)
{
    return AccountPath(TradeCacheDir(), "localdata%s.ccf", account);
}

QString UrgentPath(const QString& account)
{
    return AccountPath(NoticeDir(), "%s.urg", account);
}

QString CallboardPath(const QString& account)
{
    return AccountPath(NoticeDir(), "%s.cbd", account);
}

CPolymer ReadContainer(const QString& path)
{
    return CPolymer::Create(ReadFile(path).value_or(QByteArray())).value_or(CPolymer());
}

bool SaveNotices(const QString& path, const NoticeStore& notices)
{
    return SaveFile(path, notices.Stored().Encode()) || notices.Stored().IsEmpty();
}

} // namespace

account_caches LoadAccountLocalData(const QString& account)
{
    return {ReadContainer(LocalDataPath(account)),
            NoticeStore(NoticeStore::kUrgent, ReadContainer(UrgentPath(account))),
            NoticeStore(NoticeStore::kCallboard, ReadContainer(CallboardPath(account)))};
}

bool SaveAccountCaches(const QString& account, const account_caches& caches)
{
    if (account.isEmpty())
        return true;
    if (!caches.localData.IsEmpty())
        SaveFile(LocalDataPath(account), caches.localData.Encode());
    const bool urgentSaved = SaveNotices(UrgentPath(account), caches.urgentNotices);
    return SaveNotices(CallboardPath(account), caches.callboard) && urgentSaved;
}

QString ListLayoutPath(const QString& account)
{
    return AccountPath(TradeCacheDir(), "list%s.cfg", account);
}

void SaveLoginCookie(const QString& brokerId, uint16_t branchNo, const QString& account)
{
    login_cookie cookie;
    cookie.brokerId.SetUnterminated(brokerId);
    cookie.branchNo.SetUnterminated(QString::number(branchNo));
    cookie.account.SetUnterminated(account);
    cookie.homeDir.SetUnterminated(g_tradeHomeDir);

    QByteArray bytes = BytesOf(cookie).toByteArray();
    CBlowfish(g_connectOptions.cookieKey).EncryptBuffer(bytes);
    SaveFile(g_tradeUserDir + "hvcookie.dat", bytes);
}

QString DeriveAccountFileToken(const QString& account)
{
    // Changing these loses every parked order. Without 'q', no token starts like the name of a futures file.
    constexpr char kDigitLetters[] = "kmwxbtzdnf";
    QString token;
    for (const char c : ToGbk(account))
        token += c >= '0' && c <= '9' ? QString(kDigitLetters[c - '0']) : Format("_%02x", uint8_t(c));
    return token;
}
