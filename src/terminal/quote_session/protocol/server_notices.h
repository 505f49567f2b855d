// What the servers have told us for the user's eyes, and what they said they can do. The protocol's readers set it.
#pragma once

#include "platform/gbk.h"

#include <QString>

#include <optional>

struct status_notice {
    int validUntil = 0; // 0: the status bar shows none
    QString text;
    QString link; // a web address, or empty
};

// The whole of tmp/urgent.dat.
struct [[gnu::packed]] urgent_notice_record {
    GbkText<91> title;
    GbkText<31> source;
    int32_t date;
    GbkText<2049> text;
};
static_assert(sizeof(urgent_notice_record) == 2175);

// Levels above Required mean the same.
enum class UpgradeLevel : uint8_t { None, Offered, Required };

// The whole of tmp/needautoup.dat.
struct [[gnu::packed]] upgrade_notice {
    UpgradeLevel level;
    float version;
    GbkText<120> title;
    GbkText<2047> text;
    uint8_t information;
};
static_assert(sizeof(upgrade_notice) == 2173);

inline status_notice g_statusNotice;
inline QString g_urgentNoticeTitle;
// For the status bar.
inline QString g_quoteServerText;
// The additional-market server's edition, which the quote panels and text-line units look at.
inline QString g_dsServerText;

// The server has company information by category, and sends whole texts in blocks of 10,240 bytes, not 2,048.
inline bool g_f10SectionsSupported = false;
inline bool g_f10LargeBlocks = false;

std::optional<upgrade_notice> ReadUpgradeFlag();
void SaveUpgradeFlag(const upgrade_notice& notice);

// Nothing empties the file.
void SaveUrgentNotice(const std::optional<urgent_notice_record>& notice);
