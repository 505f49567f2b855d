#include "platform/files.h"
#include "platform/paths.h"
#include "support/prompt_script.h"
#include "support/terminal/bars.h"
#include "support/ui.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/formula/calc_bridge.h"
#include "terminal/core/sectors/block_files.h"
#include "terminal/tools/plugin_select.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

class PluginSelection : public BarsTest {
protected:
    PluginSelection()
    {
        QDir().mkpath(PluginFolder());
        const QString built = QCoreApplication::applicationDirPath();
        for (const QString& file :
             {built + "/../installation/plugin/breakout.dll", built + "/plugin_without_calculation.dll",
              built + "/plugin_without_description.dll"})
            QFile::copy(file, JoinPath(PluginFolder(), QFileInfo(file).fileName()));

        // A breakout on three times the volume, and a flat line.
        BarList bars = WeekdayBars(20240101, 20240612, 10);
        bars.back().close = bars.back().high = 12;
        bars.back().volume = 3000;
        StoreDayBars(kShBank, bars);
        StoreDayBars(kShSteel, WeekdayBars(20240101, 20240612, 4));
        // The local data are complete; the note that they are short changes nothing.
        g_todayDayDataComplete = true;
        AnswerAllOthers(Button::Ok);
    }

    static const PluginDescription& Find(const std::vector<PluginDescription>& plugins, const QString& file)
    {
        const auto found = std::ranges::find(plugins, file, &PluginDescription::fileName);
        if (found == plugins.end())
            throw std::runtime_error("not listed: " + file.toStdString());
        return *found;
    }
};

} // namespace

TEST_F(PluginSelection, TheListHasThePluginsThatDescribeThemselvesWithinTheirFields)
{
    const std::vector<PluginDescription> plugins = ListPlugins(PluginFolder()).plugins;
    ASSERT_EQ(plugins.size(), 2U);
    const PluginDescription& breakout = Find(plugins, "breakout.dll");
    EXPECT_EQ(breakout.name, "创新高突破");
    ASSERT_EQ(breakout.params.size(), 2U);
    EXPECT_EQ(breakout.params[0].name, "新高天数");
    EXPECT_EQ(breakout.params[0].defaultValue, 20);

    const PluginDescription& careless = Find(plugins, "plugin_without_calculation.dll");
    EXPECT_EQ(careless.name, QString(80, 'A'));
    EXPECT_EQ(careless.note, QString(300, 'A'));
    ASSERT_EQ(careless.params.size(), size_t(kPluginMaxParams));
    EXPECT_EQ(careless.params[0].name, QString(14, 'A'));
    EXPECT_EQ(careless.params[0].defaultValue, 50);
    EXPECT_FALSE(LoadedPlugin::Open(careless.path, &ServeCalcDataRequest));
}

// The loader would map a half-copied library's missing pages, and the first touch of one ends the program. Such a file
// is named once, below the plug-ins, with the reason, and cannot be chosen; so is a library without the plug-in's
// functions, and a program, which the loader would refuse as a library that lacks what it needs.
TEST_F(PluginSelection, AFileThatIsNoPluginIsNamedOnceInTheListWithWhy)
{
    CPluginSelectDlg dialog;
    dialog.show();
    auto& list = Get<QTreeWidget>("plugins", &dialog);
    ASSERT_EQ(list.topLevelItemCount(), 3);

    const QByteArray whole = ReadFile(JoinPath(PluginFolder(), "breakout.dll")).value_or(QByteArray());
    ASSERT_GT(whole.size(), 3000);
    const std::pair<const char*, QByteArray> files[] = {
        {"empty.dll", QByteArray()},
        {"readme.dll", QByteArray("这不是插件.\r\n")},
        {"trunc.dll", whole.left(3000)},
        {"tool.dll", ReadFile(QCoreApplication::applicationFilePath()).value_or(QByteArray())},
    };
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(SaveFile(JoinPath(PluginFolder(), name), bytes));
    Click("refreshList", &dialog);
    const QStringList expected = {"empty.dll  不能载入: 文件是空的",
                                  "plugin_without_description.dll  不是选股插件: 没有插件应有的函数",
                                  "readme.dll  不能载入: 不是程序库文件", "tool.dll  不能载入: 是程序,不是程序库",
                                  "trunc.dll  不能载入: 文件不完整,可能没有复制完"};
    ASSERT_EQ(list.topLevelItemCount(), 2 + expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        const QTreeWidgetItem& item = *list.topLevelItem(2 + row);
        EXPECT_EQ(item.text(0), expected[row]);
        EXPECT_FALSE(item.flags() & (Qt::ItemIsEnabled | Qt::ItemIsSelectable)) << row;
    }
    EXPECT_EQ(dialog.Plugins().size(), 2U);
    Screenshot(dialog, "plugin_list");
    EXPECT_EQ(ListPlugins(PluginFolder()).plugins.size(), 2U);
    for (const char* file : {"trunc.dll", "tool.dll"})
        EXPECT_FALSE(LoadedPlugin::Open(JoinPath(PluginFolder(), file), &ServeCalcDataRequest)) << file;
}

TEST_F(PluginSelection, ThePluginReadsTheBarsThroughTheDataService)
{
    const auto plugin = LoadedPlugin::Open(JoinPath(PluginFolder(), "breakout.dll"), &ServeCalcDataRequest);
    ASSERT_TRUE(plugin);
    PluginRequest request{.params = {20, 15}};
    EXPECT_TRUE(plugin->Selects(*RecordOf(kShBank), request));
    EXPECT_FALSE(plugin->Selects(*RecordOf(kShSteel), request));
    request.params[1] = 40; // four times the volume
    EXPECT_FALSE(plugin->Selects(*RecordOf(kShBank), request));
    request = {.params = {20, 15}, .dates = std::pair(20240101, 20240611)};
    EXPECT_FALSE(plugin->Selects(*RecordOf(kShBank), request));
    request.dates->second = 20240612;
    EXPECT_TRUE(plugin->Selects(*RecordOf(kShBank), request));
}

TEST_F(PluginSelection, TheDialogRunsThePluginAndRefusesOneWithoutCalculation)
{
    CPluginSelectDlg dialog;
    dialog.show();
    auto& list = Get<QTreeWidget>("plugins", &dialog);
    ASSERT_EQ(dialog.Plugins().size(), 2U);
    list.setCurrentItem(list.topLevelItem(0));
    ASSERT_EQ(list.currentItem()->text(1), "创新高突破");
    EXPECT_EQ(Get<QSpinBox>("param1", &dialog).value(), 20);
    EXPECT_FALSE(dialog.findChild<QSpinBox*>("param3")->isVisible());
    Click("startSelection", &dialog);
    EXPECT_EQ(ReadBlockFile(BlockId::Condition()), StockList{kShBank});

    list.setCurrentItem(list.topLevelItem(1));
    EXPECT_TRUE(Get<QSpinBox>("param4", &dialog).isVisible());
    Answer("不合法的插件，不能使用!");
    Click("startSelection", &dialog);
    EXPECT_EQ(ReadBlockFile(BlockId::Condition()), StockList{kShBank});
}

TEST_F(PluginSelection, ParametersStayInTheirRangeAndThePeriodDecidesTheDataChoices)
{
    CPluginSelectDlg dialog;
    ShowAndActivate(dialog);
    auto& list = Get<QTreeWidget>("plugins", &dialog);
    list.setCurrentItem(list.findItems("breakout.dll", Qt::MatchExactly).value(0));
    Type("param1", "999", &dialog);
    Get<QSpinBox>("param2", &dialog).setFocus(); // the typed value is taken as the focus leaves
    EXPECT_EQ(Get<QSpinBox>("param1", &dialog).value(), 250);

    Click("dateRange", &dialog);
    EXPECT_TRUE(Get<QDateEdit>("startDate", &dialog).isEnabled());
    Choose("period", "60分钟", &dialog);
    EXPECT_TRUE(Get<QRadioButton>("allData", &dialog).isChecked());
    EXPECT_FALSE(Get<QRadioButton>("dateRange", &dialog).isEnabled());
    EXPECT_FALSE(Get<QDateEdit>("startDate", &dialog).isEnabled());
    Choose("period", "周线", &dialog);
    EXPECT_TRUE(Get<QRadioButton>("dateRange", &dialog).isEnabled());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("adjust")->isVisible());
}
