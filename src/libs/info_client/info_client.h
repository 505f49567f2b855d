// The information client: dated news about a security ("mines") and diary titles, read from a folder.
#pragma once

#include "libs/info_client/scheme_records.h"
#include "platform/gbk.h"

#include <QObject>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Which chart an answer is meant for.
enum MineKind : int16_t {
    MINE_INTRADAY = 1,
    MINE_KLINE = 2,
};

struct [[gnu::packed]] ext_info_title {
    int16_t market = 0;
    MineKind kind = MINE_KLINE;
    GbkText<6> code;
    int32_t date = 0; // yyyymmdd
    int32_t time = 0; // hhmmss
    GbkText<138> title;
};
static_assert(sizeof(ext_info_title) == 156);

struct [[gnu::packed]] ext_ggbw_title {
    int16_t market = 0;
    GbkText<10> code;
    int32_t date = 0;
    int32_t time = 0;
    int32_t reserved = 0;
    GbkText<80> title;
};
static_assert(sizeof(ext_ggbw_title) == 104);

// The folder in the installation, and its files. A line is "market|code|yyyymmdd|hhmmss|title|text", in GBK.
constexpr char kInfoFolder[] = "info";
constexpr char kInfoMineFile[] = "mines.txt";
constexpr char kInfoDiaryFile[] = "diary.txt";

class InfoNotices : public QObject {
    Q_OBJECT
signals:
    // An answer is ready for INFO_GetMineTitle, and stays until the next one. It is about the security whose code has
    // this MineCodeNumber.
    void SendMineMessage(int codeNumber);
    // INFO_Connect after INFO_DisConnect: the information host may be asked again, so whatever was answered without
    // it (the kept copies, a reason) is worth asking anew.
    void CameOnline();
    // INFO_Scheme has handed over other colours or fonts.
    void SchemeChanged();
};
InfoNotices* INFO_Notices();

// The number formed by the code's characters after the first two: 839 for "600839".
int MineCodeNumber(const QString& code);

void INFO_Init(const QString& homeDirectory);

// The colours, fonts and menu style in which the client's areas are to be shown, as the host hands them over.
struct info_scheme {
    tag_OP_Scheme_Color colors;
    tag_OP_Scheme_Font fonts;
    tag_OP_Scheme_Menu menu;
};
void INFO_Scheme(tag_OP_Scheme_Color colors, tag_OP_Scheme_Font fonts, tag_OP_Scheme_Menu menu);
// None until the host has handed one over.
const std::optional<info_scheme>& INFO_GetScheme();
// False when the installation has no such folder.
bool INFO_Connect();
// Drops the answers that are still to come.
void INFO_DisConnect();
bool INFO_IsConnect();
// Between INFO_Connect and INFO_DisConnect, also without the folder: the information host may then be asked.
bool INFO_IsOnline();

// Answered from the event loop, also when there is no title. A date of 0 leaves that end open.
void INFO_AskMineTitle(int market, const QString& code, MineKind kind, int firstDate = 0, int lastDate = 0);
// The last answer, newest first.
int INFO_GetMineNum();
std::vector<ext_info_title> INFO_GetMineTitle();

constexpr int kMaxGgbwTitles = 350;
// Newest first.
std::vector<ext_ggbw_title> INFO_GetGGBWTitle(int market, const QString& code, int maxCount = kMaxGgbwTitles);

// The text under a title; empty when it has none.
QString INFO_GetText(const ext_info_title& title);
QString INFO_GetText(const ext_ggbw_title& title);
// The texts under titles, in their order, reading the file once for each security among them.
std::vector<QString> INFO_GetTexts(std::span<const ext_info_title> titles);
std::vector<QString> INFO_GetTexts(std::span<const ext_ggbw_title> titles);
