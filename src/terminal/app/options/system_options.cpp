#include "terminal/app/options/system_options.h"

#include "platform/format.h"
#include "platform/hot_key.h"
#include "platform/input_method.h"
#include "terminal/app/frame/desktop_presence.h"
#include "terminal/app/options/color_page.h"
#include "terminal/app/options/settings_page.h"
#include "terminal/controls/tabs/tab_set_page.h"
#include "terminal/controls/widgets/keeping_spin_box.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/column_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSystemTrayIcon>

namespace {

// In GBK bytes, as the status bar shows it.
constexpr int kStatusCaptionWidth = 4;

using enum CSettingsPage::Column;

void AddHotKey(CSettingsPage& page)
{
    QCheckBox* on = page.AddCheck("BOSSKEY");
    auto* edit = new QKeySequenceEdit(QKeySequence(HidingKey()));
    edit->setObjectName("hidingKey");
    delete page.Rows().takeRow(on).fieldItem;
    page.Rows().addRow(on, edit);
    page.AddCheck("INFO");
    page.Rows().parentWidget()->setEnabled(GlobalHotKey::IsOffered());

    const auto chosen = [edit] { return edit->keySequence()[0]; };
    page.OnValidate([=] {
        return on->isChecked() && !IsValidHidingKey(chosen()) ? "快捷键须是 Ctrl 或 Alt 加字母、数字或功能键!" : "";
    });
    page.OnApply({"VIRTKEY", "COMBOKEY"}, [=] {
        if (IsValidHidingKey(chosen()))
            SetHidingKey(chosen());
    });
}

OptionPage* MakeGeneralPage()
{
    auto* page = new CSettingsPage("常规", "general");
    page->BeginGroup("网络与刷新", Left);
    page->AddChoice("NetCondition", "网络状况(重进生效)");
    page->AddNumber("HQRefreshTime", "秒");
    page->AddNumber("StatusRefreshTime", "秒");
    page->AddNumber("AutoPageTime", "秒");
    page->AddCheck("UseAutoConnect");
    page->BeginGroup("提示", Left);
    page->AddChecks({"HasPopTip", "NotifyDownLoad"});
    page->AddCheck("FullScreenNotify", "切换到全屏时提示");
    page->AddCheck("AddBlockPrompt", "股票已在其它板块中时提示");
    page->BeginGroup("资讯", Right);
    page->AddChecks({"ActTogether", "F10Segment"});
    page->BeginGroup("汇率", Right);
    page->AddRate("DOLLAR_RATE");
    page->AddRate("HONKONG_RATE");
    page->BeginGroup("闪电交易", Right);
    QCheckBox* wholeVolume = page->AddCheck("TradeAllWtl", "按盘口的委托量填写数量");
    wholeVolume->setChecked(g_settings.tradeAllWtl && g_settings.dbClickPrice);
    page->OnApply({"DbClickPrice"},
                  [=] { g_settings.tradeAllWtl = g_settings.dbClickPrice = wholeVolume->isChecked(); });
    return page;
}

void AddStatusIndex(CSettingsPage& page, int position)
{
    status_index& index = g_settings.statusIndexes[position];
    const QString key = Format("StatusGP%d_", position + 1);
    auto* caption = new QLineEdit(index.caption);
    auto* market = new QComboBox;
    auto* code = new QLineEdit(index.code);
    caption->setObjectName(key + "Script");
    LimitGbkWidth(*caption, kStatusCaptionWidth);
    market->setObjectName(key + "SetCode");
    market->addItems({"深圳", "上海"});
    market->setCurrentIndex(index.setCode == MARKET_SH);
    code->setObjectName(key + "Code");
    code->setMaxLength(kStockCodeLength);
    SwitchImeOff(*code);

    auto* row = new QHBoxLayout;
    for (QWidget* input : std::initializer_list<QWidget*>{caption, market, code})
        row->addWidget(input);
    page.Rows().addRow(row);
    page.OnValidate([=, &index] {
        const bool unchanged = code->text() == index.code && market->currentIndex() == index.setCode;
        const bool known = g_stockTable->FindRecord(code->text(), market->currentIndex());
        return unchanged || known ? QString() : market->currentText() + "市场没有代码为“" + code->text() + "”的证券!";
    });
    page.OnApply({key + "Script", key + "SetCode", key + "Code"}, [=, &index] {
        index = {caption->text(), uint8_t(market->currentIndex()), code->text()};
    });
}

OptionPage* MakeWindowPage()
{
    auto* page = new CSettingsPage("界面", "window");
    page->BeginGroup("外观", Left);
    page->AddChoice("MenuMode", "菜单");
    page->AddChecks({"ExtendXPStyle", "ClassXP", "BigStatusBar"});
    page->AddCheck("Min2Tray")->setEnabled(QSystemTrayIcon::isSystemTrayAvailable());
    page->BeginGroup("位置", Left);
    page->AddChoice("nTreePosition", "功能树", {"左边", "右边"});
    page->AddChoice("ToolBarPos", "工具栏", {"上边", "左边", "右边", "下边"});
    page->AddCheck("AutoHideBar");
    page->BeginGroup("状态栏指数", Right);
    for (int position = 0; position < std::ssize(g_settings.statusIndexes); ++position)
        AddStatusIndex(*page, position);
    page->BeginGroup("一键隐藏", Right);
    AddHotKey(*page);
    return page;
}

void AddColumnOrderReset(CSettingsPage& page)
{
    auto* reset = new QPushButton("缺省栏目顺序");
    reset->setCheckable(true);
    reset->setAutoDefault(false);
    reset->setToolTip("按下后点击确定,栏目恢复为缺省的顺序");
    page.Rows().addRow(reset);
    page.OnApply({}, [reset] {
        if (reset->isChecked())
            g_gridColumnOrder = g_gridColumnLists.main = DefaultColumnLists().main;
    });
}

OptionPage* MakeQuotePage()
{
    auto* page = new CSettingsPage("报价盘口", "quotes");
    page->BeginGroup("报价和报表", Left);
    page->AddChecks({"LockHQSort", "DrawBlue", "LongHighLine", "ShowHqMine", "NoXHCol"});
    page->AddCheck("NoHScroll", "不显示水平滚动条");
    page->AddCheck("NoVScroll", "不显示垂直滚动条(重进生效)");
    page->AddCheck("HisViewTQ");
    page->AddNumber("ZFPeriod", "分钟");
    AddColumnOrderReset(*page);
    page->BeginGroup("盘口和成交明细", Right);
    page->AddChecks({"ShowJUNJ", "ShowMmpChg", "PillarBSChart", "ShowBS", "BigHQ", "LeftHQInfo"});
    page->AddNumber("HLIGHTAMOUT", "万元");
    page->AddNumber("HLIGHTNOWVOL", "手");
    page->AddNumber("BigVolTick", "手");
    return page;
}

void AddInitialBarCount(CSettingsPage& page)
{
    constexpr int kFewestBars = 5, kUsualBars = 120, kUnlocked = -1;
    auto* lock = new QCheckBox(DescribeSetting(g_settings, "InitKNum").caption);
    auto* count = new KeepingSpinBox;
    lock->setObjectName("lockInitKNum");
    lock->setChecked(g_settings.initKNum >= kFewestBars);
    count->setObjectName("InitKNum");
    count->setRange(kFewestBars, 2000);
    count->setValue(lock->isChecked() ? g_settings.initKNum : kUsualBars);
    count->setEnabled(lock->isChecked());
    QObject::connect(lock, &QCheckBox::toggled, count, &QWidget::setEnabled);
    page.Rows().addRow(lock, count);
    page.OnValidate([count] { return count->Misfit(); });
    page.OnApply({"InitKNum"}, [=] { g_settings.initKNum = lock->isChecked() ? count->value() : kUnlocked; });
}

OptionPage* MakeChartPage()
{
    auto* page = new CSettingsPage("图形", "charts");
    page->BeginGroup("分析图", Left);
    page->AddChecks({"ShowKGap", "HasZBFlag", "VOLTQ", "FxtShowInfoDlg", "FxtShowTab", "TranparentTab"});
    page->AddCheck("Day_WriteDisk", "收到的日线存入本地文件");
    AddInitialBarCount(*page);
    page->AddNumber("MinNNum", "分钟", {1, 240}, "多分钟线");
    page->AddNumber("DayNNum", "天", {1, 300}, "多日线");

    page->BeginGroup("坐标", Right);
    page->AddChecks({"XHidden", "YHidden"});
    QCheckBox* fixed = page->AddCheck("BeFixedXAxis");
    QSpinBox* spacing = page->AddNumber("FixedXAxisNum", "根", {1, 1000}, "纵坐标线的间隔");
    spacing->setEnabled(fixed->isChecked());
    QObject::connect(fixed, &QCheckBox::toggled, spacing, &QWidget::setEnabled);
    page->AddNumber("PerScale", "%", {1, 10000});
    page->AddNumber("PerSect", "份", {1, 100});
    page->BeginGroup("分时图", Right);
    page->AddChecks({"BoldZSTLine", "DiffVolColor"});
    return page;
}

} // namespace

void AddSystemOptionPages()
{
    g_optionPages.insert(g_optionPages.begin(), [] { return new CColorPage; });
    g_optionPages.insert(g_optionPages.end(), {MakeGeneralPage, MakeWindowPage, MakeQuotePage, MakeChartPage,
                                               [] { return new CTabSetPage; }});
}
