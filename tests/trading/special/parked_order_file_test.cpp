#include "trading/special/parked_order_file.h"

#include "libs/codecs/blowfish.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "support/environment.h"
#include "support/prompt_script.h"
#include "support/trading/trading_fixture.h"
#include "trading/session/settings/trade_settings.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>

#include <limits>

#include <sys/wait.h>
#include <unistd.h>

namespace {

parked_order Order(const QString& code, int quantity)
{
    parked_order order;
    order.code = code;
    order.holderCode = "A100000001";
    order.accountType = 1;
    order.quantity = quantity;
    order.price = 10.5F;
    order.date = 20240611;
    return order;
}

QStringList Codes(const std::vector<parked_order>& orders)
{
    QStringList codes;
    for (const parked_order& order : orders)
        codes << order.code.Text();
    return codes;
}

class ParkedOrderFile : public TradingFixture {};

TEST_F(ParkedOrderFile, KeepsEachAccountsOrdersEncipheredInAFileOfItsOwn)
{
    ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600000", 100)));
    ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600036", 200)));
    EXPECT_EQ(Codes(LoadParkedOrders(kFirstAccount)), QStringList({"600000", "600036"}));
    // The first listing of an account makes its files, empty.
    EXPECT_TRUE(LoadParkedOrders(kSecondAccount).empty());
    EXPECT_TRUE(LoadFuturesParkedOrders(kSecondAccount).empty());
    for (const ParkedKind kind : {ParkedKind::Stock, ParkedKind::Futures}) {
        EXPECT_TRUE(FileExists(ParkedOrderPath(kind, kSecondAccount)));
        EXPECT_EQ(ReadFile(ParkedOrderPath(kind, kSecondAccount)), QByteArray());
    }
    EXPECT_NE(ParkedOrderPath(ParkedKind::Stock, kFirstAccount), ParkedOrderPath(ParkedKind::Stock, kSecondAccount));

    const QByteArray bytes = ReadFile(ParkedOrderPath(ParkedKind::Stock, kFirstAccount)).value();
    EXPECT_EQ(bytes.size(), 80);
    EXPECT_FALSE(bytes.contains("600000"));
    // Under another account's key the records are noise.
    QByteArray deciphered = bytes;
    CBlowfish(ParkedOrderKey(kSecondAccount)).DecryptBuffer(deciphered);
    EXPECT_FALSE(deciphered.contains("600000"));
}

TEST_F(ParkedOrderFile, TheKeyFillsTheTemplateWithTheTokensParts)
{
    g_connectOptions.parkedOrderKey = "<%s|%s|%s>";
    EXPECT_EQ(ParkedOrderKey("10000001"), "<mk|k|kkkkm>");
    EXPECT_EQ(ParkedOrderKey("12"), "<mw||>"); // a short account leaves slots empty
    g_connectOptions.parkedOrderKey = kParkedOrderKey;
    EXPECT_EQ(ParkedOrderKey("12").size(), 24);
}

TEST_F(ParkedOrderFile, LeavesOutWhatCannotBeRead)
{
    const QString path = ParkedOrderPath(ParkedKind::Stock, kFirstAccount);
    ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600000", 100)));
    const QByteArray record = ReadFile(path).value();

    ASSERT_TRUE(SaveFile(path, record + QByteArray(8, 'x'))); // a partial record at the end
    EXPECT_EQ(Codes(LoadParkedOrders(kFirstAccount)), QStringList({"600000"}));
    ASSERT_TRUE(SaveFile(path, record + 'x')); // no whole number of blocks
    EXPECT_EQ(Codes(LoadParkedOrders(kFirstAccount)), QStringList({"600000"}));

    parked_order odd = Order("600000", 100);
    odd.unit = 7;
    EXPECT_EQ(odd.Unit(), ParkedUnit::Shares);
}

TEST_F(ParkedOrderFile, AFileWithStrayBytesKeepsItsRecordsAndIsWrittenAnewOnlyWithTheUsersWord)
{
    const QString path = ParkedOrderPath(ParkedKind::Stock, kFirstAccount);
    ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600000", 100)));
    ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600036", 200)));
    const QByteArray damaged = ReadFile(path).value() + QByteArray(3, 'x');
    const struct {
        const char* what;
        std::function<bool()> change;
        QStringList after;
    } cases[] = {
        {"append",
         [] { return AppendParkedOrder(kFirstAccount, Order("000001", 300)).has_value(); },
         {"600000", "600036", "000001"}},
        {"rewrite",
         [] {
             return RewriteParkedOrder(kFirstAccount, 1, Order("600036", 200), Order("000002", 300)) ==
                    ParkedWrite::Written;
         },
         {"600000", "000002"}},
        {"delete",
         [] { return DeleteParkedOrders(kFirstAccount, LoadParkedOrders(kFirstAccount), {0}) == ParkedWrite::Written; },
         {"600036"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        ASSERT_TRUE(SaveFile(path, damaged));
        EXPECT_EQ(Codes(LoadParkedOrders(kFirstAccount)), QStringList({"600000", "600036"}));
        Answer("3个字节", Button::Cancel);
        EXPECT_FALSE(each.change());
        EXPECT_EQ(ReadFile(path).value(), damaged);
        Answer("3个字节", Button::Ok);
        EXPECT_TRUE(each.change());
        EXPECT_EQ(Codes(LoadParkedOrders(kFirstAccount)), each.after);
        EXPECT_EQ(ReadFile(path)->size(), each.after.size() * qsizetype(sizeof(parked_order)));
    }
}

TEST_F(ParkedOrderFile, ChangesAndDeletionsTouchOnlyTheirOwnRecords)
{
    for (const char* code : {"600000", "600036", "000001", "000002"})
        ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order(code, 100)));
    ASSERT_EQ(RewriteParkedOrder(kFirstAccount, 2, Order("000001", 100), Order("000651", 300)), ParkedWrite::Written);
    ASSERT_EQ(DeleteParkedOrders(kFirstAccount, LoadParkedOrders(kFirstAccount), {0, 3}), ParkedWrite::Written);
    const std::vector<parked_order> left = LoadParkedOrders(kFirstAccount);
    EXPECT_EQ(Codes(left), QStringList({"600036", "000651"}));
    EXPECT_EQ(left[1].quantity, 300);

    AnswerAllOthers(Button::Ok);
    // There is no third any more: another window deleted it.
    EXPECT_EQ(RewriteParkedOrder(kFirstAccount, 2, Order("000651", 300), Order("600000", 100)), ParkedWrite::Changed);
    EXPECT_EQ(LoadParkedOrders(kFirstAccount).size(), 2u);
    {
        const FullDisk full; // a file that may not grow: the reason is told in the user's words
        EXPECT_FALSE(AppendParkedOrder(kFirstAccount, Order("600000", 100)));
        EXPECT_TRUE(PromptTexts().last().contains("写入文件失败!文件超出了允许的大小"));
        EXPECT_EQ(RewriteParkedOrder(kFirstAccount, 1, left[1], Order("600000", 100)), ParkedWrite::Failed);
        EXPECT_TRUE(PromptTexts().last().contains("写入文件失败!文件超出了允许的大小"));
    }
    EXPECT_EQ(LoadParkedOrders(kFirstAccount).size(), 2u);
    ASSERT_EQ(DeleteParkedOrders(kFirstAccount, left, {0, 1}), ParkedWrite::Written);
    EXPECT_TRUE(LoadParkedOrders(kFirstAccount).empty());
}

TEST_F(ParkedOrderFile, FuturesOrdersNeverShareASequenceNumber)
{
    for (const char* contract : {"IF2406", "IF2409", "IC2406"}) {
        futures_parked_order order;
        order.contract = contract;
        ASSERT_TRUE(AppendFuturesParkedOrder(kFirstAccount, order));
    }
    ASSERT_EQ(DeleteParkedOrders(kFirstAccount, LoadFuturesParkedOrders(kFirstAccount), {0}), ParkedWrite::Written);
    ASSERT_TRUE(AppendFuturesParkedOrder(kFirstAccount, futures_parked_order()));
    std::vector<int> numbers;
    for (const futures_parked_order& order : LoadFuturesParkedOrders(kFirstAccount))
        numbers.push_back(order.sequence);
    EXPECT_THAT(numbers, testing::ElementsAre(2, 3, 4));
    EXPECT_TRUE(LoadParkedOrders(kFirstAccount).empty()); // the stock file is another
}

TEST_F(ParkedOrderFile, AFuturesOrderAfterTheLargestNumberTakesTheLowestFreeOne)
{
    QByteArray file;
    for (const int sequence : {1, std::numeric_limits<int>::max(), 3}) {
        futures_parked_order order;
        order.sequence = sequence;
        file += BytesOf(order);
    }
    CBlowfish(ParkedOrderKey(kFirstAccount)).EncryptBuffer(file);
    ASSERT_TRUE(SaveFile(ParkedOrderPath(ParkedKind::Futures, kFirstAccount), file));
    ASSERT_TRUE(AppendFuturesParkedOrder(kFirstAccount, futures_parked_order()));
    ASSERT_TRUE(AppendFuturesParkedOrder(kFirstAccount, futures_parked_order()));
    std::vector<int> numbers;
    for (const futures_parked_order& order : LoadFuturesParkedOrders(kFirstAccount))
        numbers.push_back(order.sequence);
    EXPECT_THAT(numbers, testing::ElementsAre(1, std::numeric_limits<int>::max(), 3, 2, 4));
}

// The file of each kind with two orders and three bytes after them, as a crash or another program may leave it.
template <typename Record>
QByteArray DamagedFileOf(const QString& account)
{
    Record first;
    Record second;
    if constexpr (std::same_as<Record, parked_order>) {
        first = Order("600000", 100);
        second = Order("600036", 200);
    } else {
        first.contract = "cu2702";
        second.contract = "IF2701";
        first.lots = 1;
        second.lots = 2;
    }
    QByteArray bytes = BytesOf(first).toByteArray() + BytesOf(second).toByteArray();
    CBlowfish(ParkedOrderKey(account)).EncryptBuffer(bytes);
    return bytes + "xyz";
}

// The state byte as any reader of the format finds it: the sent byte of a futures record, the first zero byte after a
// stock record's unit.
template <typename Record>
int StoredStateByte(const QString& path, int index)
{
    QByteArray bytes = ReadFile(path).value();
    bytes.chop(bytes.size() % qsizetype(sizeof(Record)));
    CBlowfish(ParkedOrderKey(kFirstAccount)).DecryptBuffer(bytes);
    constexpr int offset = std::same_as<Record, parked_order> ? 38 : 63;
    return bytes[index * qsizetype(sizeof(Record)) + offset];
}

template <typename Record>
std::vector<Record> LoadOf(const QString& account)
{
    if constexpr (std::same_as<Record, parked_order>)
        return LoadParkedOrders(account);
    else
        return LoadFuturesParkedOrders(account);
}

template <typename Record>
void MarksTheOrderInPlaceWithoutAQuestion()
{
    constexpr ParkedKind kind = std::same_as<Record, parked_order> ? ParkedKind::Stock : ParkedKind::Futures;
    const QString path = ParkedOrderPath(kind, kFirstAccount);
    const QByteArray damaged = DamagedFileOf<Record>(kFirstAccount);
    ASSERT_TRUE(SaveFile(path, damaged));
    EXPECT_EQ(ParkedStrayBytes(kind, kFirstAccount), 3);
    const std::vector<Record> stored = LoadOf<Record>(kFirstAccount);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].State(), ParkedState::Unsent);

    // No question comes, and what follows the records stays as it was.
    const parked_claim<Record> claim = ClaimParkedOrder(kFirstAccount, stored, 1);
    ASSERT_EQ(claim.result, ParkedWrite::Written);
    EXPECT_EQ(StoredStateByte<Record>(path, 1), int(ParkedState::Unknown));
    Record marked = *claim.stored;
    for (const ParkedState state : {ParkedState::Sent, ParkedState::Unsent, ParkedState::Sent}) {
        ASSERT_TRUE(SetParkedOrderState(kFirstAccount, 1, marked, state));
        marked.sent = uint8_t(state);
        EXPECT_EQ(LoadOf<Record>(kFirstAccount)[1].State(), state);
        EXPECT_EQ(StoredStateByte<Record>(path, 1), int(state));
        EXPECT_EQ(StoredStateByte<Record>(path, 0), 0);
        EXPECT_EQ(ReadFile(path)->size(), damaged.size());
        EXPECT_TRUE(ReadFile(path)->endsWith("xyz"));
    }
    // An index that no longer holds that order marks nothing.
    EXPECT_FALSE(SetParkedOrderState(kFirstAccount, 0, marked, ParkedState::Unknown));
    EXPECT_FALSE(SetParkedOrderState(kFirstAccount, 2, marked, ParkedState::Unknown));
    EXPECT_EQ(LoadOf<Record>(kFirstAccount)[0].State(), ParkedState::Unsent);

    // The tidying after a batch keeps the stray bytes too; only the user's word drops them.
    std::vector<Record> claimed = stored;
    claimed[1] = marked;
    ASSERT_EQ(DeleteAcceptedParkedOrders(kFirstAccount, claimed, {1}), ParkedWrite::Written);
    EXPECT_EQ(LoadOf<Record>(kFirstAccount).size(), 1u);
    EXPECT_TRUE(ReadFile(path)->endsWith("xyz"));
    Answer("3个字节", Button::Cancel);
    EXPECT_FALSE(OfferToDropStrayBytes(kind, kFirstAccount));
    EXPECT_EQ(ParkedStrayBytes(kind, kFirstAccount), 3);
    Answer("3个字节", Button::Ok);
    EXPECT_TRUE(OfferToDropStrayBytes(kind, kFirstAccount));
    EXPECT_EQ(ParkedStrayBytes(kind, kFirstAccount), 0);
    EXPECT_EQ(LoadOf<Record>(kFirstAccount).size(), 1u);
}

TEST_F(ParkedOrderFile, AnOrdersFateIsMarkedInItsOwnRecordWhateverFollowsTheRecords)
{
    {
        SCOPED_TRACE("stock");
        MarksTheOrderInPlaceWithoutAQuestion<parked_order>();
    }
    {
        SCOPED_TRACE("futures");
        MarksTheOrderInPlaceWithoutAQuestion<futures_parked_order>();
    }
}

TEST_F(ParkedOrderFile, AChangedOrderKeepsItsState)
{
    ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600000", 100)));
    const parked_claim<parked_order> claim = ClaimParkedOrder(kFirstAccount, {Order("600000", 100)}, 0);
    ASSERT_TRUE(SetParkedOrderState(kFirstAccount, 0, *claim.stored, ParkedState::Sent));
    ASSERT_EQ(RewriteParkedOrder(kFirstAccount, 0, LoadParkedOrders(kFirstAccount)[0], Order("600000", 300)),
              ParkedWrite::Written);
    EXPECT_EQ(LoadParkedOrders(kFirstAccount)[0].quantity, 300);
    EXPECT_EQ(LoadParkedOrders(kFirstAccount)[0].State(), ParkedState::Sent);
    // A value that no writer of ours gives counts as sent, as the list has always shown it.
    EXPECT_EQ(ParkedStateOf(7), ParkedState::Sent);
}

// The page marks an order as of unknown fate before it goes and as sent when the centre says so. A crash at any moment
// of those writes leaves a file that reads whole, and once the order may have gone out it is never unsent again.
TEST_F(ParkedOrderFile, AKillWhileAnOrderIsMarkedNeverLeavesItUnsentOnceItMayHaveGone)
{
    const QString path = ParkedOrderPath(ParkedKind::Stock, kFirstAccount);
    const parked_order order = Order("600036", 200);
    bool goneOut = false;
    int moment = 1;
    for (;; ++moment) {
        ASSERT_TRUE(SaveFile(path, DamagedFileOf<parked_order>(kFirstAccount)));
        const QString sentMark = "sent-mark";
        QFile::remove(sentMark);
        const bool died = DiesAtWriteMoment(moment, [&] {
            const parked_claim<parked_order> claim = ClaimParkedOrder(kFirstAccount, {Order("600000", 100), order}, 1);
            if (claim.result != ParkedWrite::Written)
                return;
            SaveLines(sentMark, {"the order goes out here"});
            SetParkedOrderState(kFirstAccount, 1, *claim.stored, ParkedState::Sent);
        });
        const std::vector<parked_order> left = LoadParkedOrders(kFirstAccount);
        ASSERT_EQ(left.size(), 2u) << moment;
        EXPECT_TRUE(ReadFile(path)->endsWith("xyz")) << moment;
        goneOut = FileExists(sentMark);
        if (goneOut) {
            EXPECT_NE(left[1].State(), ParkedState::Unsent) << moment;
        }
        if (!died) {
            EXPECT_EQ(left[1].State(), ParkedState::Sent);
            break;
        }
    }
    EXPECT_TRUE(goneOut);
    EXPECT_GT(moment, 3);
}

// Programs that read the file at the same moment race to mark one record before its order goes out; each that wins
// places the order. However they meet, one of them wins: an order read as of unknown fate too, which each user said
// may go again; none when another window sent it before they read it.
TEST_F(ParkedOrderFile, OfProgramsRacingToSendOneOrderExactlyOneSendsIt)
{
    constexpr int kPrograms = 4;
    constexpr int kRounds = 10;
    const struct {
        const char* what;
        std::optional<ParkedState> before; // how the programs read it
        int winners;
    } cases[] = {
        {"unsent", std::nullopt, 1},
        {"of unknown fate", ParkedState::Unknown, 1},
        {"sent", ParkedState::Sent, 0},
    };
    const QString centre = QDir::current().absoluteFilePath("centre.txt");
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        for (int round = 0; round < kRounds; ++round) {
            ASSERT_TRUE(SaveFile(ParkedOrderPath(ParkedKind::Stock, kFirstAccount), QByteArray()));
            ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600000", 200)));
            ASSERT_TRUE(AppendParkedOrder(kFirstAccount, Order("600036", 100)));
            std::vector<parked_order> stored = LoadParkedOrders(kFirstAccount);
            parked_order& copy = stored[1];
            if (each.before) {
                copy = *ClaimParkedOrder(kFirstAccount, stored, 1).stored;
                ASSERT_TRUE(SetParkedOrderState(kFirstAccount, 1, copy, *each.before));
                copy.sent = uint8_t(*each.before);
            }
            QFile::remove(centre);
            int start[2];
            ASSERT_EQ(pipe(start), 0);
            std::vector<pid_t> programs;
            for (int program = 0; program < kPrograms; ++program) {
                if (const pid_t child = fork(); child == 0) {
                    close(start[1]);
                    char go = 0;
                    if (read(start[0], &go, 1) < 0)
                        _exit(EXIT_FAILURE);
                    const parked_claim<parked_order> claim = ClaimParkedOrder(kFirstAccount, stored, 1);
                    if (claim.result == ParkedWrite::Written)
                        AppendToFile(centre, "600036 100\n");
                    _exit(claim.result == ParkedWrite::Written || claim.result == ParkedWrite::Changed ? EXIT_SUCCESS
                                                                                                       : EXIT_FAILURE);
                } else {
                    programs.push_back(child);
                }
            }
            close(start[0]);
            close(start[1]); // all of them go at once
            for (const pid_t program : programs) {
                int status = 0;
                ASSERT_EQ(waitpid(program, &status, 0), program);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS);
            }
            EXPECT_EQ(ReadLines(centre).size(), each.winners) << round;
            const std::vector<parked_order> left = LoadParkedOrders(kFirstAccount);
            ASSERT_EQ(left.size(), 2u);
            EXPECT_EQ(left[1].State(), each.winners > 0 ? ParkedState::Unknown : ParkedState::Sent);
            EXPECT_EQ(left[0].State(), ParkedState::Unsent);
        }
    }
}

// What another window did to a record before this one acts on it, and what each change of this one then does.
TEST_F(ParkedOrderFile, ARecordThatAnotherWindowChangedIsLeftAsItIs)
{
    const auto fresh = [] {
        EXPECT_TRUE(SaveFile(ParkedOrderPath(ParkedKind::Stock, kFirstAccount), QByteArray()));
        for (const char* code : {"600000", "600036", "000001"})
            EXPECT_TRUE(AppendParkedOrder(kFirstAccount, Order(code, 100)));
        return LoadParkedOrders(kFirstAccount);
    };
    const struct {
        const char* what;
        std::function<void(const std::vector<parked_order>& read)> elsewhere;
        ParkedWrite sending; // of the second record
        std::optional<ParkedState> stored;
    } cases[] = {
        {"nothing", [](auto&) {}, ParkedWrite::Written, ParkedState::Unknown},
        {"sent it",
         [](const std::vector<parked_order>& read) {
             SetParkedOrderState(kFirstAccount, 1, *ClaimParkedOrder(kFirstAccount, read, 1).stored, ParkedState::Sent);
         },
         ParkedWrite::Changed, ParkedState::Sent},
        {"is sending it", [](const std::vector<parked_order>& read) { ClaimParkedOrder(kFirstAccount, read, 1); },
         ParkedWrite::Changed, ParkedState::Unknown},
        {"changed it",
         [](const std::vector<parked_order>& read) {
             RewriteParkedOrder(kFirstAccount, 1, read[1], Order("600036", 300));
         },
         ParkedWrite::Changed, ParkedState::Unsent},
        {"deleted one before it",
         [](const std::vector<parked_order>& read) { DeleteParkedOrders(kFirstAccount, read, {0}); },
         ParkedWrite::Changed, ParkedState::Unsent},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        std::vector<parked_order> read = fresh();
        each.elsewhere(read);
        const parked_claim<parked_order> claim = ClaimParkedOrder(kFirstAccount, read, 1);
        EXPECT_EQ(claim.result, each.sending);
        ASSERT_TRUE(claim.stored);
        EXPECT_EQ(claim.stored->State(), each.stored);

        // A change or a delete of it, or of another with it, leaves the file as the other window left it.
        const std::function<ParkedWrite(const std::vector<parked_order>&)> changes[] = {
            [](auto& read) { return RewriteParkedOrder(kFirstAccount, 1, read[1], Order("600036", 500)); },
            [](auto& read) {
                return DeleteParkedOrders(kFirstAccount, read, {2, 1});
            },
        };
        for (const auto& change : changes) {
            read = fresh();
            each.elsewhere(read);
            const QByteArray before = ReadFile(ParkedOrderPath(ParkedKind::Stock, kFirstAccount)).value();
            EXPECT_EQ(change(read), each.sending);
            if (each.sending == ParkedWrite::Changed) {
                EXPECT_EQ(ReadFile(ParkedOrderPath(ParkedKind::Stock, kFirstAccount)), before);
            }
        }
    }
}

} // namespace

namespace {

// Three orders of which the last two are twins; the first twin claimed and sent from "this" window.
struct twins_file {
    std::vector<parked_order> read; // as this window holds them after its claim
    twins_file()
    {
        EXPECT_TRUE(SaveFile(ParkedOrderPath(ParkedKind::Stock, kFirstAccount), QByteArray()));
        for (const int quantity : {100, 700, 700})
            EXPECT_TRUE(AppendParkedOrder(kFirstAccount, Order("600000", quantity)));
        read = LoadParkedOrders(kFirstAccount);
        read[1] = *ClaimParkedOrder(kFirstAccount, read, 1).stored;
        EXPECT_TRUE(SetParkedOrderState(kFirstAccount, 1, read[1], ParkedState::Sent));
        read[1].sent = uint8_t(ParkedState::Sent);
    }
};

std::vector<std::pair<int, ParkedState>> StoredOrders()
{
    std::vector<std::pair<int, ParkedState>> stored;
    for (const parked_order& order : LoadParkedOrders(kFirstAccount))
        stored.emplace_back(order.quantity, order.State());
    return stored;
}

} // namespace

// The report's tidying takes the accepted order out by itself, wherever the other window's change moved it, and never
// its unsent twin; a stale window's claim takes its row's record only where that still stands at its index.
TEST_F(ParkedOrderFile, AnAcceptedOrderLeavesTheFileByItselfAndAStaleClaimTakesNoTwin)
{
    using S = ParkedState;
    using Stored = std::vector<std::pair<int, ParkedState>>;
    const struct {
        const char* what;
        std::function<void(const std::vector<parked_order>& read)> elsewhere;
        ParkedWrite tidying;
        Stored left;
    } cases[] = {
        {"nothing", [](auto&) {}, ParkedWrite::Written, {{100, S::Unsent}, {700, S::Unsent}}},
        {"deleted the first",
         [](const std::vector<parked_order>& read) { DeleteParkedOrders(kFirstAccount, read, {0}); },
         ParkedWrite::Changed,
         {{700, S::Unsent}}},
        {"deleted the accepted one",
         [](const std::vector<parked_order>& read) { DeleteParkedOrders(kFirstAccount, read, {1}); },
         ParkedWrite::Changed,
         {{100, S::Unsent}, {700, S::Unsent}}},
        {"changed it",
         [](const std::vector<parked_order>& read) {
             RewriteParkedOrder(kFirstAccount, 1, read[1], Order("600000", 800));
         },
         ParkedWrite::Changed,
         {{100, S::Unsent}, {800, S::Sent}, {700, S::Unsent}}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const twins_file file;
        each.elsewhere(file.read);
        EXPECT_EQ(DeleteAcceptedParkedOrders(kFirstAccount, file.read, {1}), each.tidying);
        EXPECT_EQ(StoredOrders(), each.left);
    }

    // A window that read the file before any of it: with the first deleted, its first twin's record went out, and its
    // second twin's moved; neither is claimed, and the one that went out is told as such.
    const twins_file file;
    const std::vector<parked_order> stale = {Order("600000", 100), Order("600000", 700), Order("600000", 700)};
    ASSERT_EQ(DeleteParkedOrders(kFirstAccount, file.read, {0}), ParkedWrite::Written);
    for (const int row : {1, 2}) {
        const parked_claim<parked_order> claim = ClaimParkedOrder(kFirstAccount, stale, row);
        EXPECT_EQ(claim.result, ParkedWrite::Changed) << row;
        ASSERT_TRUE(claim.stored) << row;
        EXPECT_EQ(claim.stored->State(), row == 1 ? S::Sent : S::Unsent) << row;
    }
    EXPECT_EQ(StoredOrders(), (Stored{{700, S::Sent}, {700, S::Unsent}}));
    // One that read it as it now is takes the unsent twin.
    EXPECT_EQ(ClaimParkedOrder(kFirstAccount, LoadParkedOrders(kFirstAccount), 1).result, ParkedWrite::Written);
}
