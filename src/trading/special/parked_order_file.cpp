#include "trading/special/parked_order_file.h"

#include "libs/codecs/blowfish.h"
#include "platform/files.h"
#include "platform/format.h"
#include "trading/session/environment.h"
#include "trading/session/files/account_files.h"
#include "trading/session/message_box.h"
#include "trading/session/settings/trade_settings.h"

#include <QByteArrayView>

#include <algorithm>
#include <limits>
#include <set>

namespace {

template <typename Record>
ParkedKind KindOf()
{
    return std::same_as<Record, parked_order> ? ParkedKind::Stock : ParkedKind::Futures;
}

void ShowFileError(const QString& text, const QString& caption)
{
    TradeMessageBox({.text = text, .caption = caption, .icon = PromptIcon::Error});
}

// The file's whole records, still enciphered, and how many bytes follow them. Each record is whole cipher blocks, so
// the records before stray bytes read as they were written.
struct enciphered_records {
    QByteArray bytes;
    QByteArray stray;
};

// Nothing for an unreadable file; no records for a missing one.
template <typename Record>
std::optional<enciphered_records> ReadEnciphered(const QString& path)
{
    if (!FileExists(path))
        return enciphered_records();
    const std::optional<QByteArray> bytes = ReadFile(path);
    if (!bytes)
        return std::nullopt;
    const qsizetype whole = bytes->size() - bytes->size() % qsizetype(sizeof(Record));
    return enciphered_records{bytes->left(whole), bytes->mid(whole)};
}

// A file that was not read whole is written anew, without what could not be read, only when the user agrees.
bool MayRewrite(const enciphered_records& file, const QString& path)
{
    if (file.stray.isEmpty())
        return true;
    return TradeMessageBox({.text = Format("预埋单文件%s的末尾有%d个字节不成一条完整的记录,无法读出.\r\n"
                                           "保存修改将丢弃这些字节,前面的预埋单都会保留.是否继续?",
                                           path, file.stray.size()),
                            .buttons = TradeButtons::OkCancel,
                            .icon = PromptIcon::Question}) == Button::Ok;
}

std::optional<enciphered_records> ReadEncipheredOf(ParkedKind kind, const QString& path)
{
    return kind == ParkedKind::Stock ? ReadEnciphered<parked_order>(path) : ReadEnciphered<futures_parked_order>(path);
}

template <typename Record>
std::vector<Record> Decipher(QByteArray bytes, const QString& account)
{
    CBlowfish(ParkedOrderKey(account)).DecryptBuffer(bytes);
    return ParseRecords<Record>(bytes);
}

template <typename Record>
QByteArray EncipherAll(const std::vector<Record>& records, const QString& account)
{
    QByteArray bytes = BytesOfRecords(records).toByteArray();
    CBlowfish(ParkedOrderKey(account)).EncryptBuffer(bytes);
    return bytes;
}

// What a change makes of the file's records, which it gets deciphered and may change in place.
template <typename Record>
using RecordsChange = std::function<ParkedWrite(std::vector<Record>& records)>;

// One compare-and-set under the folder's lock. `agreed` holds the bytes after the last whole record that the user
// agreed to drop; without it they stay as they are. Nothing when the file's stray bytes are no longer those, so that
// the user is asked again.
template <typename Record>
std::optional<ParkedWrite> ChangeUnderLock(const QString& account, const std::optional<QByteArray>& agreed,
                                           const RecordsChange<Record>& change)
{
    const QString path = ParkedOrderPath(KindOf<Record>(), account);
    ParkedWrite outcome = ParkedWrite::Failed;
    bool strayChanged = false;
    const FileChange done = ChangeFile(path, [&](const std::optional<QByteArray>& held) -> std::optional<QByteArray> {
        if (!held && FileExists(path))
            return std::nullopt; // there, but not to be read
        const QByteArray bytes = held.value_or(QByteArray());
        const qsizetype whole = bytes.size() - bytes.size() % qsizetype(sizeof(Record));
        const QByteArray stray = bytes.mid(whole);
        if (agreed && stray != *agreed) {
            strayChanged = true;
            return std::nullopt;
        }
        std::vector<Record> records = whole > 0 ? Decipher<Record>(bytes.left(whole), account) : std::vector<Record>();
        outcome = change(records);
        if (outcome != ParkedWrite::Written)
            return std::nullopt;
        return EncipherAll(records, account) + (agreed ? QByteArray() : stray);
    });
    if (strayChanged)
        return std::nullopt;
    return done == FileChange::Failed ? ParkedWrite::Failed : outcome;
}

// A change whose file, when it has stray bytes, is written anew only with the user's word, which is asked for before
// the lock is taken: while a question is open, another page of this program may change the file.
template <typename Record>
ParkedWrite ChangeRecords(const QString& account, StrayBytes strayBytes, const RecordsChange<Record>& change)
{
    const QString path = ParkedOrderPath(KindOf<Record>(), account);
    for (;;) {
        std::optional<QByteArray> agreed;
        if (strayBytes == StrayBytes::AskToDrop) {
            const std::optional<enciphered_records> file = ReadEnciphered<Record>(path);
            if (file && !MayRewrite(*file, path))
                return ParkedWrite::Kept;
            agreed = file ? file->stray : QByteArray();
        }
        if (const std::optional<ParkedWrite> outcome = ChangeUnderLock(account, agreed, change))
            return *outcome;
    }
}

template <typename Record>
bool SameOrder(Record one, Record other)
{
    one.sent = other.sent = 0;
    one.marks = other.marks = 0;
    return BytesOf(one) == BytesOf(other);
}

// The stored record at the index, when it is the page's byte for byte.
template <typename Record>
bool Matches(const std::vector<Record>& records, int index, const Record& read)
{
    return index >= 0 && index < std::ssize(records) && BytesOf(records[index]) == BytesOf(read);
}

// A record as the page's claim left it, or with its fate written since: the same order with the claim's mark, and not
// unsent. An unclaimed twin of it has another mark, or is unsent.
template <typename Record>
bool AsClaimed(const Record& stored, const Record& claimed)
{
    return SameOrder(stored, claimed) && stored.marks == claimed.marks && stored.State() != ParkedState::Unsent;
}

// Beyond this many pairs of records the file is laid beside the page's copy record by record, index by index.
constexpr size_t kMostAlignedPairs = size_t(1) << 22;

// Where each record that the page read stands in the file now (-1 where it no longer does): the series of the same
// orders, in the same order, that both hold, so that another window's deletions and additions move the page's records
// to their places; a change of state or mark leaves an order the same. A record that is still byte for byte as read
// weighs twice, so that of identical orders the unchanged one pairs with the page's unchanged copy; else the earlier
// ones pair first.
template <typename Record>
std::vector<int> Align(const std::vector<Record>& read, const std::vector<Record>& stored)
{
    const size_t rows = read.size();
    const size_t columns = stored.size();
    std::vector<int> place(rows, -1);
    if (rows * columns > kMostAlignedPairs) {
        for (size_t row = 0; row < std::min(rows, columns); ++row)
            if (SameOrder(read[row], stored[row]))
                place[row] = int(row);
        return place;
    }
    const auto weight = [&](size_t row, size_t column) {
        return !SameOrder(read[row], stored[column]) ? 0 : BytesOf(read[row]) == BytesOf(stored[column]) ? 2 : 1;
    };
    // The most that read[row..] and stored[column..] weigh, paired.
    std::vector<int> best((rows + 1) * (columns + 1), 0);
    const auto at = [&](size_t row, size_t column) -> int& { return best[row * (columns + 1) + column]; };
    for (size_t row = rows; row-- > 0;)
        for (size_t column = columns; column-- > 0;) {
            const int pair = weight(row, column);
            at(row, column) =
                std::max({at(row + 1, column), at(row, column + 1), pair > 0 ? at(row + 1, column + 1) + pair : 0});
        }
    for (size_t row = 0, column = 0; row < rows && column < columns;) {
        if (const int pair = weight(row, column); pair > 0 && at(row, column) == at(row + 1, column + 1) + pair)
            place[row++] = int(column++);
        else if (at(row + 1, column) >= at(row, column + 1))
            ++row;
        else
            ++column;
    }
    return place;
}

template <typename Record>
std::vector<Record> Load(const QString& account)
{
    const QString path = ParkedOrderPath(KindOf<Record>(), account);
    if (!FileExists(path))
        ChangeRecords<Record>(account, StrayBytes::Keep, [](std::vector<Record>&) { return ParkedWrite::Written; });
    const std::optional<enciphered_records> file = ReadEnciphered<Record>(path);
    return file && !file->bytes.isEmpty() ? Decipher<Record>(file->bytes, account) : std::vector<Record>();
}

// Takes the records that `pick` chooses out of the file, the others keeping their order; nothing when it chooses
// nothing (the file no longer holds what the page would delete). A failure is told.
template <typename Record>
ParkedWrite Remove(const QString& account, StrayBytes stray,
                   const std::function<std::optional<std::set<int>>(const std::vector<Record>& records)>& pick)
{
    bool wasRead = false;
    const ParkedWrite outcome = ChangeRecords<Record>(account, stray, [&](std::vector<Record>& records) {
        wasRead = true;
        const std::optional<std::set<int>> gone = pick(records);
        if (!gone)
            return ParkedWrite::Changed;
        for (auto index = gone->rbegin(); index != gone->rend(); ++index)
            records.erase(records.begin() + *index);
        return ParkedWrite::Written;
    });
    if (outcome == ParkedWrite::Failed)
        ShowFileError(QString(wasRead ? "删除文件内容失败!没有真正删除!" : "读文件失败,不能删除!") + '\n' +
                          FileErrorText(),
                      "错误");
    return outcome;
}

template <typename Record>
ParkedWrite Delete(const QString& account, const std::vector<Record>& read, const std::vector<int>& indexes,
                   StrayBytes stray)
{
    return Remove<Record>(account, stray, [&](const std::vector<Record>& records) -> std::optional<std::set<int>> {
        const std::set<int> gone(indexes.begin(), indexes.end());
        for (const int index : gone)
            if (index < 0 || index >= std::ssize(read) || !Matches(records, index, read[index]))
                return std::nullopt;
        return gone;
    });
}

template <typename Record>
ParkedWrite DeleteAccepted(const QString& account, const std::vector<Record>& read, const std::vector<int>& indexes)
{
    bool moved = false;
    const auto pick = [&](const std::vector<Record>& records) -> std::optional<std::set<int>> {
        moved = false;
        std::set<int> gone;
        std::vector<int> elsewhere;
        for (const int index : std::set<int>(indexes.begin(), indexes.end())) {
            if (index < 0 || index >= std::ssize(read))
                moved = true;
            else if (index < std::ssize(records) && AsClaimed(records[index], read[index]))
                gone.insert(index);
            else
                elsewhere.push_back(index);
        }
        // Found where another window's change moved it, and never taken for another of the batch's.
        for (const int index : elsewhere) {
            moved = true;
            for (int stored = 0; stored < std::ssize(records); ++stored)
                if (!gone.contains(stored) && AsClaimed(records[stored], read[index])) {
                    gone.insert(stored);
                    break;
                }
        }
        return gone.empty() ? std::nullopt : std::optional(gone);
    };
    const ParkedWrite outcome = Remove<Record>(account, StrayBytes::Keep, pick);
    return outcome == ParkedWrite::Written && moved ? ParkedWrite::Changed : outcome;
}

template <typename Record>
parked_claim<Record> Claim(const QString& account, const std::vector<Record>& read, int index)
{
    parked_claim<Record> claim;
    claim.result = ChangeRecords<Record>(account, StrayBytes::Keep, [&](std::vector<Record>& records) {
        if (index < 0 || index >= std::ssize(read))
            return ParkedWrite::Changed;
        const int place = Align(read, records)[index];
        const int at = place >= 0 ? place : index;
        if (at >= std::ssize(records))
            return ParkedWrite::Changed;
        Record& stored = records[at];
        claim.stored = stored;
        if (place != index || !Matches(records, index, read[index]) || stored.State() == ParkedState::Sent)
            return ParkedWrite::Changed;
        // One more mark, so that no copy read before this one matches any more, even of an order that was of unknown
        // fate already.
        stored.sent = uint8_t(ParkedState::Unknown);
        ++stored.marks;
        claim.stored = stored;
        return ParkedWrite::Written;
    });
    return claim;
}

template <typename Record>
bool SetState(const QString& account, int index, const Record& read, ParkedState state)
{
    return ChangeRecords<Record>(account, StrayBytes::Keep, [&](std::vector<Record>& records) {
               if (!Matches(records, index, read))
                   return ParkedWrite::Changed;
               records[index].sent = uint8_t(state);
               return ParkedWrite::Written;
           }) == ParkedWrite::Written;
}

template <typename Record>
bool DropStrayBytes(const QString& account)
{
    const QString path = ParkedOrderPath(KindOf<Record>(), account);
    for (;;) {
        const std::optional<enciphered_records> file = ReadEnciphered<Record>(path);
        if (!file || file->stray.isEmpty())
            return true;
        const bool drop = TradeMessageBox({.text = Format("预埋单文件%s的末尾有%d个字节不成一条完整的记录,无法读出.\r\n"
                                                          "是否丢弃这些字节?前面的预埋单都会保留.",
                                                          path, file->stray.size()),
                                           .buttons = TradeButtons::OkCancel,
                                           .icon = PromptIcon::Question}) == Button::Ok;
        if (!drop)
            return false;
        const std::optional<ParkedWrite> outcome =
            ChangeUnderLock<Record>(account, file->stray, [](std::vector<Record>&) { return ParkedWrite::Written; });
        if (!outcome)
            continue;
        if (*outcome == ParkedWrite::Written)
            return true;
        ShowFileError(Format("写入文件失败!%s;\r\nj=%d,filename=%s", FileErrorText(), -1, path), "修改错误");
        return false;
    }
}

} // namespace

QString ParkedOrderPath(ParkedKind kind, const QString& account)
{
    return TradeCacheDir() + (kind == ParkedKind::Futures ? "qh" : "") + DeriveAccountFileToken(account) + ".dat";
}

QByteArray ParkedOrderKey(const QString& account)
{
    const QByteArray token = ToGbk(DeriveAccountFileToken(account));
    const QByteArray parts[] = {token.left(2), token.mid(2, 1), token.mid(3)};
    QByteArray key;
    int part = 0;
    const QByteArray& pattern = g_connectOptions.parkedOrderKey;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '%' && at + 1 < pattern.size() && pattern[at + 1] == 's' && part < 3) {
            key += parts[part++];
            ++at;
        } else {
            key += pattern[at];
        }
    }
    return key;
}

std::vector<parked_order> LoadParkedOrders(const QString& account)
{
    return Load<parked_order>(account);
}

std::vector<futures_parked_order> LoadFuturesParkedOrders(const QString& account)
{
    return Load<futures_parked_order>(account);
}

qsizetype ParkedStrayBytes(ParkedKind kind, const QString& account)
{
    const std::optional<enciphered_records> file = ReadEncipheredOf(kind, ParkedOrderPath(kind, account));
    return file ? file->stray.size() : 0;
}

bool OfferToDropStrayBytes(ParkedKind kind, const QString& account)
{
    return kind == ParkedKind::Stock ? DropStrayBytes<parked_order>(account)
                                     : DropStrayBytes<futures_parked_order>(account);
}

std::optional<int> AppendParkedOrder(const QString& account, const parked_order& order)
{
    int index = 0;
    const ParkedWrite outcome =
        ChangeRecords<parked_order>(account, StrayBytes::AskToDrop, [&](std::vector<parked_order>& records) {
            index = int(records.size());
            records.push_back(order);
            return ParkedWrite::Written;
        });
    if (outcome == ParkedWrite::Written)
        return index;
    if (outcome == ParkedWrite::Failed)
        ShowFileError(Format("写入文件失败!%s;\r\nj=%d,filename=%s", FileErrorText(), -1,
                             ParkedOrderPath(ParkedKind::Stock, account)),
                      "增加错误1");
    return std::nullopt;
}

ParkedWrite RewriteParkedOrder(const QString& account, int index, const parked_order& read, const parked_order& order)
{
    const ParkedWrite outcome =
        ChangeRecords<parked_order>(account, StrayBytes::AskToDrop, [&](std::vector<parked_order>& records) {
            if (!Matches(records, index, read))
                return ParkedWrite::Changed;
            parked_order& stored = records[index];
            const parked_order was = stored;
            stored = order;
            stored.sent = was.sent;
            stored.marks = was.marks;
            return ParkedWrite::Written;
        });
    if (outcome == ParkedWrite::Failed)
        ShowFileError(Format("写入文件失败!%s;\r\nj=%d,filename=%s", FileErrorText(), index,
                             ParkedOrderPath(ParkedKind::Stock, account)),
                      "修改错误");
    return outcome;
}

bool AppendFuturesParkedOrder(const QString& account, futures_parked_order order)
{
    const ParkedWrite outcome = ChangeRecords<futures_parked_order>(
        account, StrayBytes::AskToDrop, [&](std::vector<futures_parked_order>& records) {
            std::set<int> used;
            for (const futures_parked_order& stored : records)
                used.insert(stored.sequence);
            const int highest = used.empty() ? 0 : std::max(0, *used.rbegin());
            // Past the largest number, the lowest one that is free.
            order.sequence = highest < std::numeric_limits<int>::max() ? highest + 1 : 1;
            while (used.contains(order.sequence))
                ++order.sequence;
            records.push_back(order);
            return ParkedWrite::Written;
        });
    if (outcome == ParkedWrite::Failed)
        ShowFileError(Format("写入文件失败!%s;\r\nj=%d,filename=%s", FileErrorText(), 0,
                             ParkedOrderPath(ParkedKind::Futures, account)),
                      "修改错误");
    return outcome == ParkedWrite::Written;
}

bool SameParkedOrder(const parked_order& one, const parked_order& other)
{
    return SameOrder(one, other);
}

bool SameParkedOrder(const futures_parked_order& one, const futures_parked_order& other)
{
    return SameOrder(one, other);
}

ParkedWrite DeleteParkedOrders(const QString& account, const std::vector<parked_order>& read,
                               const std::vector<int>& indexes, StrayBytes stray)
{
    return Delete(account, read, indexes, stray);
}

ParkedWrite DeleteParkedOrders(const QString& account, const std::vector<futures_parked_order>& read,
                               const std::vector<int>& indexes, StrayBytes stray)
{
    return Delete(account, read, indexes, stray);
}

ParkedWrite DeleteAcceptedParkedOrders(const QString& account, const std::vector<parked_order>& read,
                                       const std::vector<int>& indexes)
{
    return DeleteAccepted(account, read, indexes);
}

ParkedWrite DeleteAcceptedParkedOrders(const QString& account, const std::vector<futures_parked_order>& read,
                                       const std::vector<int>& indexes)
{
    return DeleteAccepted(account, read, indexes);
}

parked_claim<parked_order> ClaimParkedOrder(const QString& account, const std::vector<parked_order>& read, int index)
{
    return Claim(account, read, index);
}

parked_claim<futures_parked_order> ClaimParkedOrder(const QString& account,
                                                    const std::vector<futures_parked_order>& read, int index)
{
    return Claim(account, read, index);
}

bool SetParkedOrderState(const QString& account, int index, const parked_order& read, ParkedState state)
{
    return SetState(account, index, read, state);
}

bool SetParkedOrderState(const QString& account, int index, const futures_parked_order& read, ParkedState state)
{
    return SetState(account, index, read, state);
}
