#include "terminal/workspace/module_requests.h"

#include "support/prompt_script.h"
#include "support/terminal/securities.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/workspace/main_window.h"

#include <QScopedValueRollback>

namespace {

using testing::ElementsAre;
using Message = std::tuple<int, MsgParam, MsgParam>;

struct RecordingFrame : QWidget, MessageReceiver {
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override
    {
        received.emplace_back(message, wParam, lParam);
        return 0;
    }
    std::vector<Message> received;
};

class ModuleRequests : public SecuritiesTest {
protected:
    ModuleRequests()
    {
        g_mainWindow = &m_frame;
        LoadMyStocks();
    }

    static int Request(int type, QByteArrayView data = {}, const char* code = "600000")
    {
        const int result = HandleModuleRequest(code, MARKET_SH, data.data(), int(data.size()), type, 0, 7);
        DeliverEvents();
        return result;
    }

    RecordingFrame m_frame;
};

TEST_F(ModuleRequests, ReachTheFrame)
{
    Request(kModuleOfferStocks, "\001600839\001123456\001600000\001600");
    EXPECT_THAT(g_moduleStocks, ElementsAre(kShTv, kShBank));
    Request(11);
    Request(kModuleCommand, "open");
    EXPECT_EQ(g_commandText, "open");

    const QScopedValueRollback<std::function<bool()>> trading(g_isTradingMaximized, [] { return true; });
    Answer("不能使用此功能");
    Request(kModuleCommand, "open");
    EXPECT_THAT(m_frame.received, ElementsAre(Message(UM_MODULE_REQUEST, 0x2000E, 0), Message(UM_MODULE_REQUEST, 11, 7),
                                              Message(UM_FRAME_COMMAND, 5, -1)));
}

TEST_F(ModuleRequests, TellOfSecuritiesAndTheOwnList)
{
    EXPECT_EQ(Request(kModuleIsOwnStock), 0);
    Request(kModuleAddOwnStock);
    EXPECT_EQ(Request(kModuleIsOwnStock), 1);
    EXPECT_EQ(Request(kModuleIsOwnStock, {}, "123456"), 1);

    GbkText<17> name;
    float prevClose = 0;
    GetModuleStockInfo("600000", MARKET_SH, name.bytes, nullptr, &prevClose);
    EXPECT_EQ(std::pair(name.Text(), prevClose), std::pair(QString("浦发银行"), 8.F));
    GetModuleStockInfo("123456", MARKET_SH, name.bytes, nullptr, &prevClose);
    EXPECT_EQ(std::pair(name.Text(), prevClose), std::pair(QString("123456"), 0.F));
}

} // namespace
