// Pre-set orders: orders that the user prepares and sends later, kept per account in two enciphered files of
// fixed-width records, one for stock orders and one for futures orders. A missing file holds no records.
#pragma once

#include "platform/gbk.h"

#include <QString>

#include <optional>
#include <vector>

enum class ParkedKind { Stock, Futures };

enum class ParkedUnit : int32_t { Shares = 0, Lots = 1, Sheets = 2 };

// What became of a record's order. It is set to Unknown before the order goes out, so that a crash or a lost answer
// leaves it marked as possibly placed, and to Sent or back to Unsent once the centre's answer says which.
enum class ParkedState : uint8_t { Unsent = 0, Sent = 1, Unknown = 2 };
// Any other value that is not zero counts as sent.
constexpr ParkedState ParkedStateOf(uint8_t stored)
{
    return stored == 0 ? ParkedState::Unsent : stored == 2 ? ParkedState::Unknown : ParkedState::Sent;
}

struct [[gnu::packed]] parked_order {
    GbkText<7> code;
    char direction = '0'; // '0' buys, '1' sells
    GbkText<12> holderCode;
    int16_t accountType = 0;
    int32_t quantity = 0;
    float price = 0;
    int32_t date = 0;  // yyyymmdd
    int32_t unit = 0;  // ParkedUnit; any other value reads as shares
    uint8_t sent = 0;  // ParkedState: zero in a file that never sent an order
    uint8_t marks = 0; // how often the order was marked to go out, modulo 256

    bool Sells() const { return direction == '1'; }
    ParkedState State() const { return ParkedStateOf(sent); }
    ParkedUnit Unit() const { return unit == 1 || unit == 2 ? ParkedUnit(unit) : ParkedUnit::Shares; }
};
static_assert(sizeof(parked_order) == 40);

struct [[gnu::packed]] futures_parked_order {
    int32_t date = 0;
    GbkText<8> contract;
    uint8_t direction = 0; // 0 buys, 1 sells
    uint8_t openClose = 0; // 0 opens, 1 closes, 2 closes today's
    float price = 0;
    int32_t lots = 0;
    GbkText<12> tradingCode;
    GbkText<12> seat;
    GbkText<8> exchange; // the account type of the trading code, in digits
    GbkText<8> deliveryMonth;
    uint8_t hedge = 0; // 0 speculates, 1 hedges
    uint8_t sent = 0;  // ParkedState
    int32_t sequence = 0;
    uint8_t marks = 0; // as in the stock record
    char reserved[3] = {};

    ParkedState State() const { return ParkedStateOf(sent); }
};
static_assert(sizeof(futures_parked_order) == 72);

// Each record is a whole number of cipher blocks, so records can be moved in a file without being deciphered.
static_assert(sizeof(parked_order) % 8 == 0 && sizeof(futures_parked_order) % 8 == 0);

// wt_cache/<token>.dat and wt_cache/qh<token>.dat, by the account's file token.
QString ParkedOrderPath(ParkedKind kind, const QString& account);
// The cipher key of both files of the account: the template of connect.cfg [Keys] ParkedOrderKey, whose three "%s"
// take the token's first two characters, its third, and the rest.
QByteArray ParkedOrderKey(const QString& account);

// In file order; bytes after the last whole record are left out. A missing file is made, empty.
std::vector<parked_order> LoadParkedOrders(const QString& account);
std::vector<futures_parked_order> LoadFuturesParkedOrders(const QString& account);

// How many bytes follow the last whole record of the file: what could not be read.
qsizetype ParkedStrayBytes(ParkedKind kind, const QString& account);
// For a file with such bytes, asks whether they go, and writes it anew without them when the user agrees. False when
// they stay.
bool OfferToDropStrayBytes(ParkedKind kind, const QString& account);

// Two programs of one installation, and two pages of one program, may have the same file open. Each change reads the
// file, compares and writes it under the lock of its folder (ChangeFile), so that a record is changed only while it is
// still what the page read; the question about stray bytes comes before, never while the lock is held.
//
// Written, or nothing written because: a record that the change concerns is no longer what the page read (another
// window sent, changed or deleted it meanwhile: the page tells the user and shows the file); the user kept bytes that
// cannot be read; or the file could not be read, locked or written (FileErrorText says why; the caller tells).
enum class ParkedWrite { Written, Changed, Kept, Failed };

// Each replaces the file whole, so that a failure or a crash leaves the old one. A file with bytes after its last whole
// record is replaced only when the user agrees to lose them, unless the bytes are to be kept as they are.
enum class StrayBytes { AskToDrop, Keep };
// The index of the new record; nothing when it was not stored, which the user was told unless they kept the file.
std::optional<int> AppendParkedOrder(const QString& account, const parked_order& order);
// Only while the stored record is still `read`, byte for byte. It keeps its state: an order that went out stays marked
// as such, however it is changed. A failure is told.
ParkedWrite RewriteParkedOrder(const QString& account, int index, const parked_order& read, const parked_order& order);
// Numbers it one above the highest number in the file, so that no two of its records share one; after the largest
// number there is, the lowest that is free. A failure is told.
bool AppendFuturesParkedOrder(const QString& account, futures_parked_order order);

bool SameParkedOrder(const parked_order& one, const parked_order& other);
bool SameParkedOrder(const futures_parked_order& one, const futures_parked_order& other);

// The records at those indexes of `read`, the file as the page read it; the others keep their order. Nothing goes
// unless each of them is still stored there byte for byte. A failure is told.
ParkedWrite DeleteParkedOrders(const QString& account, const std::vector<parked_order>& read,
                               const std::vector<int>& indexes, StrayBytes stray = StrayBytes::AskToDrop);
ParkedWrite DeleteParkedOrders(const QString& account, const std::vector<futures_parked_order>& read,
                               const std::vector<int>& indexes, StrayBytes stray = StrayBytes::AskToDrop);

// The records of orders that the centre accepted, at those indexes of `read`, each as its claim left it (or with its
// fate written since): each leaves the file by itself, at its own index, or else where another window's change moved
// it, and never a record of the same order that was not claimed with it. Changed when the file did not hold them where
// the page did: those found elsewhere left it all the same, one found nowhere left nothing, and the page shows the
// file. Without a question, keeping whatever follows the last whole record; a failure is told.
ParkedWrite DeleteAcceptedParkedOrders(const QString& account, const std::vector<parked_order>& read,
                                       const std::vector<int>& indexes);
ParkedWrite DeleteAcceptedParkedOrders(const QString& account, const std::vector<futures_parked_order>& read,
                                       const std::vector<int>& indexes);

// Before an order goes out its record is marked as of unknown fate, with one more mark, and only while it is stored
// as `read` has it at `index` and not sent: one that went out from another window, or was changed there, no longer
// matches, and an order of unknown fate is marked again only from a page that read it so, after the user's word. The
// record is the page's where the file, laid beside the whole of `read`, holds the same orders in the same order around
// it: when another window deleted or added a record before it, the one at its index may be an identical twin, which is
// not claimed. `stored` is the record as written, or as another window left it, at its new place when it moved
// (nothing when the index holds no record). Without a question, and keeping whatever follows the last whole record;
// nothing is told.
template <typename Record>
struct parked_claim {
    ParkedWrite result = ParkedWrite::Failed;
    std::optional<Record> stored;
};
parked_claim<parked_order> ClaimParkedOrder(const QString& account, const std::vector<parked_order>& read, int index);
parked_claim<futures_parked_order> ClaimParkedOrder(const QString& account,
                                                    const std::vector<futures_parked_order>& read, int index);

// Writes what became of a claimed order, while its record is still stored as `read`. False, and nothing told, when it
// could not: the caller says what that means.
bool SetParkedOrderState(const QString& account, int index, const parked_order& read, ParkedState state);
bool SetParkedOrderState(const QString& account, int index, const futures_parked_order& read, ParkedState state);
