// The answers of the quote login, its notices and its lists. Each decoder gives nothing for a body that is too short.
#pragma once

#include "terminal/core/securities/records.h"
#include "terminal/core/time/sessions.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/quote_session/protocol/wire.h"

#include <QDateTime>
#include <QStringList>

struct user_login_answer {
    bool accepted = false;
    QString message;
    bool needsTradeVerification = false;
    QStringList branchIds; // then, unless empty, the branch offices that the server serves
};

// To compare with the header of the local code table.
struct code_list_version {
    int32_t date = 0;
    int32_t stamp = 0;
};

struct login_answer {
    bool accepted = false; // nothing else is set otherwise
    QDateTime serverTime;
    std::array<SessionTable, 2> sessions{}; // these two by market
    std::array<code_list_version, 2> codeLists;
    bool dataStale = false; // the server has not yet started its trading day
    uint8_t features = 0;
    bool deepQuoteGranted = false;
    bool f10Sections = false;
    bool f10LargeBlocks = false;
    uint16_t urgentNoticeNumber = 0;
    bool urgentNoticeByUser = false;
    bool hasBackupHosts = false; // fetch hostbak.ini
    QString serverText;
    QString webPage; // to open at once
    // One to three; a source without a value keeps its name.
    std::vector<std::optional<QString>> infoSourceNames;
};

struct version_answer {
    bool accepted = false;
    QString refusal;
    upgrade_notice notice{};
};

struct keep_alive_answer {
    bool hasNewUrgentNotice = false;
    int32_t newestWarning = 0; // the signal number of the server's newest remote_warn_record
    int32_t advertisingVersion = 0;
};

struct [[gnu::packed]] security_list_entry {
    GbkText<kCodeWidth> code;
    int16_t volumeUnit;
    GbkText<8> name;
    uint32_t averageMinuteVolume;
    uint8_t priceDigits;
    float prevClose;
    int16_t baseInfoChanges;
    int16_t capitalChanges;
};
static_assert(sizeof(security_list_entry) == 29);

struct [[gnu::packed]] base_info_entry {
    uint8_t market;
    GbkText<kCodeWidth> code;
    float tradableShares;
    base_information base;
};
static_assert(sizeof(base_info_entry) == 143);

// All the capital changes of one security.
struct capital_change_entry {
    SecurityId security;
    std::vector<capital_change_record> records;
};

std::optional<user_login_answer> DecodeUserLoginAnswer(ByteReader body);
// Also nothing when the server's time is no time.
std::optional<login_answer> DecodeLoginAnswer(ByteReader body);
std::optional<version_answer> DecodeVersionAnswer(ByteReader body);
std::optional<status_notice> DecodeStatusNotice(ByteReader body);
// Of a body whose first byte says that there is a notice.
std::optional<urgent_notice_record> DecodeUrgentNotice(ByteReader body);
// The server's categories as tmp/rxxm.cfg keeps them: of two kinds only, and each with the day as its path.
std::optional<QByteArray> ConvertNewsCategories(ByteReader body, QDate today);

stock_code_record ConvertSecurityListEntry(const security_list_entry& entry, int market);
std::optional<std::vector<capital_change_entry>> DecodeCapitalChanges(ByteReader body);
// Puts the entry's records in the place of the security's old ones, or at the end.
void MergeCapitalChanges(std::vector<capital_change_record>& all, const capital_change_entry& entry);
