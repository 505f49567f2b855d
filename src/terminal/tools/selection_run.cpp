#include "terminal/tools/selection_run.h"

#include "libs/skin/color_label.h"
#include "platform/format.h"
#include "platform/wait.h"
#include "terminal/controls/widgets/progress.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/sectors/choice_dialogs.h"
#include "terminal/workspace/main_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {

// At most this often the run asks the server for fresh quotes first.
constexpr int kQuoteRefreshSeconds = 600;

stock_range_entry CategoryEntry(StockCategory category)
{
    stock_range_entry entry{RangeType::Category, int16_t(category), {}};
    entry.name = CategoryNames().value(category);
    return entry;
}

} // namespace

std::vector<stock_range_entry> DefaultSelectionRange()
{
    return {CategoryEntry(kCategoryShA), CategoryEntry(kCategorySzA)};
}

QString RangeText(std::span<const stock_range_entry> range)
{
    QString text;
    for (const stock_range_entry& entry : range)
        text += entry.name.Text() + ' ';
    return text;
}

StockList ExpandSelectionRange(std::span<const stock_range_entry> range)
{
    StockList stocks = CollectRangeStocks(range);
    if (stocks.size() > kMaxRunStocks)
        stocks.resize(kMaxRunStocks);
    return stocks;
}

CRangeBox::CRangeBox(QWidget* parent)
    : QGroupBox("选股范围", parent), m_text(new QLabel), m_change(new QPushButton("改变范围"))
{
    m_text->setObjectName("rangeText");
    m_text->setWordWrap(true);
    m_change->setObjectName("changeRange");
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_text, 0, 0);
    grid->addWidget(m_change, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    connect(m_change, &QPushButton::clicked, this, &CRangeBox::OnChangeRange);
    SetRange(m_range);
}

void CRangeBox::SetRange(std::vector<stock_range_entry> range)
{
    if (range.size() > kMaxRangeEntries)
        range.resize(kMaxRangeEntries);
    m_range = std::move(range);
    ShowRangeText();
}

void CRangeBox::ShowRangeText()
{
    m_text->setText(RangeText(m_range));
}

void CRangeBox::OnChangeRange()
{
    CChangeRangeDlg dialog(window());
    if (dialog.exec() == QDialog::Accepted)
        SetRange({dialog.Chosen().entry});
}

std::optional<StockList> SelectionRun::Run(const StockList& stocks, const QString& runningText, const Decision& selects,
                                           Count count)
{
    const CalcBusyScope busy;
    const QScopedValueRollback active(m_active, true);
    m_running = true;
    if (m_display.stockCount)
        m_display.stockCount->setText(QString::number(stocks.size()));
    if (m_display.selectedCount)
        m_display.selectedCount->setText(count == Count::Running ? "0" : "");
    if (m_display.progress) {
        m_display.progress->SetRange(0, int(stocks.size()));
        m_display.progress->SetStep(1);
    }
    StartQuoteRefreshIfDue(kQuoteRefreshSeconds);
    if (m_display.status)
        m_display.status->SetText(runningText);

    // The window shows the run at once: its disabled inputs and the button that stops it.
    PumpEventsNow();
    StockList selected;
    for (size_t i = 0; i < stocks.size(); ++i) {
        if (i % kPumpInterval == 0 && (!DispatchPendingMessages() || !m_running)) {
            ClearCounts();
            return std::nullopt;
        }
        if (const stock_code_record* record = g_stockTable->GetRecord(stocks[i]);
            record && selects(stocks[i], *record)) {
            selected.push_back(stocks[i]);
            if (count == Count::Running)
                ShowSelected(selected.size(), stocks.size());
        }
        if (m_display.progress)
            m_display.progress->StepIt();
    }
    m_running = false;
    // What came in since the last pump gets through before the result is shown. The user's keys and clicks wait, so
    // that a stop pressed now still comes after the run, as one pressed a moment later would.
    PumpEventsNow(EventsLetThrough::AllButTheUsers);
    return selected;
}

void SelectionRun::ShowSelected(size_t selected, size_t total) const
{
    if (m_display.selectedCount)
        m_display.selectedCount->setText(Format("%d/%.1f%%", int(selected), double(selected) * 100.0 / double(total)));
}

void SelectionRun::ClearCounts()
{
    m_running = false;
    if (m_display.progress)
        m_display.progress->SetPos(0);
    if (m_display.selectedCount)
        m_display.selectedCount->clear();
    if (m_display.status)
        m_display.status->SetText("");
}

std::optional<BlockId> ChooseResultBlock(QWidget* parent)
{
    CSelectBlockDlg dialog("请选择板块", std::nullopt, parent);
    if (dialog.exec() != QDialog::Accepted || !ConfirmBlockOverwrite(dialog.Chosen()))
        return std::nullopt;
    return dialog.Chosen();
}

bool SaveSelection(const StockList& selected, BlockId block)
{
    return SaveListAsBlock(selected, block, AfterSaving::Show);
}
