// The members of the own stocks, the condition stocks and the user's sectors: blocknew/*.blk, one security a line.
// A change replaces the file in one step, and keeps the lines of securities that the table does not have now.
#pragma once

#include "terminal/core/securities/records.h"

#include <QObject>

#include <optional>
#include <span>

// Which sector. Lists, dialogs and grids number them differently; this is made from any of the three.
class BlockId {
public:
    static constexpr BlockId Own() { return BlockId(0); }
    static constexpr BlockId Condition() { return BlockId(1); }
    // 0 the own stocks, 1 the condition stocks, then the user's sectors.
    static constexpr BlockId FromNumber(int number) { return BlockId(number); }
    // A position in the user's sector list; -2 the own stocks, -1 the condition stocks.
    static constexpr BlockId User(int index) { return BlockId(index + kFirstUserNumber); }
    // The sector behind a quote list, by the arguments of GetRangeStocks. Nothing for any other list.
    static std::optional<BlockId> OfRange(int range, int category);

    constexpr int Number() const { return m_number; }
    constexpr int UserIndex() const { return m_number - kFirstUserNumber; }
    constexpr bool IsUser() const { return m_number >= kFirstUserNumber; }
    bool operator==(const BlockId&) const = default;

private:
    static constexpr int kFirstUserNumber = 2;
    constexpr explicit BlockId(int number) : m_number(number) {}

    int m_number;
};

constexpr int kMaxBlockStocks = 6000;

// "自选股", "条件股" or the user sector's name, as the lists show it; empty when there is no such sector.
QString GetBlockCaption(BlockId block);
// "ZXG", "TJG" or the user sector's short name; empty when there is no such sector.
QString GetBlockFileName(BlockId block);
// Empty when that name is no safe file name.
QString BlockFilePath(const QString& fileName);
// Why a short name that BlockFilePath refuses cannot name a file, for the user.
QString UnusableFileNameText(const QString& shortName);

// The securities that the table has, in the file's order.
StockList ReadBlockFile(BlockId block);
// Likewise of a file's bytes, such as an exported sector's.
StockList ParseBlockFile(QByteArrayView bytes);

// The functions that change a sector tell the user of a failure: what failed, in which sector, and why.
// Makes the security the last of the sector. With AddBlockPrompt, offers to take it out of the other user sectors.
bool AddStockToBlock(BlockId block, const QString& code, int market);
// False also when the sector did not hold it.
bool RemoveStockFromBlock(BlockId block, StockIndex stock);
// When the two are the first and the last, `a` goes to the other end and the rest keep their order.
void SwapStocksInBlock(BlockId block, StockIndex a, StockIndex b);
// Puts `stock` just before `before`, adding it if need be.
void MoveStockInBlock(BlockId block, StockIndex stock, StockIndex before);

// For an editor of the members that ReadBlockFile gave.
bool SetBlockMembers(BlockId block, const StockList& stocks);

// Asks when the sector is not empty. False when the user keeps it.
bool ConfirmBlockOverwrite(BlockId block);
enum class AfterSaving { Nothing, Show };
// Replaces all that the sector held. A failure shows `failure`, or the usual text.
bool SaveListAsBlock(std::span<const StockIndex> stocks, BlockId block, AfterSaving then = AfterSaving::Nothing,
                     const char* failure = nullptr);

// The own stocks, kept in memory. Call LoadMyStocks after loading the security table; changes made here call it.
void LoadMyStocks();
const std::vector<SecurityId>& GetMyStocks();
bool IsInOwnList(const stock_code_record* record);

class BlockEvents : public QObject {
    Q_OBJECT
public:
    static BlockEvents& Instance();

signals:
    void OwnStocksChanged();
    // The quote grid is to list the sector, which is given as its BlockId::UserIndex.
    void ShowRequested(int userIndex);
};
