// Fills the local market data from the quote server. No widgets: the dialog makes the plan and shows the progress.
#pragma once

#include "terminal/core/bars/bar_files.h"
#include "terminal/quote_session/protocol/quote_protocol.h"
#include "terminal/transfer/server_talk.h"

// A step whose list is empty is left out.
struct DownloadPlan {
    StockList day;
    StockList exday;
    StockList min5;
    StockList intraday;
    StockList companyTexts;
    DateRange dayRange;
    DateRange min5Range;
    bool wholeMarket = false;
    int textSource = 0;
};

// What is wrong with the dates of the steps that it has; empty when nothing is.
QString CheckDownloadDates(const DownloadPlan& plan);
// Of at most four years each.
std::vector<DateRange> SplitIntoChunks(DateRange range);
// The day's bar from the closing quote; nothing for a security that did not trade.
std::optional<kline_bar> ConvertQuoteToBar(const stock_code_record& record, quote_snapshot quote, int date);
// Empty for a code that cannot stand in a file's name.
QString CompanyTextPath(const SecurityId& security);

class CDataDownload : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Done, Failed, Stopped };

    // Lets events through, and returns at the end. Each file is whole at every moment.
    Outcome Run(DownloadPlan plan);
    void Stop() { m_talk.Stop(); }

signals:
    void Progressed(const QString& status, int done, int total);

private:
    using Stock = const stock_code_record*;

    // `status` gets the position and the length of the list. Stops at the first false.
    bool ForEach(const StockList& stocks, const std::function<QString(int, int)>& status,
                 const std::function<bool(Stock)>& step);
    StockList WithIndexLast(StockList stocks) const;

    bool FetchQuotes();
    bool FetchDayBars();
    bool ConvertQuotes();
    bool FetchBars(const StockList& stocks, DateRange range, DownloadKind kind);
    bool FetchIntraday();
    bool FetchCompanyTexts();
    std::optional<QByteArray> FetchTextInSections(const SecurityId& security);
    std::optional<QByteArray> FetchTextInBlocks(const SecurityId& security);

    DownloadPlan m_plan;
    ServerTalk m_talk{SerialOwner::DataDownloadDialog};
};
