#include "terminal/core/settings/setting_table.h"

#include "platform/format.h"

#include <algorithm>

namespace {

constexpr SettingLimits Within(int min, int max)
{
    return {min, max};
}

constexpr SettingLimits Clamped(int min, int max)
{
    return {min, max, true};
}

constexpr SettingLimits Length(int bytes)
{
    return {0, bytes};
}

constexpr SettingLimits kPositive{1}; // divisors and steps
constexpr SettingLimits kFormulaName = Length(12);
constexpr bool kInverted = true;

// The keys' odd spellings are those of the files in use.
std::vector<Setting> SingleSettings(user_settings& s)
{
    return {
        {"NetCondition", &s.netCondition, Within(0, 3), "", false, {"低速网络", "中速网络", "较快网络", "快速网络"}},
        {"StartTips", &s.startTips},
        {"TipFilePos", &s.tipFilePos},
        {"AutoPageTime", &s.autoPageTime, Within(4, 600), "自动换页时间"},
        {"HQRefreshTime", &s.hqRefreshTime, Within(4, 60), "行情表刷新时间"},
        {"StatusRefreshTime", &s.statusRefreshTime, Within(5, 60), "状态栏刷新时间"},
        {"ZFPeriod", &s.zfPeriod, Within(1, 60), "涨速周期分钟数"},
        {"nTreePosition", &s.treePosition, Within(0, 1)},
        {"bTreeShow", &s.treeShow},
        {"nRestPosition", &s.restPosition, Within(0, 1)},
        {"bRestShow", &s.restShow},
        {"bToolBarShow", &s.toolBarShow},
        {"LastTreeSel", &s.lastTreeSel},
        {"LastRestSel", &s.lastRestSel},
        {"bStatusBarShow", &s.statusBarShow},
        {"FirstGPType", &s.firstGpType, Within(-1, 18)},
        {"FirstBlockFlag", &s.firstBlockFlag},
        {"FirstHisGPType", &s.firstHisGpType, Within(-1, 18)},
        {"FirstHisBlockFlag", &s.firstHisBlockFlag},
        {"CurrentJBM", &s.currentJbm},
        {"HQX", &s.hqX},
        {"HQY", &s.hqY},
        {"HQMINIMIZE", &s.hqMinimize},
        {"MainZb", &s.mainZb, Within(0, 4)},
        {"ShowKGap", &s.showKGap, {}, "提示分析图中的最新缺口"},
        {"ShowMmpChg", &s.showMmpChg, {}, "提示买卖盘的委托量变动"},
        {"RealUPK", &s.realUpK},
        {"InitKNum", &s.initKNum, {}, "锁定分析图中初始K线数"},
        {"HasPopTip", &s.hasPopTip, {}, "退出系统时提示用户确认"},
        {"FullScreenNotify", &s.fullScreenNotify},
        {"AddBlockPrompt", &s.addBlockPrompt},
        {"LockHQSort", &s.lockHqSort, {}, "在报价分析中锁定排序状态"},
        {"ShowBS", &s.showBs, {}, "成交明细中显示B,S买卖标记"},
        {"Tick2Priority", &s.tick2Priority},
        {"BigVol", &s.bigVol},
        // Read and written for the file; nothing follows it, so the options do not offer it.
        {"PinAssistPad", &s.pinAssistPad},
        {"CheckUrgentDate", &s.checkUrgentDate},
        {"CheckUrgent", &s.checkUrgent},
        {"TxtFontSize", &s.txtFontSize, Clamped(1, 50)},
        {"TxtColor", &s.txtColor},
        {"XHidden", &s.xHidden, {}, "纵坐标线"},
        {"YHidden", &s.yHidden, {}, "横坐标线"},
        {"FirstChartZb", &s.firstChartZb, kFormulaName},
        {"LastExp", &s.lastExp, kFormulaName},
        {"LastKLine", &s.lastKLine, kFormulaName},
        {"LastZBSort", &s.lastZbSort, kFormulaName},
        {"FixedWidth", &s.fixedWidth, Within(158, 300)},
        {"FixedWidth2", &s.fixedWidth2, Within(172, 300)},
        {"MulNum", &s.mulNum},
        {"HasZBFlag", &s.hasZbFlag, {}, "指标值涨跌指示"},
        {"MinNNum", &s.minNNum, kPositive},
        {"DayNNum", &s.dayNNum, kPositive},
        {"HLIGHTAMOUT", &s.hlightAmout, {}, "盘口高亮成交额"},
        {"HLIGHTNOWVOL", &s.hlightNowVol, {}, "现量高亮成交量"},
        {"VOLTQ", &s.volTq, {}, "分析图成交量复权"},
        {"GZPERMIN", &s.gzPerMin},
        {"ZBWINNUM", &s.zbWinNum},
        {"WarnSwitch", &s.warnSwitch},
        {"TjWarnSwitch", &s.tjWarnSwitch},
        {"NotifyDownLoad", &s.notifyDownLoad, {}, "收市后退出系统提示下载日线"},
        {"Day_WriteDisk", &s.dayWriteDisk},
        {"HisViewTQ", &s.hisViewTq, {}, "报表精确复权"},
        {"FindRadio", &s.findRadio, Within(0, 1)},
        {"ToolBarPos", &s.toolBarPos, Within(0, 3)},
        {"AutoHideBar", &s.autoHideBar, {}, "工具栏位置在上并自动隐藏"},
        {"ShowHqMine", &s.showHqMine, {}, "行情表显示雷标记"},
        {"DrawBlue", &s.drawBlue, {}, "行情表价变蓝色反显"},
        {"LongHighLine", &s.longHighLine, {}, "使用实心选中矩", kInverted},
        {"HasMovingInfo", &s.hasMovingInfo},
        {"DiffVolColor", &s.diffVolColor, {}, "分时图中成交量颜色区分显示"},
        {"MenuMode", &s.menuMode, Within(0, 1), "", false, {"传统菜单", "XP风格"}},
        {"ExtendXPStyle", &s.extendXpStyle, {}, "增强质感"},
        {"ClassXP", &s.classXp, {}, "控件界面XP化(重进生效)"},
        {"Min2Tray", &s.min2Tray, {}, "最小化到托盘区"},
        {"BigVolTick", &s.bigVolTick, {}, "主力大单成交门限值"},
        {"JiangEnStep", &s.jiangEnStep},
        {"JiangEnMode", &s.jiangEnMode, Within(0, 1)},
        {"CBSwitch", &s.cbSwitch, Within(0, 2)},
        {"UseAutoConnect", &s.useAutoConnect, {}, "掉线不提示,在后台自动重连"},
        {"ActTogether", &s.actTogether, {}, "个股信息地雷和资料等联动"},
        {"FxtShowInfoDlg", &s.fxtShowInfoDlg, {}, "在分析图中移动时显示行情小窗口"},
        {"FxtShowTab", &s.fxtShowTab, {}, "在分析图中显示常用指标切换按钮"},
        {"TranparentTab", &s.tranparentTab, {}, "采用透明切换按钮"},
        {"LastLoginType", &s.lastLoginType},
        {"AWeekNoHint", &s.aWeekNoHint},
        {"NoHintStartDate", &s.noHintStartDate},
        {"NoXHCol", &s.noXhCol, {}, "不显示报价和报表中的序号列"},
        {"NoHScroll", &s.noHScroll},
        {"NoVScroll", &s.noVScroll},
        {"SaveZH", &s.saveZh},
        {"WhichZHType", &s.whichZhType},
        {"SaveZHStr", &s.saveZhStr, Length(18)},
        {"ShowJUNJ", &s.showJunj, {}, "显示委比,委差等", kInverted},
        {"CurBlockFlag", &s.curBlockFlag},
        {"F10Segment", &s.f10Segment, {}, "个股资料分段浏览(资料小时可不设置)"},
        {"PerScale", &s.perScale, kPositive, "等比坐标间隔"},
        {"PerSect", &s.perSect, kPositive, "等分坐标份数"},
        {"PillarBSChart", &s.pillarBsChart, {}, "买卖盘用柱图显示"},
        {"BoldZSTLine", &s.boldZstLine, {}, "分时走势线使用粗线"},
        {"BigHQ", &s.bigHq, {}, "行情信息区大字布局模式"},
        {"LeftHQInfo", &s.leftHqInfo, {}, "行情等信息放在左边"},
        {"TQType", &s.tqType},
        {"BeFixedXAxis", &s.beFixedXAxis, {}, "固定间隔"},
        {"FixedXAxisNum", &s.fixedXAxisNum},
        {"PartTQ", &s.partTq},
        {"TqStart", &s.tqStart},
        {"MainAxis", &s.mainAxis},
        {"DrawMainZb", &s.drawMainZb},
        {"UserDef_CudPad", &s.userDefCudPad, Length(63)},
        {"PersonalPath", &s.personalPath, Length(259)},
        {"GridHZType", &s.gridHzType},
        {"ZHStyle", &s.zhStyle},
        {"ZBReportSortIndex", &s.zbReportSortIndex},
        {"ShowFySwitch", &s.showFySwitch},
        {"Embed_LastZhType", &s.embedLastZhType},
        {"Embed_LastYYBSel", &s.embedLastYybSel},
        {"Embed_LastAqfs", &s.embedLastAqfs},
    };
}

std::vector<Setting> NumberedSettings(user_settings& s)
{
    std::vector<Setting> rows;
    for (int number = 1; int& days : s.qrParams)
        // NOLINTNEXTLINE(performance-inefficient-vector-operation): built once at the start, from four lists
        rows.push_back({Format("QRParam%d", number++), &days, Clamped(1, 299)});
    for (int slot = 0; QString & name : s.favUseZb)
        rows.push_back({Format("FavUseZb%02d", slot++), &name, kFormulaName});

    const std::pair<font_setting*, const char*> fonts[] = {
        {&s.reportFont, "报表字"}, {&s.chartFont, "图形字"}, {&s.infoFont, "资讯字"}, {&s.messageFont, "信息字"}};
    for (int number = 1; const auto& [font, caption] : fonts) {
        rows.push_back({Format("FONTNAME%d", number), &font->name, Length(37), caption});
        rows.push_back({Format("FONTSIZE%d", number), &font->size});
        rows.push_back({Format("FontWeigth%d", number++), &font->weight});
    }
    for (int number = 1; status_index & index : s.statusIndexes) {
        rows.push_back({Format("StatusGP%d_Script", number), &index.caption, Length(8)});
        rows.push_back({Format("StatusGP%d_SetCode", number), &index.setCode});
        rows.push_back({Format("StatusGP%d_Code", number++), &index.code, Length(6)});
    }
    return rows;
}

std::vector<Setting> UnsavedSettings(user_settings& s)
{
    std::vector<Setting> rows = {
        {"SimpleMode", &s.simpleMode},
        {"EXTERNINFO", &s.externInfo},
        {"ExternInvest", &s.externInvest},
        {"BigStatusBar", &s.bigStatusBar, {}, "大字体显示状态栏(重进生效)"},
        {"nOftenUseZb", &s.oftenUseZbCount, Clamped(0, int(s.oftenUseZb.size()))},
    };
    for (int slot = 0; QString & name : s.oftenUseZb)
        rows.push_back({Format("OftenUseZb%02d", slot++), &name, kFormulaName});
    return rows;
}

template <typename Field>
concept NumberField = std::is_integral_v<std::remove_pointer_t<Field>>;

} // namespace

int Setting::Number() const
{
    return std::visit(
        [](auto pointer) {
            if constexpr (NumberField<decltype(pointer)>)
                return int(*pointer);
            else
                return 0;
        },
        field);
}

void Setting::SetNumber(int number) const
{
    std::visit(
        [number]<typename Value>(Value* pointer) {
            if constexpr (NumberField<Value*>)
                *pointer = Value(number);
        },
        field);
}

std::vector<Setting> DescribeSettings(user_settings& s)
{
    constexpr bool kSaved = true;
    constexpr bool kUnsaved = false;
    std::vector<Setting> table;
    const auto add = [&table](const char* file, const char* section, bool saved, std::vector<Setting> rows) {
        for (Setting& row : rows) {
            row.file = file;
            row.section = section;
            row.savedAtClose = saved;
            table.push_back(std::move(row));
        }
    };
    add("user.ini", "Other", kSaved, SingleSettings(s));
    add("user.ini", "Other", kSaved, NumberedSettings(s));
    add("user.ini", "Other", kUnsaved, UnsavedSettings(s));
    add("user.ini", "Other", s.embedSaveZh, {{"Embed_LastZhInfo", &s.embedLastZhInfo, Length(29)}});
    add("user.ini", "RATE", kUnsaved,
        {{"DOLLAR_RATE", &s.dollarRate, kPositive, "美元/人民币："},
         {"HONKONG_RATE", &s.honkongRate, kPositive, "港元/人民币："}});
    add("user.ini", "HOTKEY", kSaved,
        {{"VIRTKEY", &s.hotKeyVirtKey},
         {"COMBOKEY", &s.hotKeyComboKey},
         {"INFO", &s.hotKeyInfo, {}, "隐藏时,不提示"},
         {"BOSSKEY", &s.hotKeyBossKey, {}, "快捷键:"}});
    add("user.ini", "LevelUp", kUnsaved, {{"LastTime", &s.levelUpLastTime}});
    add("user.ini", "Jy", kSaved, {{"DbClickPrice", &s.dbClickPrice}, {"TradeAllWtl", &s.tradeAllWtl}});
    add("newmodem.ini", "OTHER", kUnsaved, {{"SAVEZH", &s.embedSaveZh}, {"ENCRYPTACCOUNT", &s.embedEncryptAccount}});
    add("syscomm.ini", "Other", kSaved, {{"NLB", &s.nlb}});
    add("syscomm.ini", "Other", kUnsaved, {{"UseDS", &s.useDs}});
    return table;
}

Setting DescribeSetting(user_settings& settings, const QString& key)
{
    const std::vector<Setting> table = DescribeSettings(settings);
    const auto row = std::ranges::find(table, key, &Setting::key);
    Q_ASSERT(row != table.end());
    return *row;
}
