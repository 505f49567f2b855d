// The lists that the server delivers into hq_cache: capital changes, related securities, former names and ratings.
#pragma once

#include "terminal/core/securities/records.h"
#include "terminal/core/settings/user_settings.h"

#include <QHash>

#include <span>
#include <vector>

struct [[gnu::packed]] stock_relation_record {
    int16_t market;
    GbkText<9> code;
    GbkText<36> role; // within its group
};
static_assert(sizeof(stock_relation_record) == 47);

struct [[gnu::packed]] former_name_record {
    uint8_t market;
    GbkText<7> code;
    GbkText<9> name;
    int32_t date; // of the change
    GbkText<43> reason;
};
static_assert(sizeof(former_name_record) == 64);

struct [[gnu::packed]] rating_record {
    GbkText<7> code;
    GbkText<8> grade;
    int32_t date;
    GbkText<21> text; // who gave it
    GbkText<12> analyst;
};
static_assert(sizeof(rating_record) == 52);

// In units of 10,000 shares.
struct ShareCapital {
    float tradable = 0;
    float total = 0;

    bool operator==(const ShareCapital&) const = default;
};

// hq_cache/gbbq as it is stored, but deciphered. Empty when it is missing or damaged.
std::vector<capital_change_record> ReadCapitalChangeFile();
bool SaveCapitalChangeFile(std::span<const capital_change_record> records);

// connect.cfg [Other] GPGrade.
inline bool g_showRatings = false;

bool IsValidRatingDate(int date);

// Each list is read at its first use; one that is missing or damaged is empty, and is tried again at the next.
// All results are in file order, and empty for a null record.
class CStockInfoTable {
public:
    enum class Changes { All, ExRightsOnly };
    static constexpr int kMaxRelations = 100;
    // Of the B shares' currencies, in yuan.
    struct ExchangeRates {
        float dollar = g_settings.dollarRate;
        float hongKong = g_settings.honkongRate;
    };

    // The dividends of B shares are converted into their own currency, at the rates of the settings when the table
    // was made, however much later the changes are read.
    bool LoadCapitalChanges();
    std::vector<capital_change_record> GetCapitalChanges(const stock_code_record* record, Changes which = Changes::All);
    // Of all securities, from the date of the code tables on.
    std::vector<capital_change_record> GetRecentCapitalChanges();

    // Where no change tells otherwise, these give the record's present capital.
    ShareCapital GetCapitalAtDate(const stock_code_record* record, int date);
    // One for each of the dates, which ascend.
    std::vector<ShareCapital> GetCapitalSeries(const stock_code_record* record, std::span<const int> dates);

    // All members of every group that holds the security. Only whole groups, and fewer entries than `capacity`.
    std::vector<stock_relation_record> GetRelations(const stock_code_record* record, int capacity = kMaxRelations);

    const std::vector<former_name_record>& GetAllFormerNames();
    // The pinyin initials of each of those.
    const std::vector<QByteArray>& GetFormerNameInitials();
    std::vector<former_name_record> GetFormerNames(const stock_code_record* record);

    // Empty without g_showRatings.
    const std::vector<rating_record>& GetAllRatings();
    std::vector<rating_record> GetRatings(const stock_code_record* record);

private:
    ExchangeRates m_rates;
    std::vector<capital_change_record> m_changes;
    QHash<QByteArray, std::vector<int>> m_changesOfCode; // positions in m_changes
    std::vector<std::vector<stock_relation_record>> m_relationGroups;
    std::vector<former_name_record> m_formerNames;
    std::vector<QByteArray> m_formerInitials;
    std::vector<rating_record> m_ratings;
};

// Loading the security table starts it anew.
inline CStockInfoTable g_stockInfo;
