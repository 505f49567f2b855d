#include "practice/information.h"

#include "libs/info_client/info_client.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "practice/market/dice.h"

namespace practice {
namespace {

struct Story {
    const char* title;
    const char* text;
};

constexpr Story kNews[] = {
    {"董事会决议公告", "会议审议通过了经营计划。"}, {"关于召开股东大会的通知", "会议将审议利润分配方案。"},
    {"签订重要合同", "合同将在今后两年内履行。"},   {"股票交易异常波动公告", "公司没有应披露而未披露的事项。"},
    {"业绩预告", "预计本期业绩与上年同期相当。"},   {"新项目投产", "项目已通过验收。"},
};
constexpr Story kDiary[] = {
    {"列入观察", "留意成交量能否持续放大。"},
    {"复盘记录", "股价在前期平台附近反复。"},
};

// One story in each span of days, so that an old one keeps its date from one run to the next.
constexpr int kDaysPerStory = 40;
constexpr int kStoriesKept = 4;

class Writer {
public:
    explicit Writer(const Moment& now) : m_now(now) {}

    void Add(const Security& security, int day, int minute, const Story& story)
    {
        if (day > m_now.day || (day == m_now.day && minute * 60 > m_now.second) ||
            m_now.DateOf(day) < security.listingDate)
            return;
        m_lines << Format("%d|%s|%d|%02d%02d00|%s：%s|%s(模拟)", security.market, security.code, m_now.DateOf(day),
                          minute / 60, minute % 60, security.name, story.title, story.text);
    }

    void AddStories(const Security& security, const auto& stories, int spans)
    {
        for (int span = m_now.day / kDaysPerStory; spans-- > 0; --span) {
            Dice dice(security.seed + std::size(stories), Dice::Story, span);
            const int day = span * kDaysPerStory + dice.Below(kDaysPerStory);
            const int minute = security.hours.MinuteOf(dice.Below(security.hours.Steps()));
            Add(security, day, minute, dice.OneOf(stories));
        }
    }

    bool Save(const QString& path) const { return SaveLines(path, m_lines); }

private:
    Moment m_now;
    QStringList m_lines;
};

} // namespace

bool WriteInformation(const Market& market, const QString& homeDirectory)
{
    constexpr int kDiarySpans = 2;
    constexpr int kMorningNewsDelay = 35; // minutes after the opening
    const Moment now = market.Now();
    Writer mines(now), diary(now);
    for (const Security& security : market.Securities()) {
        if (security.kind != Kind::AShare)
            continue;
        mines.AddStories(security, kNews, kStoriesKept);
        mines.Add(security, now.day, security.hours.open + kMorningNewsDelay, {"盘中快讯", "早盘成交较为活跃。"});
        diary.AddStories(security, kDiary, kDiarySpans);
    }
    const QString folder = JoinPath(homeDirectory, kInfoFolder);
    return mines.Save(JoinPath(folder, kInfoMineFile)) && diary.Save(JoinPath(folder, kInfoDiaryFile));
}

} // namespace practice
