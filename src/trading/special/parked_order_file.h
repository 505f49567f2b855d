// Pre-set orders: orders that the user prepares and sends later, kept per account in two enciphered files of
// fixed-width records, one for stock orders and one for futures orders. A missing file holds no records.
#pragma once

#include "platform/gbk.h"

#include <QString>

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
    int32_t date = 0; // yyyymmdd
    int32_t unit = 0; // ParkedUnit; any other value reads as shares
    uint8_t sent = 0; // ParkedState: zero in a file that never sent an order
    char reserved = 0;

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
    char reserved[4] = {};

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

// In file order; bytes after the last whole record are left out.
std::vector<parked_order> LoadParkedOrders(const QString& account);
std::vector<futures_parked_order> LoadFuturesParkedOrders(const QString& account);

// How many bytes follow the last whole record of the file: what could not be read.
qsizetype ParkedStrayBytes(ParkedKind kind, const QString& account);
// For a file with such bytes, asks whether they go, and writes it anew without them when the user agrees. False when
// they stay.
bool OfferToDropStrayBytes(ParkedKind kind, const QString& account);

// Each replaces the file whole, so that a failure or a crash leaves the old one. On a failure they tell the user and
// return false. A file with bytes after its last whole record is replaced only when the user agrees to lose them,
// unless the bytes are to be kept as they are.
enum class StrayBytes { AskToDrop, Keep };
bool AppendParkedOrder(const QString& account, const parked_order& order);
// The stored record keeps its state: an order that went out stays marked as such, however it is changed.
bool RewriteParkedOrder(const QString& account, int index, const parked_order& order);
// Numbers it one above the highest number in the file, so that no two of its records share one; after the largest
// number there is, the lowest that is free.
bool AppendFuturesParkedOrder(const QString& account, futures_parked_order order);
// The records at those indexes of the file; the others keep their order.
bool DeleteParkedOrders(ParkedKind kind, const QString& account, const std::vector<int>& indexes,
                        StrayBytes stray = StrayBytes::AskToDrop);

// Marks the record at that index, which must still be the order given, without a question and keeping whatever
// follows the last whole record. False, and nothing told, when it could not: the caller says what that means.
bool SetParkedOrderState(const QString& account, int index, const parked_order& order, ParkedState state);
bool SetParkedOrderState(const QString& account, int index, const futures_parked_order& order, ParkedState state);
