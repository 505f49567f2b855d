// What the selection tools share: the range of securities they look at, the run over its securities with its
// progress and its stop, and the sector that a whole run writes.
#pragma once

#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/ranges.h"

#include <QGroupBox>

#include <functional>
#include <optional>
#include <vector>

class CColorLabel;
class CColorProgressCtrl;
class QLabel;
class QPushButton;

// A tool keeps at most this many range entries, and looks at no more securities than a sector holds.
constexpr size_t kMaxRangeEntries = 100;
constexpr size_t kMaxRunStocks = kMaxBlockStocks;

// 上证Ａ股 and 深证Ａ股, as each tool starts.
std::vector<stock_range_entry> DefaultSelectionRange();
// The names, each followed by a blank.
QString RangeText(std::span<const stock_range_entry> range);
// Each security once, in the order of the entries; the first kMaxRunStocks.
StockList ExpandSelectionRange(std::span<const stock_range_entry> range);

// The group "选股范围": the range's names and "改变范围".
class CRangeBox : public QGroupBox {
public:
    explicit CRangeBox(QWidget* parent = nullptr);

    const std::vector<stock_range_entry>& Range() const { return m_range; }
    void SetRange(std::vector<stock_range_entry> range);
    QPushButton& ChangeButton() const { return *m_change; }

private:
    void OnChangeRange();
    void ShowRangeText();

    std::vector<stock_range_entry> m_range = DefaultSelectionRange();
    QLabel* m_text;
    QPushButton* m_change;
};

// One run over the securities of a range, on the UI thread. It lets events through before every second security,
// which is where a stop takes effect, and holds g_calcBusy while it runs.
class SelectionRun {
public:
    struct Display {
        CColorProgressCtrl* progress = nullptr;
        QLabel* stockCount = nullptr;    // "股票数"
        QLabel* selectedCount = nullptr; // "选中数"
        CColorLabel* status = nullptr;
    };
    // Whether a security is selected. A security without a record is not.
    using Decision = std::function<bool(StockIndex stock, const stock_code_record& record)>;
    static constexpr int kPumpInterval = 2;

    explicit SelectionRun(const Display& display) : m_display(display) {}

    // Whether the selected count shows while the run goes; a ranking decides only at its end.
    enum class Count { Running, AtEnd };
    // The selected securities in the order of `stocks`; nothing when the run was stopped or the program is closing,
    // and then the counts and the status are cleared.
    std::optional<StockList> Run(const StockList& stocks, const QString& runningText, const Decision& selects,
                                 Count count = Count::Running);
    // Takes effect at the next pump.
    void Stop() { m_running = false; }
    bool IsRunning() const { return m_active; }

private:
    void ShowSelected(size_t selected, size_t total) const;
    void ClearCounts();

    Display m_display;
    bool m_running = false;
    bool m_active = false;
};

// "选股入板块": the sector the user chooses, once he agrees to replace what it holds.
std::optional<BlockId> ChooseResultBlock(QWidget* parent);
// Writes the whole result into the sector and has the quote grid list it. False when it could not be written.
bool SaveSelection(const StockList& selected, BlockId block);
