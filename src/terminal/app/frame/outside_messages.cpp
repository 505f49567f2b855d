#include "terminal/app/frame/outside_messages.h"

#include "platform/format.h"
#include "terminal/app/trading/order_window.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"
#include "terminal/workspace/view_registry.h"

#include <QApplication>

namespace {

constexpr char kQueryMessage[] = "Query_Trade_Stock_Code";
constexpr int kMarketUnit = 1'000'000;
constexpr int kShenzhenDigit = 6;

const stock_code_record* RecordOfNumber(qint64 number)
{
    const qint64 market = number / kMarketUnit - kShenzhenDigit;
    const bool known = market == MARKET_SZ || market == MARKET_SH;
    return known ? g_stockTable->FindRecord(Format("%06d", number % kMarketUnit), int(market)) : nullptr;
}

qint64 NumberOfRecord(const stock_code_record* record)
{
    const bool known = record && IsMainMarket(record->market);
    return known ? (kShenzhenDigit + record->market) * kMarketUnit + ParseInt(record->Code()) : 0;
}

void AnswerQuery(const stock_code_record* followed, uint32_t asker)
{
    if (followed)
        BindOrderWindow(followed->Id(), OrderQuoteForm::Integer,
                        [asker](const QByteArray& quote) { return Endpoint::SendCopyData(asker, 0, quote); });
    else
        Endpoint::Post(asker, kQueryMessage, NumberOfRecord(g_stockTable->GetRecord(GetActiveViewStock())));
}

} // namespace

COutsideMessages::COutsideMessages(QObject* parent) : Endpoint(parent)
{
    connect(this, &Endpoint::MessageReceived, this, &COutsideMessages::OnMessage);
}

void COutsideMessages::OnMessage(const QString& name, qint64 wParam, qint64 lParam)
{
    // A dialog works on what the view behind it shows.
    const bool idle = !QApplication::activeModalWidget();
    if (name == "Stock" && idle && RecordOfNumber(wParam)) {
        JumpToStock(g_stockTable->GetIndex(RecordOfNumber(wParam)));
    } else if (name == kQueryMessage && lParam != 0) {
        AnswerQuery(RecordOfNumber(wParam), uint32_t(lParam));
    } else if (name == "Kqv_Refresh_AllHQ" && idle) {
        g_commands.Post(CMD_REFRESH_QUOTES);
    } else if (name == "_CLOSECLIENT") {
        CloseWithoutAsking();
    }
}
