#include "terminal/workspace/module_requests.h"

#include "libs/formula/calc_data.h"
#include "platform/bytes.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/workspace/main_window.h"

namespace {

void OfferStocks(ByteReader entries)
{
    while (entries.Remaining() >= qsizetype(sizeof(calc_code))) {
        const auto entry = entries.Read<calc_code>();
        if (const StockIndex stock = g_stockTable->FindIndex(entry.code.Text(), entry.market); stock != kNoStock)
            g_moduleStocks.push_back(stock);
    }
    PostMsg(g_mainWindow, UM_MODULE_REQUEST, std::ssize(g_moduleStocks) << 16 | kModuleOfferStocks);
}

void RunCommand(QByteArrayView text)
{
    if (text.empty() || !g_mainWindow)
        return;
    if (g_isTradingMaximized && g_isTradingMaximized()) {
        ShowMessageBox("独立交易方式和交易全屏状态下,不能使用此功能");
        return;
    }
    g_commandText = FromGbk(text);
    SendToFrame(UM_FRAME_COMMAND, kFrameCommandKindText, kFrameCommandFromText);
}

} // namespace

int32_t HandleModuleRequest(const char* code, int16_t market, const char* data, int32_t length, int32_t type, int32_t,
                            MsgParam lParam)
{
    g_moduleSecurity = {market, FromGbk(code)};
    g_moduleStocks.clear();
    const QByteArrayView bytes(data, data ? std::max(length, 0) : 0);
    switch (type) {
    case kModuleOfferStocks: OfferStocks(bytes); break;
    case kModuleCommand: RunCommand(bytes); break;
    case kModuleIsOwnStock: {
        const stock_code_record* record = g_stockTable->FindRecord(g_moduleSecurity.code, market);
        return !record || IsInOwnList(record);
    }
    case kModuleAddOwnStock: AddStockToBlock(BlockId::Own(), g_moduleSecurity.code, market); break;
    default: PostMsg(g_mainWindow, UM_MODULE_REQUEST, type, lParam);
    }
    return 1;
}

int32_t GetModuleStockInfo(const char* code, int16_t market, char* name, float* last, float* prevClose)
{
    const stock_code_record* record = g_stockTable->FindRecord(FromGbk(code), market);
    const quote_snapshot quote = g_stockTable->GetQuote(record);
    if (name) {
        constexpr int kLongestName = sizeof record->name - 1;
        qstrcpy(name, ToGbk(LeftGbk(record ? record->Name() : FromGbk(code), kLongestName)).constData());
    }
    if (last)
        *last = quote.last;
    if (prevClose)
        *prevClose = quote.prevClose;
    return 1;
}
