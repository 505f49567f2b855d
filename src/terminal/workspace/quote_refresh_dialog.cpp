#include "terminal/workspace/quote_refresh_dialog.h"

#include "platform/clock_timer.h"
#include "platform/wait.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/frame_events.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/request_owner.h"

#include <QProgressDialog>

#include <numeric>

namespace {

using namespace std::chrono_literals;

constexpr int kBatchSize = 80;
constexpr int kPurpose = 0; // waits its turn in the queue, so it is never refused

class CQuoteRefreshDlg : public QProgressDialog, public MessageReceiver {
public:
    // `request` asks for the batch of that number.
    CQuoteRefreshDlg(int batchCount, std::function<bool(int)> request)
        : QProgressDialog("正在刷新行情,请稍候...", "取消", 0, batchCount, g_mainWindow), m_request(std::move(request))
    {
        setWindowTitle("刷新行情");
        setAutoReset(false);
        setFixedSize(sizeHint());
        connect(this, &QProgressDialog::canceled, this, &QDialog::reject);
        connect(this, &QDialog::finished, this, [this] { m_finished = true; });
        connect(&FrameEvents::Instance(), &FrameEvents::ConnectionChanged, this, &QDialog::reject);
    }

    bool Run() { return g_isOnline && (maximum() == 0 || (AskForBatch() && ShowModal() == Accepted)); }
    const StockList& Answered() const { return m_answered; }

    MsgResult ProcessMsg(int message, MsgParam, MsgParam) override
    {
        if (message != UM_HQ_ANSWER)
            return 0;
        for (const grid_quote_entry& entry : g_quoteProtocol->ReadGridQuotes())
            if (entry.record)
                m_answered.push_back(g_stockTable->GetIndex(entry.record));
        if (++m_done == maximum())
            accept();
        else if (AskForBatch())
            setValue(m_done);
        else
            reject();
        return 1;
    }

private:
    // The answers often come at once: then no window shows, which would flash for a moment.
    int ShowModal()
    {
        constexpr auto kQuickRefresh = 400ms;
        setWindowModality(Qt::ApplicationModal);
        if (!WaitUnseen([this] { return m_finished; }, kQuickRefresh))
            ShowPainted(*this);
        return isVisible() ? exec() : result();
    }

    bool AskForBatch()
    {
        m_timeLimit.Start(15s, [this] { reject(); });
        m_requests.Stamp(kPurpose);
        return m_request(m_done);
    }

    std::function<bool(int)> m_request;
    RequestOwner m_requests{this, SerialOwner::QuoteRefreshDialog};
    ClockTimer m_timeLimit;
    int m_done = 0;
    bool m_finished = false;
    StockList m_answered;
};

} // namespace

bool RefreshQuotes(const StockList& stocks)
{
    std::vector<std::vector<SecurityId>> batches;
    for (const StockIndex stock : stocks) {
        const stock_code_record* record = g_stockTable->GetRecord(stock);
        if (!record || !IsMainMarket(record->market))
            continue;
        if (batches.empty() || batches.back().size() == kBatchSize)
            batches.emplace_back();
        batches.back().push_back(record->Id());
    }
    const auto request = [&](int batch) { return g_quoteProtocol->RequestGridQuotes(batches[batch]); };
    return CQuoteRefreshDlg(int(batches.size()), request).Run();
}

bool RefreshAllQuotes()
{
    StockList stocks(g_stockTable->GetStockCount());
    std::iota(stocks.begin(), stocks.end(), 0);
    return RefreshQuotes(stocks);
}

StockList FetchSortedPage(grid_page_request page)
{
    page.rowCount = std::min(page.rowCount, kBatchSize);
    CQuoteRefreshDlg dialog(1, [&](int) { return g_quoteProtocol->RequestGridPage(page); });
    return dialog.Run() ? dialog.Answered() : StockList();
}
