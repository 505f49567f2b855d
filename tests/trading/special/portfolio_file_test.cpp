#include "trading/special/portfolio_file.h"

#include "platform/files.h"
#include "platform/profile.h"
#include "support/environment.h"
#include "support/trading/trading_fixture.h"

#include <QFileInfo>

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

using testing::ElementsAre;

namespace {

class PortfolioFile : public TradingFixture {
protected:
    const QString path = PortfolioFilePath(kFirstAccount);
    CPortfolioFile file{path};

    void Add(const QString& code, const QString& member = "600000")
    {
        ASSERT_TRUE(file.AddPortfolio(
            {.code = code, .name = "银行组合", .shortName = "银行", .date = "20240611"},
            {.code = member, .name = "浦发银行", .holderCode = "A100000001", .holderType = AccountType::ShanghaiA}));
    }

    std::vector<int> Sections() const
    {
        std::vector<int> sections;
        for (const portfolio_record& portfolio : file.Portfolios())
            sections.push_back(portfolio.section);
        return sections;
    }
};

TEST_F(PortfolioFile, SectionsAndSlotsKeepTheirNumbersForGood)
{
    Add("P1");
    Add("P2");
    Add("P3");
    ASSERT_TRUE(file.DeletePortfolio(2));
    Add("P4");
    EXPECT_THAT(Sections(), ElementsAre(1, 3, 4));
    EXPECT_EQ(file.Find("P4")->section, 4);
    EXPECT_FALSE(file.Find("P2"));

    ASSERT_TRUE(
        file.AddMember(1, {.code = "000001", .holderCode = "0100000001", .holderType = AccountType::ShenzhenA}));
    ASSERT_TRUE(file.DeleteMember(1, 1));
    ASSERT_TRUE(
        file.AddMember(1, {.code = "600036", .holderCode = "A100000002", .holderType = AccountType::ShanghaiA}));
    std::vector<int> numbers;
    QStringList codes;
    for (const portfolio_member& member : file.Members(1)) {
        numbers.push_back(member.slot);
        codes << member.code;
    }
    EXPECT_THAT(numbers, ElementsAre(2, 3));
    EXPECT_EQ(codes, QStringList({"000001", "600036"}));
    EXPECT_EQ(file.Members(1).front().holderType, AccountType::ShenzhenA);

    ASSERT_TRUE(file.DeleteAll());
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(file.Portfolios().empty());
}

// Deleting them all is a change like the others: while another program holds the folder, between its read and its
// write, it waits, and then refuses with the reason and leaves the file.
TEST_F(PortfolioFile, AllAreDeletedOnlyUnderTheFoldersLock)
{
    Add("P1");
    {
        const HeldFolder held(QFileInfo(path).absolutePath());
        EXPECT_FALSE(file.DeleteAll());
        EXPECT_EQ(held.Waits(), 1);
        EXPECT_EQ(FileErrorText(), "另一个程序正在写入这个文件夹");
    }
    EXPECT_EQ(file.Portfolios().size(), 1U);
    ASSERT_TRUE(file.DeleteAll());
    EXPECT_FALSE(FileExists(path));
}

// Two programs of one installation add portfolios to the account's file at the same moments: each takes a number of
// its own, and none is written over another's.
TEST_F(PortfolioFile, PortfoliosThatSeveralProgramsAddAtOnceAreAllKept)
{
    constexpr int kPrograms = 4;
    constexpr int kAdditions = 15;
    std::vector<pid_t> programs;
    for (int program = 0; program < kPrograms; ++program) {
        if (const pid_t child = fork(); child == 0) {
            for (int addition = 0; addition < kAdditions; ++addition) {
                if (!file.AddPortfolio({.code = QString("P%1_%2").arg(program).arg(addition), .name = "组合"},
                                       {.code = "600000", .holderType = AccountType::ShanghaiA}))
                    _exit(EXIT_FAILURE);
            }
            _exit(EXIT_SUCCESS);
        } else {
            programs.push_back(child);
        }
    }
    for (const pid_t program : programs) {
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
    }
    std::vector<int> sections = Sections();
    EXPECT_EQ(sections.size(), size_t(kPrograms * kAdditions));
    std::ranges::sort(sections);
    EXPECT_EQ(std::ranges::adjacent_find(sections), sections.end());
    for (int program = 0; program < kPrograms; ++program)
        EXPECT_TRUE(file.Find(QString("P%1_%2").arg(program).arg(kAdditions - 1))) << program;
}

TEST_F(PortfolioFile, LongNamesAreStoredWholeAndReadAsEightBytes)
{
    ASSERT_TRUE(file.AddPortfolio({.code = "P1", .name = "一二三四五六", .shortName = "简称", .date = "20240611"},
                                  {.code = "600000", .name = "浦发银行股份"}));
    EXPECT_EQ(Profile(path).Text("ZSDM_1", "ZSMC"), "一二三四五六");
    EXPECT_EQ(file.Portfolios().front().name, "一二三四");
    EXPECT_EQ(file.Members(1).front().name, "浦发银行");
    EXPECT_EQ(Profile(path).Int("ZDYZH", "NUM"), 1);
}

TEST_F(PortfolioFile, ADamagedCountCostsOnlyWhatTheFileHolds)
{
    Add("P1");
    Add("P2");
    ASSERT_TRUE(file.AddMember(1, {.code = "000001", .holderCode = "0100000001"}));
    const struct {
        const char* portfolios;
        const char* memberSlots;
        std::vector<int> sections, afterAdding;
        size_t members, membersAfterAdding;
    } cases[] = {
        {"2000000000", "1000000", {1, 2}, {1, 2, 2000000001}, 2, 3},
        // A count behind the numbers in use: what is added overwrites nothing.
        {"1", "1", {1}, {1, 2, 3}, 1, 3},
        {"-5", "-5", {}, {1, 2, 3}, 0, 3},
        // No number is left for another.
        {"2147483647", "2147483647", {1, 2}, {1, 2}, 2, 2},
    };
    const QByteArray intact = ReadFile(path).value();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.portfolios);
        ASSERT_TRUE(SaveFile(path, intact));
        Profile damaged(path);
        damaged.SetText("ZDYZH", "NUM", each.portfolios);
        damaged.SetText("ZSDM_1", "CFNUM", each.memberSlots);
        ASSERT_TRUE(damaged.Save());
        EXPECT_EQ(Sections(), each.sections);
        EXPECT_EQ(file.Members(1).size(), each.members);
        const bool room = each.afterAdding.size() > each.sections.size();
        EXPECT_EQ(file.AddPortfolio({.code = "P9", .name = "新", .shortName = "新", .date = "20240611"},
                                    {.code = "600036", .holderCode = "A100000001"}),
                  room);
        EXPECT_EQ(file.AddMember(1, {.code = "600019", .holderCode = "A100000001"}), room);
        EXPECT_EQ(Sections(), each.afterAdding);
        EXPECT_EQ(file.Members(1).size(), each.membersAfterAdding);
    }
}

} // namespace
