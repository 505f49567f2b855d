#include "terminal/transfer/data_download.h"

#include "platform/files.h"
#include "platform/format.h"
#include "terminal/core/bars/bar_writers.h"
#include "terminal/core/bars/completeness.h"
#include "terminal/core/bars/local_bars.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/security_kind.h"
#include "terminal/core/securities/security_traits.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/core/time/sessions.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/transfer/bar_export.h"
#include "terminal/workspace/main_window.h"

#include <QScopedValueRollback>

namespace {

enum Purpose {
    kDayQuotes = 133,
    kDayBars = 135,
    kIntraday = 137,
    kTextSize = 138,
    kTextBlock = 139,
    kExdayBars = 142,
    kMin5Bars = 143,
    kTextTitles = 157,
    kTextSection = 158,
};

constexpr int kFirstMarketDay = 19901201;
constexpr size_t kQuotesPerRequest = 120;
constexpr int kLargestText = 10 * 1024 * 1024 - 1;

int SameDayOfLastMonth(int date)
{
    return date / 100 % 100 == 1 ? date - 10000 + 1100 : date - 100;
}

QString CheckRange(DateRange range, int earliest, const char* outside)
{
    if (range.first < earliest || range.last > g_tradingDate)
        return outside;
    return range.first > range.last ? "日期选取不合理!" : "";
}

auto Counting(const char* format)
{
    return [format](int done, int total) { return Format(format, done, total); };
}

} // namespace

QString CheckDownloadDates(const DownloadPlan& plan)
{
    QString problem;
    if (!plan.day.empty() || !plan.exday.empty())
        problem = CheckRange(plan.dayRange, kFirstMarketDay, "日期应在19901201和今天之间!");
    if (problem.isEmpty() && !plan.min5.empty())
        problem = CheckRange(plan.min5Range, SameDayOfLastMonth(g_tradingDate), "日期应在最近一个月之内!");
    return problem;
}

std::vector<DateRange> SplitIntoChunks(DateRange range)
{
    constexpr int kFourYears = 40000;
    std::vector<DateRange> chunks;
    for (int first = range.first; first <= range.last; first = chunks.back().last + 1)
        chunks.push_back({first, std::min(range.last, first + kFourYears)});
    return chunks;
}

std::optional<kline_bar> ConvertQuoteToBar(const stock_code_record& record, quote_snapshot quote, int date)
{
    const auto priceOr = [](float price, float other) { return price > kMinPrice ? price : other; };
    const auto fillWith = [&](float price) {
        quote.open = priceOr(quote.open, price);
        quote.high = priceOr(quote.high, price);
        quote.low = priceOr(quote.low, price);
    };
    // An open-end fund has a value on days without a trade.
    if (record.Code().startsWith(record.market == MARKET_SZ ? "16" : "519")) {
        fillWith(quote.prevClose);
        quote.last = priceOr(quote.last, quote.prevClose);
        quote.high = std::max(+quote.high, +quote.last);
        quote.low = std::min(+quote.low, +quote.last);
    } else if (record.market == MARKET_SH && FindEtf(&record)) {
        fillWith(quote.last);
    }

    const bool idle = quote.activity == 0 || (quote.volume == 0 && !IsIndexRecord(&record));
    if (quote.last < kMinPrice || (idle && !IsQuoteComplete(quote)))
        return std::nullopt;
    fillWith(quote.last);
    return MakeDayBar(&record, quote, date);
}

QString CompanyTextPath(const SecurityId& security)
{
    const char* folder = security.market == MARKET_SZ ? "RemoteSZ/" : "RemoteSH/";
    return IsPlainCode(security.code) ? HomePath(Format("%s%s.Txt", folder, security.code)) : QString();
}

CDataDownload::Outcome CDataDownload::Run(DownloadPlan plan)
{
    const QScopedValueRollback downloading(g_downloadingData, true);
    m_plan = std::move(plan);
    DateRange& days = m_plan.dayRange;
    const bool bringsToday = (!m_plan.day.empty() && days.last == g_localDataDate) ||
                             (!m_plan.min5.empty() && m_plan.min5Range.last == g_localDataDate);
    // While the market trades, today's bar is not final yet; the day after its close is, as the offer says.
    if (days.last == g_localDataDate && !g_localDataStale && !IsPastTodaysClose()) {
        days.last = GetPrevWeekday(days.last);
        days.first = std::min(days.first, days.last);
    }

    const bool done = FetchQuotes() && FetchDayBars() && FetchBars(m_plan.exday, days, DownloadKind::Exday) &&
                      FetchBars(WithIndexLast(m_plan.min5), m_plan.min5Range, DownloadKind::Min5) && FetchIntraday() &&
                      FetchCompanyTexts();
    g_todayDayDataComplete |= done && bringsToday;
    return done ? Outcome::Done : m_talk.IsStopped() ? Outcome::Stopped : Outcome::Failed;
}

bool CDataDownload::ForEach(const StockList& stocks, const std::function<QString(int, int)>& status,
                            const std::function<bool(Stock)>& step)
{
    const int total = int(stocks.size());
    for (int i = 0; i < total; ++i) {
        emit Progressed(status(i, total), i, total);
        const Stock record = g_stockTable->GetRecord(stocks[i]);
        if (m_talk.IsStopped() || (record && IsPlainCode(record->Code()) && !step(record)))
            return false;
    }
    return true;
}

// Its files tell how far all the others reach, so they are written only when the others have been.
StockList CDataDownload::WithIndexLast(StockList stocks) const
{
    const StockIndex index = g_stockTable->FindIndex(CompositeIndex().code, CompositeIndex().market);
    if (!stocks.empty() && (std::erase(stocks, index) > 0 || m_plan.wholeMarket))
        stocks.push_back(index);
    return stocks;
}

bool CDataDownload::FetchQuotes()
{
    for (size_t first = 0; first < m_plan.day.size(); first += kQuotesPerRequest) {
        emit Progressed("正在下载当天行情数据..", int(first), int(m_plan.day.size()));
        const auto page = std::span(m_plan.day).subspan(first, std::min(kQuotesPerRequest, m_plan.day.size() - first));
        std::vector<SecurityId> batch;
        for (const StockIndex stock : page)
            if (const Stock record = g_stockTable->GetRecord(stock))
                batch.push_back(record->Id());
        if (!m_talk.Ask(
                kDayQuotes, [&] { return g_quoteProtocol->RequestDayQuotes(batch); },
                [] { g_quoteProtocol->ReadDayQuotes(); }))
            return false;
    }
    return true;
}

bool CDataDownload::FetchDayBars()
{
    const bool onlyToday = m_plan.dayRange.first == g_localDataDate && m_plan.dayRange.last == g_localDataDate;
    return onlyToday ? ConvertQuotes() : FetchBars(WithIndexLast(m_plan.day), m_plan.dayRange, DownloadKind::Day);
}

bool CDataDownload::ConvertQuotes()
{
    const QScopedValueRollback converting(g_convertingData, true);
    const auto convert = [](Stock record) {
        const auto bar = ConvertQuoteToBar(*record, g_stockTable->GetQuote(record), g_localDataDate);
        return (!bar || MergeDayBars(record, {&*bar, 1})) && DispatchPendingMessages();
    };
    return ForEach(
        WithIndexLast(m_plan.day), [](int, int) { return "正在转档盘后数据..."; }, convert);
}

bool CDataDownload::FetchBars(const StockList& stocks, DateRange range, DownloadKind kind)
{
    const auto [purpose, status] =
        kind == DownloadKind::Day     ? std::pair(kDayBars, "正在下载日线数据..[%ld-%ld] %ld/%ld")
        : kind == DownloadKind::Exday ? std::pair(kExdayBars, "正在下载扩展日线数据..[%ld-%ld] %ld/%ld")
                                      : std::pair(kMin5Bars, "正在下载5分钟数据..[%ld-%ld] %ld/%ld");
    for (const DateRange chunk : SplitIntoChunks(range)) {
        const auto fetch = [&, purpose = purpose](Stock record) {
            bool saved = false;
            return m_talk.Ask(
                       purpose, [&] { return g_quoteProtocol->RequestDownload(record, chunk.first, chunk.last, kind); },
                       [&] { saved = g_quoteProtocol->SaveDownloadAnswer(record); }) &&
                   saved;
        };
        const auto text = [&, status = status](int done, int total) {
            return Format(status, chunk.first, chunk.last, done, total);
        };
        if (!ForEach(stocks, text, fetch))
            return false;
    }
    return true;
}

bool CDataDownload::FetchIntraday()
{
    return ForEach(m_plan.intraday, Counting("正在下载分时图数据.. %d/%d"), [this](Stock record) {
        return m_talk.Ask(
            kIntraday, [=] { return g_quoteProtocol->RequestMinuteData(record); },
            [=] { g_quoteProtocol->ReadMinuteData(record); });
    });
}

bool CDataDownload::FetchCompanyTexts()
{
    const bool inSections =
        g_settings.f10Segment && g_f10SectionsSupported && HasServerFeature(ServerFeature::FundQuotes);
    StockList wanted;
    const auto search = [&](Stock record) {
        int size = 0;
        const bool answered = m_talk.Ask(
            kTextSize, [=] { return g_quoteProtocol->RequestCompanyInfo(record->Id()); },
            [&] { size = g_quoteProtocol->ReadAnswerStatus().value; });
        if (size > 0 && size <= kLargestText && size != FileSize(CompanyTextPath(record->Id())))
            wanted.push_back(g_stockTable->GetIndex(record));
        return answered;
    };
    if (inSections)
        wanted = m_plan.companyTexts;
    else if (!ForEach(m_plan.companyTexts, Counting("正在搜索个股资料.. %d/%d"), search))
        return false;

    return ForEach(wanted, Counting("正在下载个股资料.. %d/%d"), [&](Stock record) {
        const auto text = inSections ? FetchTextInSections(record->Id()) : FetchTextInBlocks(record->Id());
        return text && (text->isEmpty() || SaveFile(CompanyTextPath(record->Id()), *text));
    });
}

std::optional<QByteArray> CDataDownload::FetchTextInSections(const SecurityId& security)
{
    const int source = m_plan.textSource;
    std::vector<company_info_category> titles;
    if (!m_talk.Ask(
            kTextTitles, [&] { return g_quoteProtocol->RequestCompanyInfoCategory(security, source); },
            [&] { titles = g_quoteProtocol->ReadCompanyInfoTitles(); }))
        return std::nullopt;

    QByteArray text;
    for (int i = 0; i < std::ssize(titles); ++i)
        if (!m_talk.Ask(
                kTextSection,
                [&] { return g_quoteProtocol->RequestCompanyInfoSection(security, source, i, titles[i]); },
                [&] { text += g_quoteProtocol->ReadCompanyInfoText().replace('\0', ' ') + "\n\n"; }))
            return std::nullopt;
    return text;
}

std::optional<QByteArray> CDataDownload::FetchTextInBlocks(const SecurityId& security)
{
    const qsizetype fullBlock = g_f10LargeBlocks ? 10240 : 2048;
    QByteArray text;
    QByteArray block;
    do {
        const auto request = [&] {
            return g_quoteProtocol->RequestCompanyInfoBlock(security, int(text.size()), g_f10LargeBlocks);
        };
        if (text.size() > kLargestText ||
            !m_talk.Ask(kTextBlock, request, [&] { block = g_quoteProtocol->ReadAnswerText().Part(); }))
            return std::nullopt;
        text += block;
    } while (block.size() == fullBlock);
    return text;
}
