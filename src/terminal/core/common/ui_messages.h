// The numbers of the messages between frame, views, units and connections (SendMsg and PostMsg).
#pragma once

enum TerminalMessage : int {
    // From the connections and the login.
    UM_ORDER_MODULE_VERIFIED = 1245,
    UM_TRADE_LIBRARY_VERIFIED = 1246,
    UM_SOCKET_CONNECTED = 2334,
    UM_QUOTE_DISCONNECTED = 4044,
    UM_HQ_ANSWER = 4045, // wParam: the channel; to a unit, the request kind that it gave, and lParam 1 when it failed
    UM_LOGIN_CONNECTION_FAILED = 4053,
    UM_LOGIN_TRY_NEXT_HOST = 4056,
    UM_CONNECTION_CLOSED = 6160,
    UM_SERVER_INITIALISING = 6913,
    UM_PUSH_DATA = 7169,

    // To the main frame and its bars.
    UM_TOOL_DIALOG_CLOSED = 167,
    UM_PAGE_SELECTED = 2578,
    UM_REFRESH_QUOTES_DIALOG = 4058,
    UM_SET_TOOLBAR_SET = 5137,
    UM_SHOW_STOCK_BLOCKS = 6040, // wParam: a stock index
    UM_SHOW_RATINGS = 6042,      // likewise
    UM_FRAME_COMMAND = 6400,
    UM_ASSIST_SHOW = 6432,
    UM_MODULE_REQUEST = 6434,
    UM_ASSIST_BACK = 6464,
    UM_ASSIST_FORWARD = 6465,
    UM_ASSIST_RELOAD = 6466,
    UM_FLASH_BUY = 6471, // wParam: the function, lParam: a stock index
    UM_FLASH_SELL = 6472,
    UM_ORDER_STOCK = 6473, // lParam: a stock index

    // To views.
    UM_WARN_ALERT = 137,
    UM_WEB_NAVIGATE = 2133,
    UM_FORMULAS_CHANGED = 2136,
    UM_STOCK_DROPPED = 2137,
    UM_SHOW_STOCK = 2226,
    UM_EXEC_FUNCTION = 2229, // wParam: a function code
    UM_JBFX_SHOW_STOCK = 2231,
    UM_SHOW_STOCK_FUNCTION = 2234, // shows the current security, then runs the function in wParam
    UM_REPAINT_UNITS = 2238,
    UM_RECALC_UNITS = 2247,
    UM_GRID_SHOW_RANKING = 2260, // wParam: the ranking kind, lParam: the category
    UM_BLOCK_CONTENTS_CHANGED = 4054,
    UM_BIGMENU_REFRESH = 6037,
    UM_MENU_HOME = 6039,
    UM_GRID_TABS_CHANGED = 6041,
    UM_CJZX_SHOW = 6402,
    UM_GRID_SHOW_SECTOR = 9001, // wParam: a range number; -2 own stocks, -1 condition stocks

    // From a unit to its view.
    UM_STAMP_REQUEST_SERIAL = 4050, // before every request
    UM_CURSOR_DAY = 5083,
    UM_UNIT_RELAY = 5087,

    // To units.
    UM_RANKING_CATEGORY = 203,
    UM_ADD_OVERLAY = 1127,
    UM_REMOVE_OVERLAYS = 1152,
    UM_MULTIDAY_CHANGED = 1153,
    UM_AUTO_OVERLAY = 1154,
    UM_STOCK_PUSHED = 2233, // wParam: a stock index
    UM_SET_CURSOR_MODE = 2244,
    UM_GET_CURSOR_MODE = 2245,
    UM_MOVE_CURSOR = 2246,
    UM_INFO_MINE = 2259,
    UM_NEXT_RELATED_STOCK = 2263,
    UM_RANGE_STATISTICS = 2264,
    UM_SET_STOCK = 5084,
    UM_GET_STOCK = 5085,
    UM_REQUEST_DATA = 5086,
    UM_DATA_PUSHED = 5088,
    UM_SET_SELECTED = 5089,
    UM_GET_SELECTED = 5090,
    UM_CYCLE_LOWER_PANE = 5094,
    UM_SET_HISTORY_DATE = 5095, // wParam: a date, or 0 for today's live data
    UM_GET_HISTORY_DATE = 5096,
    UM_SYNC_CURSOR_MODE = 5099,
    UM_SYNC_TIME = 5104,
    UM_SYNC_POSITION = 5105,
    UM_RANKING_REFRESH = 5112,
    UM_LEAVE_CURSOR = 5136,
    UM_MOUSE_LEAVE_UNIT = 6162,

    // To the K-line unit.
    UM_KLINE_SET_PERIOD = 1124,
    UM_KLINE_SET_AXIS = 1125,
    UM_KLINE_MAIN_INDEX = 1126,
    UM_KLINE_ADJUST_PARAMS = 1128,
    UM_KLINE_MENU_INDEX = 1129,
    UM_KLINE_CHOOSE_INDEX = 1130,
    UM_KLINE_LINE_COLOUR = 1131,
    UM_KLINE_REAPPLY_INDEX = 1132,
    UM_KLINE_TAB_INDEX = 1133,
    UM_KLINE_TAB_SPECIAL = 1134,
    UM_KLINE_SET_INDICATION = 1135,
    UM_KLINE_EDIT_FORMULA = 1136,
    UM_KLINE_INDEX_NOTE = 1137,
    UM_KLINE_DELETE_INDICATION = 1138,
    UM_INDEX_PARAM_CHANGED = 1139,
    UM_PARAMS_RESTORE = 1140,
    UM_HISTORY_RECALL = 1142,
    UM_KLINE_RANGE_STATISTICS = 1143,
    UM_SET_PANE_COUNT = 1145,
    UM_KLINE_SET_ADJUST = 1149,
    UM_KLINE_INIT_PERIOD = 2249,
    UM_KLINE_INIT_INDEX = 2250,
    UM_KLINE_STEP_DAY = 5097,
};

// Messages known by name, so that the information client and other processes can send them.
constexpr char kSendMineMessage[] = "SendMineMessage";
constexpr char kReReadGGBWMessage[] = "ReReadGGBWMessage";
constexpr char kReqFLZLMessage[] = "ReqFLZLMessage";
constexpr char kHqMineInfoMessage[] = "HqMineInfoMesssage";
constexpr char kSendCjzxMessage[] = "SendCjzxMessage";
