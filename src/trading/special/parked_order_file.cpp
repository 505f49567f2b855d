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
QByteArray Encipher(const Record& record, const QString& account)
{
    QByteArray bytes = BytesOf(record).toByteArray();
    CBlowfish(ParkedOrderKey(account)).EncryptBuffer(bytes);
    return bytes;
}

template <typename Record>
std::vector<Record> Load(const QString& account)
{
    const std::optional<enciphered_records> file = ReadEnciphered<Record>(ParkedOrderPath(KindOf<Record>(), account));
    return file && !file->bytes.isEmpty() ? Decipher<Record>(file->bytes, account) : std::vector<Record>();
}

template <typename Record>
bool Append(const QString& account, const Record& record, const QString& caption)
{
    const QString path = ParkedOrderPath(KindOf<Record>(), account);
    const std::optional<enciphered_records> file = ReadEnciphered<Record>(path);
    if (file && !MayRewrite(*file, path))
        return false;
    if (file && SaveFile(path, file->bytes + Encipher(record, account)))
        return true;
    const int row = std::same_as<Record, parked_order> ? -1 : 0;
    ShowFileError(Format("写入文件失败!%s;\r\nj=%d,filename=%s", FileErrorText(), row, path), caption);
    return false;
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

bool AppendParkedOrder(const QString& account, const parked_order& order)
{
    return Append(account, order, "增加错误1");
}

bool RewriteParkedOrder(const QString& account, int index, const parked_order& order)
{
    const QString path = ParkedOrderPath(ParkedKind::Stock, account);
    std::optional<enciphered_records> file = ReadEnciphered<parked_order>(path);
    constexpr qsizetype size = sizeof(parked_order);
    if (file && index >= 0 && (index + 1) * size <= file->bytes.size()) {
        if (!MayRewrite(*file, path))
            return false;
        parked_order changed = order;
        changed.sent = Decipher<parked_order>(file->bytes.mid(index * size, size), account).front().sent;
        file->bytes.replace(index * size, size, Encipher(changed, account));
        if (SaveFile(path, file->bytes))
            return true;
    }
    ShowFileError(Format("写入文件失败!%s;\r\nj=%d,filename=%s", FileErrorText(), index, path), "修改错误");
    return false;
}

bool AppendFuturesParkedOrder(const QString& account, futures_parked_order order)
{
    std::set<int> used;
    for (const futures_parked_order& stored : LoadFuturesParkedOrders(account))
        used.insert(stored.sequence);
    const int highest = used.empty() ? 0 : std::max(0, *used.rbegin());
    // Past the largest number, the lowest one that is free.
    order.sequence = highest < std::numeric_limits<int>::max() ? highest + 1 : 1;
    while (used.contains(order.sequence))
        ++order.sequence;
    return Append(account, order, "修改错误");
}

bool DeleteParkedOrders(ParkedKind kind, const QString& account, const std::vector<int>& indexes, StrayBytes stray)
{
    const QString path = ParkedOrderPath(kind, account);
    const qsizetype size = kind == ParkedKind::Stock ? sizeof(parked_order) : sizeof(futures_parked_order);
    const std::optional<enciphered_records> file = ReadEncipheredOf(kind, path);
    if (!file) {
        ShowFileError("读文件失败,不能删除!", "错误");
        return false;
    }
    if (stray == StrayBytes::AskToDrop && !MayRewrite(*file, path))
        return false;
    const std::set<int> gone(indexes.begin(), indexes.end());
    QByteArray kept;
    for (qsizetype index = 0; index * size < file->bytes.size(); ++index)
        if (!gone.contains(int(index)))
            kept += file->bytes.mid(index * size, size);
    if (stray == StrayBytes::Keep)
        kept += file->stray;
    if (!SaveFile(path, kept)) {
        ShowFileError("删除文件内容失败!没有真正删除!", "错误");
        return false;
    }
    return true;
}

qsizetype ParkedStrayBytes(ParkedKind kind, const QString& account)
{
    const std::optional<enciphered_records> file = ReadEncipheredOf(kind, ParkedOrderPath(kind, account));
    return file ? file->stray.size() : 0;
}

bool OfferToDropStrayBytes(ParkedKind kind, const QString& account)
{
    const QString path = ParkedOrderPath(kind, account);
    const std::optional<enciphered_records> file = ReadEncipheredOf(kind, path);
    if (!file || file->stray.isEmpty())
        return true;
    const bool drop = TradeMessageBox({.text = Format("预埋单文件%s的末尾有%d个字节不成一条完整的记录,无法读出.\r\n"
                                                      "是否丢弃这些字节?前面的预埋单都会保留.",
                                                      path, file->stray.size()),
                                       .buttons = TradeButtons::OkCancel,
                                       .icon = PromptIcon::Question}) == Button::Ok;
    if (!drop)
        return false;
    if (SaveFile(path, file->bytes))
        return true;
    ShowFileError(Format("写入文件失败!%s;\r\nj=%d,filename=%s", FileErrorText(), -1, path), "修改错误");
    return false;
}

namespace {

template <typename Record>
bool SetState(const QString& account, int index, Record order, ParkedState state)
{
    const QString path = ParkedOrderPath(KindOf<Record>(), account);
    std::optional<enciphered_records> file = ReadEnciphered<Record>(path);
    constexpr qsizetype size = sizeof(Record);
    if (!file || index < 0 || (index + 1) * size > file->bytes.size())
        return false;
    Record stored = Decipher<Record>(file->bytes.mid(index * size, size), account).front();
    // The record is found by its index: it must still be the same order, whatever its state.
    stored.sent = order.sent = 0;
    if (BytesOf(stored) != BytesOf(order))
        return false;
    order.sent = uint8_t(state);
    file->bytes.replace(index * size, size, Encipher(order, account));
    return SaveFile(path, file->bytes + file->stray);
}

} // namespace

bool SetParkedOrderState(const QString& account, int index, const parked_order& order, ParkedState state)
{
    return SetState(account, index, order, state);
}

bool SetParkedOrderState(const QString& account, int index, const futures_parked_order& order, ParkedState state)
{
    return SetState(account, index, order, state);
}
