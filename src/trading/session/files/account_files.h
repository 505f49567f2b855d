// The files that the library keeps for each account between logins.
#pragma once

#include "libs/trade_records/polymer.h"
#include "trading/session/files/notice_store.h"

#include <QString>

// The items of the local data. The login tells the centre their digests, and is sent only those that changed.
enum class CacheItem {
    ServerData = 1,
    BranchNames = 2,
    ServerKey = 3,
    CodeRules = 4,
    ServerExtra = 7,
    SessionExtra = 8,
    LoginDictionary = 9,
    SecurityDictionary = 11,
    RemoteSettings = 111,
    TradeDictionary = 112,
    LoginExtra1 = 113,
    LoginExtra2 = 114,
    LoginExtra3 = 115,
};

struct account_caches {
    CPolymer localData;
    NoticeStore urgentNotices{NoticeStore::kUrgent};
    NoticeStore callboard{NoticeStore::kCallboard};

    QByteArray Item(CacheItem item) const { return localData.GetData(int(item)); }
};

// A missing or damaged file is an empty cache.
account_caches LoadAccountLocalData(const QString& account);
// False when a notice could not be written.
bool SaveAccountCaches(const QString& account, const account_caches& caches);

// The account's column layouts.
QString ListLayoutPath(const QString& account);

// hvcookie.dat tells other programs of the installation who logged in last.
void SaveLoginCookie(const QString& brokerId, uint16_t branchNo, const QString& account);

// Stands for the account in the names and keys of its parked-order files. No two accounts have the same.
QString DeriveAccountFileToken(const QString& account);
