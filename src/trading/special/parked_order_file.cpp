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

// The stored record at the index, when it matches the page's.
template <typename Record>
bool Matches(const std::vector<Record>& records, int index, const Record& read, ParkedMatch match)
{
    if (index < 0 || index >= std::ssize(records))
        return false;
    return match == ParkedMatch::SameOrder ? SameOrder(records[index], read) : BytesOf(records[index]) == BytesOf(read);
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

template <typename Record>
ParkedWrite Delete(const QString& account, const std::vector<Record>& read, const std::vector<int>& indexes,
                   ParkedMatch match, StrayBytes stray)
{
    bool wasRead = false;
    const ParkedWrite outcome = ChangeRecords<Record>(account, stray, [&](std::vector<Record>& records) {
        wasRead = true;
        const std::set<int> gone(indexes.begin(), indexes.end());
        for (const int index : gone)
            if (index >= std::ssize(read) || !Matches(records, index, read[index], match))
                return ParkedWrite::Changed;
        for (auto index = gone.rbegin(); index != gone.rend(); ++index)
            records.erase(records.begin() + *index);
        return ParkedWrite::Written;
    });
    if (outcome == ParkedWrite::Failed)
        ShowFileError(wasRead ? "删除文件内容失败!没有真正删除!" : "读文件失败,不能删除!", "错误");
    return outcome;
}

template <typename Record>
parked_claim<Record> Claim(const QString& account, int index, const Record& read)
{
    parked_claim<Record> claim;
    claim.result = ChangeRecords<Record>(account, StrayBytes::Keep, [&](std::vector<Record>& records) {
        if (index < 0 || index >= std::ssize(records))
            return ParkedWrite::Changed;
        Record& stored = records[index];
        claim.stored = stored;
        if (!Matches(records, index, read, ParkedMatch::Exactly) || stored.State() == ParkedState::Sent)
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
               if (!Matches(records, index, read, ParkedMatch::Exactly))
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
            if (!Matches(records, index, read, ParkedMatch::Exactly))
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
                               const std::vector<int>& indexes, ParkedMatch match, StrayBytes stray)
{
    return Delete(account, read, indexes, match, stray);
}

ParkedWrite DeleteParkedOrders(const QString& account, const std::vector<futures_parked_order>& read,
                               const std::vector<int>& indexes, ParkedMatch match, StrayBytes stray)
{
    return Delete(account, read, indexes, match, stray);
}

parked_claim<parked_order> ClaimParkedOrder(const QString& account, int index, const parked_order& read)
{
    return Claim(account, index, read);
}

parked_claim<futures_parked_order> ClaimParkedOrder(const QString& account, int index, const futures_parked_order& read)
{
    return Claim(account, index, read);
}

bool SetParkedOrderState(const QString& account, int index, const parked_order& read, ParkedState state)
{
    return SetState(account, index, read, state);
}

bool SetParkedOrderState(const QString& account, int index, const futures_parked_order& read, ParkedState state)
{
    return SetState(account, index, read, state);
}
