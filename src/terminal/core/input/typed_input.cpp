#include "terminal/core/input/typed_input.h"

#include "terminal/core/capital/stock_info.h"
#include "terminal/core/formula/indicator_titles.h"
#include "terminal/core/input/function_shortcuts.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/base_info.h"
#include "terminal/core/securities/pinyin.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/core/settings/user_settings.h"

#include <QHash>

#include <ranges>

namespace {

using Kind = TypedMatch::Kind;

constexpr const char* kCommandWords[] = {"K", "KR", "BAR", "CLOSE", "SCLOSE", "MTOW"};

constexpr SpecialChart kSpecialCharts[] = {
    {"EQUVOL", "等量图"},   {"EQUK", "等量Ｋ线"}, {"CAN", "压缩图"},   {"OX", "圈叉图"},
    {"OXHL", "高低圈叉图"}, {"TPO", "四度空间"},  {"TBL", "新三价线"}, {"TOW", "宝塔线"},
};

constexpr const char* kRegionKeys[] = {
    "HLJ",  "XJBK", "JLBK", "GSBK", "LLBK", "QHBK", "BJBK", "SXBK", "TJBK", "GXBK", "HBBK",
    "GDBK", "HNBK", "LXBK", "SDBK", "SHBK", "SXBK", "SZBK", "HBBK", "FJBK", "HNBK", "JXBK",
    "SCBK", "AHBK", "CQBK", "JSBK", "YNBK", "ZJBK", "GZBK", "HNBK", "XZBK", "NMBK",
};

constexpr const char* kIndustryKeys[] = {
    "JRHY", "SSJG", "GTHY", "JJHY", "SYHY", "GLQL", "QCZZ", "JTYS", "YLQX", "JDLY", "FDC",  "SYBH", "WZWM",
    "SPGY", "FZHY", "DLHY", "NLMY", "CMYL", "HGHY", "MTHY", "JZJC", "SNHY", "JDHY", "DZXX", "ZHHY", "JXHY",
    "HXHY", "NYHF", "DQHY", "MTC",  "KFQ",  "ZXC",  "CBZZ", "SWZY", "DZQJ", "YSJS", "NJHY", "ZZHY", "HBHY",
    "TCHY", "FZXL", "GSGQ", "FDSB", "ZBHY", "FZJX", "YSBZ", "SLZP", "BLHY", "FJZZ", "GGCL", "YQYB", "QTHY",
};

// "51" to "59" open the first user sectors.
constexpr int kFirstBlockKey = 51;
constexpr int kNumberedBlocks = 9;
constexpr int kMaxCodeLength = 8;

// The other initial that a typed one may be meant for.
constexpr char ConfusedWith(char typed)
{
    switch (typed) {
    case 'Z': return 'C';
    case 'C': return 'Z';
    case 'N': return 'L';
    case 'L': return 'N';
    case 'H': return 'X';
    case 'E': return 'A';
    case 'T': return 'D';
    default: return typed;
    }
}

// A typed text, prepared for the thousands of comparisons of one keystroke. An empty one matches nothing.
class FuzzyPrefix {
public:
    explicit FuzzyPrefix(QByteArray typed) : m_typed(std::move(typed))
    {
        for (size_t first = 0; first < m_mayStartWith.size() && !m_typed.isEmpty(); ++first)
            m_mayStartWith[first] = Accepts(m_typed.front(), char(first));
    }

    template <size_t N>
    bool Matches(const GbkText<N>& candidate) const
    {
        return m_mayStartWith[uint8_t(candidate.bytes[0])] && Matches(QByteArrayView(candidate.bytes, N));
    }
    // The candidate ends at its first NUL or with the view.
    bool Matches(QByteArrayView candidate) const
    {
        qsizetype position = 0;
        for (const char typed : m_typed) {
            const char character = position < candidate.size() ? candidate[position] : '\0';
            if (!Accepts(typed, character))
                return false;
            position += character != '\0';
        }
        return !m_typed.isEmpty();
    }
    bool MatchesText(const QString& candidate) const { return Matches(ToGbk(candidate.toUpper())); }

private:
    static bool Accepts(char typed, char character)
    {
        return character == typed || character == '?' || typed == '?' || character == ConfusedWith(typed);
    }

    const QByteArray m_typed;
    std::array<bool, 256> m_mayStartWith{};
};

// Finds a text anywhere in a code, comparing all eight places of the code at once.
class CodeFragment {
public:
    explicit CodeFragment(QByteArray typed) : m_typed(std::move(typed)) {}

    bool IsIn(const GbkText<kMaxCodeLength + 1>& code) const
    {
        constexpr uint64_t kEachByte = 0x0101010101010101;
        constexpr uint64_t kLowBits = 0x7F * kEachByte;
        uint64_t rest;
        std::memcpy(&rest, code.bytes, sizeof rest);
        uint64_t starts = ~kLowBits; // the high bit of each place at which the text may still start
        for (const char character : m_typed) {
            const uint64_t difference = rest ^ uint8_t(character) * kEachByte;
            starts &= ~(((difference & kLowBits) + kLowBits) | difference);
            if (starts == 0)
                return false;
            rest >>= 8;
        }
        return true;
    }

private:
    const QByteArray m_typed;
};

// The initials of an indicator's or a concept sector's name, as a typed text is compared with them. Each name's are
// worked out once: every keystroke compares the same names, while the lists may change between two keystrokes.
const QByteArray& InitialsOf(const QString& name)
{
    static QHash<QString, QByteArray> known;
    auto initials = known.constFind(name);
    if (initials == known.cend())
        initials = known.insert(name, ToGbk(GetNameInitials(name)));
    return *initials;
}

class Matcher {
public:
    Matcher(const QString& text, int maxSecurities)
        : m_text(text), m_typed(ToGbk(text)), m_prefix(m_typed), m_room(maxSecurities)
    {}

    void MatchFunctions();
    void MatchSectors();
    void MatchSecurities();
    std::vector<TypedMatch> Take() { return std::move(m_matches); }

private:
    void MatchNames();
    void MatchFormerNames(const FuzzyPrefix& starred);
    void MatchCodes();

    bool Begins(const QString& key) const { return key.startsWith(m_text, Qt::CaseInsensitive); }

    void AddWhere(Kind kind, const auto& entries, auto matches, int firstIndex = 0)
    {
        for (int index = firstIndex; const auto& entry : entries) {
            if (matches(entry))
                m_matches.push_back({kind, index});
            ++index;
        }
    }

    void AddSecurity(Kind kind, int index)
    {
        m_matches.push_back({kind, index});
        --m_room;
    }

    void AddRecordsWhere(Kind kind, std::span<const stock_code_record> records, int firstIndex, auto matches)
    {
        for (auto at = records.begin(); m_room > 0 && (at = std::find_if(at, records.end(), matches)) != records.end();
             ++at)
            AddSecurity(kind, firstIndex + int(at - records.begin()));
    }

    void AddSecuritiesWhere(auto matches)
    {
        const auto shenzhen = g_stockTable->Records(MARKET_SZ);
        AddRecordsWhere(Kind::Security, shenzhen, 0, matches);
        AddRecordsWhere(Kind::Security, g_stockTable->Records(MARKET_SH), int(shenzhen.size()), matches);
    }

    void AddDsSecuritiesWhere(auto matches)
    {
        AddRecordsWhere(Kind::DsSecurity, g_stockTable->DsRecords(), 0, matches);
    }

    const QString m_text;
    const QByteArray m_typed;
    const FuzzyPrefix m_prefix;
    int m_room;
    std::vector<TypedMatch> m_matches;
};

void Matcher::MatchFunctions()
{
    AddWhere(Kind::CommandWord, kCommandWords, [&](const char* word) { return Begins(word); });
    AddWhere(Kind::Function, FunctionShortcuts(), [&](const function_shortcut& shortcut) {
        return shortcut.key.startsWith(m_text) && shortcut.OftenUsedSlot() < g_settings.oftenUseZbCount;
    });
    AddWhere(Kind::Layout, g_customLayouts, [&](const auto& layout) { return Begins(layout.shortName); });
    AddWhere(Kind::Indicator, g_listIndicators(), [&](const IndicatorTitle& indicator) {
        return Begins(indicator.name) || m_prefix.Matches(InitialsOf(indicator.name));
    });
    AddWhere(Kind::SpecialChart, kSpecialCharts, [&](const SpecialChart& chart) { return Begins(chart.key); });
}

void Matcher::MatchSectors()
{
    const auto numberBegins = [&](int key) { return Begins(QString::number(key)); };
    const auto keyMatches = [&](const char* key) { return m_prefix.Matches(key); };
    const int firstUserBlock = BlockId::User(0).Number();
    const int numberedBlocks = std::min(int(g_userBlocks.size()), kNumberedBlocks);

    AddWhere(Kind::Block, std::array{BlockId::Own(), BlockId::Condition()},
             [&](BlockId block) { return Begins(GetBlockFileName(block)); });
    AddWhere(Kind::DsMarket, std::views::iota(kFirstDsMarketKey, kFirstDsMarketKey + int(g_dsMarkets.size())),
             numberBegins);
    AddWhere(Kind::Block, std::views::iota(kFirstBlockKey, kFirstBlockKey + numberedBlocks), numberBegins,
             firstUserBlock);
    AddWhere(
        Kind::Block, g_userBlocks, [&](const auto& block) { return m_prefix.MatchesText(block.shortName.Text()); },
        firstUserBlock);
    AddWhere(Kind::Concept, g_conceptSectors,
             [&](const ConceptSector& sector) { return m_prefix.Matches(InitialsOf(sector.name)); });
    AddWhere(Kind::Region, kRegionKeys, keyMatches);
    AddWhere(Kind::Industry, kIndustryKeys, keyMatches);
}

void Matcher::MatchSecurities()
{
    constexpr int kShortestDsFragment = 4;
    const FuzzyPrefix dsPrefix(m_typed.left(kMaxCodeLength));
    const CodeFragment fragment(m_typed);
    AddDsSecuritiesWhere([&](const stock_code_record& record) {
        return dsPrefix.Matches(record.code) || (m_typed.size() >= kShortestDsFragment && fragment.IsIn(record.code));
    });
    if (m_text.front().isDigit())
        MatchCodes();
    else
        MatchNames();
    AddDsSecuritiesWhere([&](const stock_code_record& record) { return dsPrefix.Matches(record.initials); });
}

void Matcher::MatchNames()
{
    // Nobody types the star of "*ST", nor the N that marks a first trading day.
    const FuzzyPrefix starred(m_typed.startsWith("ST") ? '*' + m_typed : QByteArray());
    const bool maySkipN = m_typed.size() > 2;
    AddSecuritiesWhere([&](const stock_code_record& record) {
        const auto& initials = record.initials;
        return m_prefix.Matches(initials) || starred.Matches(initials) ||
               (maySkipN && initials.bytes[0] == 'N' && m_prefix.Matches(initials.View().sliced(1)));
    });
    MatchFormerNames(starred);
}

void Matcher::MatchFormerNames(const FuzzyPrefix& starred)
{
    const std::vector<QByteArray>& initials = g_stockInfo.GetFormerNameInitials();
    for (size_t i = 0; i < initials.size() && m_room > 0; ++i) {
        if (!m_prefix.Matches(initials[i]) && !starred.Matches(initials[i]))
            continue;
        const former_name_record& former = g_stockInfo.GetAllFormerNames()[i];
        const stock_code_record* record = g_stockTable->FindRecord(former.code.Text(), former.market);
        if (record && record->name.View() != former.name.View())
            AddSecurity(Kind::FormerName, int(i));
    }
}

void Matcher::MatchCodes()
{
    // Three digits are short for a Shanghai share, four for a Shenzhen one; that one comes first.
    const QByteArray completed = m_typed.size() == 3   ? "600" + m_typed
                                 : m_typed.size() == 4 ? "00" + m_typed
                                                       : QByteArray();
    const FuzzyPrefix completion(completed);
    if (!completed.isEmpty())
        AddSecuritiesWhere([&](const stock_code_record& record) { return completion.Matches(record.code); });
    const CodeFragment fragment(m_typed);
    AddSecuritiesWhere(
        [&](const stock_code_record& record) { return fragment.IsIn(record.code) && record.code.View() != completed; });
}

} // namespace

std::vector<TypedMatch> MatchTypedInput(const QString& text, MatchScope scope, int maxSecurities)
{
    if (text.isEmpty())
        return {};
    Matcher matcher(text.toUpper(), maxSecurities);
    if (scope == MatchScope::Everything) {
        matcher.MatchFunctions();
        matcher.MatchSectors();
    }
    matcher.MatchSecurities();
    return matcher.Take();
}

bool MatchInitials(const QString& candidate, const QString& typed)
{
    return FuzzyPrefix(ToGbk(typed.toUpper())).MatchesText(candidate);
}

std::span<const SpecialChart> SpecialCharts()
{
    return kSpecialCharts;
}

std::span<const char* const> CommandWords()
{
    return kCommandWords;
}

std::span<const char* const> RegionKeys()
{
    return kRegionKeys;
}

std::span<const char* const> IndustryKeys()
{
    return kIndustryKeys;
}
