#include "terminal/core/sectors/block_files.h"

#include "platform/files.h"
#include "platform/format.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/block_list.h"
#include "terminal/core/settings/user_settings.h"

#include <QFileInfo>
#include <QSet>

namespace {

constexpr QChar kMarketSeparator = u'#';
constexpr char kReorderFailure[] = "板块\"%s\"中股票的新次序不能存盘!";

// "1600000", or "47#IF2406" in an additional market.
QString LineOf(const SecurityId& security)
{
    return Format(IsMainMarket(security.market) ? "%d%s" : "%d#%s", security.market, security.code);
}

SecurityId SecurityOf(const QString& line)
{
    if (const qsizetype separator = line.indexOf(kMarketSeparator); separator >= 0)
        return {ParseInt(line.first(separator)), line.sliced(separator + 1)};
    return {line.front().unicode() - u'0', line.sliced(1)};
}

StockIndex StockOf(const QString& line)
{
    const SecurityId security = SecurityOf(line);
    const StockIndex stock = g_stockTable->FindIndex(security.code, security.market);
    // The look-up falls back on the other markets, where the same code is another security.
    const bool strayed = line.contains(kMarketSeparator) && !IsMainMarket(security.market) &&
                         IsMainMarket(GetRecordMarket(g_stockTable->GetRecord(stock)));
    return strayed ? kNoStock : stock;
}

QStringList LinesOf(QByteArrayView bytes)
{
    QStringList lines;
    for (const QString& line : SplitLines(bytes))
        if (const QString text = line.trimmed(); !text.isEmpty())
            lines << text;
    return lines;
}

// The lines of one sector's file.
class BlockFile {
public:
    // An added security brings a line break before its line; a reordered file has one after each line.
    enum class Breaks { Before, After };

    explicit BlockFile(BlockId block) : m_block(block), m_path(BlockFilePath(GetBlockFileName(block))) {}

    // A missing file is an empty sector. False when there is one that cannot be read; Problem() then says why.
    bool Load()
    {
        if (m_path.isEmpty())
            return Fail(UnusableFileNameText(GetBlockFileName(m_block)));
        const std::optional<QByteArray> bytes = ReadFile(m_path);
        const QString problem = bytes ? QString() : FileErrorText();
        if (!bytes && QFileInfo::exists(ResolvePath(m_path)))
            return Fail("读不出板块文件: " + problem);
        lines = LinesOf(bytes.value_or(QByteArray()));
        return true;
    }

    bool Save(Breaks breaks)
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += breaks == Breaks::Before ? "\r\n" + ToGbk(line) : ToGbk(line) + "\r\n";
        if (m_path.isEmpty())
            return Fail(UnusableFileNameText(GetBlockFileName(m_block)));
        // A selection run again mostly finds what it found before: then the file stays, and nobody waits for the disk.
        if (ReadFile(m_path) != bytes && !SaveFile(m_path, bytes))
            return Fail(FileErrorText());
        if (m_block == BlockId::Own())
            LoadMyStocks();
        return true;
    }

    // Why the last Load or Save failed.
    const QString& Problem() const { return m_problem; }

    // The stock index of each line.
    StockList Stocks() const
    {
        StockList stocks;
        std::ranges::transform(lines, std::back_inserter(stocks), StockOf);
        return stocks;
    }

    // The position of its line, or -1.
    qsizetype Find(StockIndex stock) const
    {
        const auto line = std::ranges::find(lines, stock, StockOf);
        return stock == kNoStock || line == lines.end() ? -1 : line - lines.begin();
    }

    QStringList lines;

private:
    bool Fail(const QString& problem)
    {
        m_problem = problem;
        return false;
    }

    BlockId m_block;
    QString m_path;
    QString m_problem;
};

// Lets `change` work on the lines, and saves them when it says that it did something. False after telling the user
// what failed (`failure`, a format for the sector's caption) and why.
bool Rewrite(BlockId block, BlockFile::Breaks breaks, const std::function<bool(BlockFile&)>& change,
             const char* failure)
{
    BlockFile file(block);
    if (file.Load() && (!change(file) || file.Save(breaks)))
        return true;
    ShowMessageBox(Format(failure, GetBlockCaption(block)) + "\n" + file.Problem());
    return false;
}

void OfferRemoveFromOtherBlocks(BlockId block, StockIndex stock)
{
    for (int index = 0; index < std::ssize(g_userBlocks); ++index) {
        BlockFile other(BlockId::User(index));
        if (BlockId::User(index) == block || !other.Load() || other.Find(stock) < 0)
            continue;
        const QString name = g_userBlocks[index].name.Text();
        const QString question =
            Format("该股已存在于板块'%s'中,是否将股票'%s'从板块'%s'中删除?", name, g_stockTable->GetName(stock), name);
        if (ShowMessageBox(question, PromptIcon::Question, PromptButtons::YesNo) == Button::Yes)
            RemoveStockFromBlock(BlockId::User(index), stock);
    }
}

struct {
    std::vector<SecurityId> inOrder;
    QSet<std::pair<int, QString>> members;
} ownStocks;

struct BlockNames {
    QString caption, fileName;
};

BlockNames NamesOf(BlockId block)
{
    if (block == BlockId::Own())
        return {"自选股", "ZXG"};
    if (block == BlockId::Condition())
        return {"条件股", "TJG"};
    if (!block.IsUser() || block.UserIndex() >= std::ssize(g_userBlocks))
        return {};
    const block_cfg_entry& entry = g_userBlocks[block.UserIndex()];
    return {entry.name.Text(), entry.shortName.Text()};
}

} // namespace

QString GetBlockCaption(BlockId block)
{
    return NamesOf(block).caption;
}

QString GetBlockFileName(BlockId block)
{
    return NamesOf(block).fileName;
}

QString BlockFilePath(const QString& fileName)
{
    return IsSafeFileName(fileName) ? UserPath("blocknew/" + fileName + ".blk") : QString();
}

QString UnusableFileNameText(const QString& shortName)
{
    const bool dotted = shortName == "." || shortName.contains("..");
    return Format(dotted ? "板块简称\"%s\"不能用作存盘名:不能是\".\",也不能含有\"..\""
                         : "板块简称\"%s\"不能用作存盘名:不能含有\"/\"、\"\\\"、\":\"或控制字符",
                  shortName);
}

StockList ReadBlockFile(BlockId block)
{
    return ParseBlockFile(ReadFile(BlockFilePath(GetBlockFileName(block))).value_or(QByteArray()));
}

StockList ParseBlockFile(QByteArrayView bytes)
{
    StockList stocks;
    std::ranges::transform(LinesOf(bytes), std::back_inserter(stocks), StockOf);
    std::erase(stocks, kNoStock);
    stocks.resize(std::min<size_t>(stocks.size(), kMaxBlockStocks));
    return stocks;
}

bool SetBlockMembers(BlockId block, const StockList& stocks)
{
    const auto replace = [&](BlockFile& file) {
        QStringList members;
        for (const StockIndex stock : stocks)
            if (const stock_code_record* record = g_stockTable->GetRecord(stock))
                members << LineOf(record->Id());
        file.lines.removeIf([](const QString& line) { return StockOf(line) != kNoStock; });
        file.lines = members + file.lines;
        return true;
    };
    return Rewrite(block, BlockFile::Breaks::Before, replace, "板块\"%s\"的股票不能存盘!");
}

bool AddStockToBlock(BlockId block, const QString& code, int market)
{
    const SecurityId security{market, code};
    const auto append = [&](BlockFile& file) {
        file.lines.removeIf([&](const QString& line) { return SecurityOf(line) == security; });
        file.lines << LineOf(security);
        return true;
    };
    if (!Rewrite(block, BlockFile::Breaks::Before, append, "不能把股票加入板块\"%s\"!"))
        return false;
    if (g_settings.addBlockPrompt && block.IsUser())
        OfferRemoveFromOtherBlocks(block, StockOf(LineOf(security)));
    return true;
}

bool RemoveStockFromBlock(BlockId block, StockIndex stock)
{
    qsizetype line = -1;
    const auto remove = [&](BlockFile& file) {
        line = file.Find(stock);
        if (line >= 0)
            file.lines.removeAt(line);
        return line >= 0;
    };
    return Rewrite(block, BlockFile::Breaks::Before, remove, "不能从板块\"%s\"中删除股票!") && line >= 0;
}

void SwapStocksInBlock(BlockId block, StockIndex a, StockIndex b)
{
    Rewrite(
        block, BlockFile::Breaks::After,
        [&](BlockFile& file) {
            const qsizetype lineA = file.Find(a);
            const qsizetype lineB = file.Find(b);
            if (a == b || lineA < 0 || lineB < 0)
                return false;
            StockList shown = file.Stocks();
            std::erase(shown, kNoStock);
            if (std::minmax(a, b) == std::minmax(shown.front(), shown.back()))
                file.lines.move(lineA, lineB);
            else
                file.lines.swapItemsAt(lineA, lineB);
            return true;
        },
        kReorderFailure);
}

void MoveStockInBlock(BlockId block, StockIndex stock, StockIndex before)
{
    Rewrite(
        block, BlockFile::Breaks::After,
        [&](BlockFile& file) {
            const stock_code_record* record = g_stockTable->GetRecord(stock);
            if (stock == before || !record || file.Find(before) < 0)
                return false;
            if (const qsizetype line = file.Find(stock); line >= 0)
                file.lines.removeAt(line);
            file.lines.insert(file.Find(before), LineOf(record->Id()));
            return true;
        },
        kReorderFailure);
}

bool ConfirmBlockOverwrite(BlockId block)
{
    if (block.Number() < 0)
        return false;
    BlockFile file(block);
    file.Load();
    return file.lines.isEmpty() || ShowMessageBox("这个板块中存在的股票将被清空,是否继续?", PromptIcon::Warning,
                                                  PromptButtons::OkCancel) == Button::Ok;
}

bool SaveListAsBlock(std::span<const StockIndex> stocks, BlockId block, AfterSaving then, const char* failure)
{
    BlockFile file(block);
    for (const StockIndex stock : stocks) {
        if (const stock_code_record* record = g_stockTable->GetRecord(stock))
            file.lines << LineOf(record->Id());
    }
    if (!file.Save(BlockFile::Breaks::Before)) {
        ShowMessageBox(QString(failure ? failure : "存盘错误,不能存为板块!可能无写权限或系统资源不足!") + "\n" +
                       file.Problem());
        return false;
    }
    if (then == AfterSaving::Show)
        emit BlockEvents::Instance().ShowRequested(block.UserIndex());
    return true;
}

void LoadMyStocks()
{
    ownStocks = {};
    for (const StockIndex stock : ReadBlockFile(BlockId::Own())) {
        const SecurityId security = g_stockTable->GetRecord(stock)->Id();
        ownStocks.inOrder.push_back(security);
        ownStocks.members.insert({security.market, security.code});
    }
    emit BlockEvents::Instance().OwnStocksChanged();
}

const std::vector<SecurityId>& GetMyStocks()
{
    return ownStocks.inOrder;
}

bool IsInOwnList(const stock_code_record* record)
{
    return record && ownStocks.members.contains({record->market, record->Code()});
}

BlockEvents& BlockEvents::Instance()
{
    static BlockEvents events;
    return events;
}
