// A view or page that only records what reaches it.
#pragma once

#include "terminal/workspace/terminal_view.h"

#include <tuple>
#include <vector>

struct RecordingView : CTerminalView {
    using Message = std::tuple<int, MsgParam, MsgParam>;

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override
    {
        messages.emplace_back(message, wParam, lParam);
        return 1;
    }
    bool ShowStock(StockIndex shown) override
    {
        stock = shown;
        return true;
    }

    std::vector<Message> messages;
    StockIndex stock = kNoStock;
};
