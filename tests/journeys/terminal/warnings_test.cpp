#include "journeys/terminal/journey.h"
#include "platform/clock.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/warnings/engine/alert_options.h"
#include "terminal/warnings/engine/warning_engine.h"
#include "terminal/warnings/pages/condition_pages.h"
#include "terminal/workspace/navigation.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class WarningJourney : public TerminalJourney {
protected:
    void MovePrice(double price)
    {
        Prices().SetPrice(*Prices().Find(MARKET_SH, "600000"), price);
        ASSERT_TRUE(Eventually([&] {
            g_warningEngine->Scan();
            return std::abs(g_stockTable->GetQuote(Record("600000")).last - price) < kMinPrice;
        }));
    }

    // Waits for the window, and for a row of it with that text.
    static QTreeWidgetItem& RowIn(const QString& title, const QString& text)
    {
        QTreeWidgetItem* found = nullptr;
        const bool shown = Eventually([&] {
            const QWidget* window = FindWindow(title);
            auto* list = window ? window->findChild<QTreeWidget*>() : nullptr;
            for (int column = 0; list && !found && column < list->columnCount(); ++column)
                found = list->findItems(text, Qt::MatchContains, column).value(0);
            return found;
        });
        if (!shown)
            throw std::runtime_error("No row " + text.toStdString());
        return *found;
    }
};

} // namespace

TEST_F(WarningJourney, APriceWarningPopsUpOnceAndLeadsToTheChart)
{
    ShowInAnalysisView(Index("600000"), kFunctionIntraday);
    Prices().SetPrice(*Prices().Find(MARKET_SH, "600000"), 10.40);
    {
        const WhenShown dialog("修改价位条件预警", [](QWidget& window) {
            Type("upper", "10.50");
            Screenshot(window, "price_warning");
            ClickButton("确定");
        });
        Answer("条件预警还没有打开", Button::Yes);
        g_commands.RunKey(Qt::CTRL | Qt::Key_Y);
    }
    ShowInAnalysisView(Index("600839"));
    MovePrice(10.60);
    MovePrice(10.70);

    QTreeWidgetItem& row = RowIn("条件预警[运行中]", "价位上破");
    QTreeWidget* list = row.treeWidget();
    EXPECT_EQ(list->topLevelItemCount(), 1);
    Screenshot(*list->window(), "warning_list");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(&row).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(&row).center());
    EXPECT_EQ(CurrentCode(), "600000");

    Restart();
    ASSERT_EQ(g_priceWarnList.size(), 1U);
    EXPECT_EQ(+g_priceWarnList[0].upperPrice, 10.5F);
}

TEST_F(WarningJourney, AWarningThatStaysMetFiresOnceAndLeavesTheKeysWhereTheUserTypes)
{
    ASSERT_TRUE(AddPriceWarning(Index("600000")));
    g_priceWarnList[0].upperPrice = 10.5F;
    g_settings.tjWarnSwitch = true;
    AlertOptions{.popUp = true}.StoreAs(WarningKind::Condition);
    int alerts = 0;
    QObject::connect(&g_signalLog, &SignalLog::Alert,
                     [&](WarningKind kind) { alerts += kind == WarningKind::Condition; });

    QDialog form(&Frame());
    auto* field = new QLineEdit(&form);
    (new QVBoxLayout(&form))->addWidget(field);
    ShowAndActivate(form);
    field->setFocus();
    QTest::keyClicks(field, "12");

    // A quarter of an hour of quotes above the break price: one hit, and the window that pops up takes no key.
    MovePrice(10.40);
    for (int minute = 0; minute <= 15; ++minute) {
        Clock::Advance(std::chrono::minutes(1));
        MovePrice(10.60 + minute * 0.01);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    }
    QTreeWidget* list = RowIn("条件预警[运行中]", "价位上破").treeWidget();
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), "12" + QString(16, 'A').toLower());

    // Falling back and crossing again is a new hit, and the open window only shows it.
    MovePrice(10.40);
    MovePrice(10.55);
    EXPECT_TRUE(Eventually([&] { return list->topLevelItemCount() == 2; }));
    EXPECT_EQ(alerts, 2);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(WarningJourney, RadarAndServerSignalsReachTheirLists)
{
    g_warnOptions.radarRange = RadarRange::ScanList;
    g_radarScanList = {{{"600000"}, MARKET_SH}};
    g_commands.Run(CMD_RADAR_SWITCH);
    const double close = g_stockTable->GetPrevClose(Record("600000"));
    MovePrice(std::round(close * 101) / 100);
    MovePrice(std::round(close * 107) / 100);
    RowIn("市场雷达[运行中]", "价幅突破");

    AlertOptions{.popUp = true}.StoreAs(WarningKind::Server);
    Quotes().Warnings().Raise(*Prices().Find(MARKET_SH, "600000"), practice::WarningCondition::FastRise);
    g_warningEngine->OnServerAnnounced(Quotes().Warnings().NewestNumber());
    Screenshot(*RowIn("服务器智能预警", "浦发银行").treeWidget()->window(), "server_warnings");
}

TEST_F(WarningJourney, TheSheetsChangeNothingOnCancel)
{
    const radar_options before = g_radarOptions;
    for (const int command : {CMD_RADAR_SETTINGS, CMD_WARN_SETTINGS, CMD_SERVER_WARN_SETTINGS}) {
        const WhenShown sheet(g_commands.Find(command)->text, [command](QWidget& window) {
            auto& pages = Get<QTabWidget>("pages");
            for (int page = 0; page < pages.count(); ++page) {
                pages.setCurrentIndex(page);
                Screenshot(window, QString("warning_sheet_%1_%2").arg(command).arg(page));
            }
            for (QCheckBox* check : window.findChildren<QCheckBox*>())
                check->toggle();
            ClickButton("取消");
        });
        g_commands.Run(command);
    }
    EXPECT_TRUE(BytesOf(g_radarOptions) == BytesOf(before));
}
