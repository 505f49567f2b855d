#include "journeys/terminal/journey.h"
#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/files/share_reform.h"
#include "terminal/info/info_list.h"
#include "terminal/info/share_reform_dlg.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

class ShareReformJourney : public TerminalJourney {
protected:
    static CShareReformDlg* Window() { return dynamic_cast<CShareReformDlg*>(FindWindow("股改收益分析")); }

    // Chooses an item of the menu that the button opens.
    static void ChooseFromButton(QWidget& button, const QString& item)
    {
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* action : menu ? menu->actions() : QList<QAction*>())
                if (action->text() == item)
                    action->trigger();
            if (menu)
                menu->close();
        });
        QTest::mouseClick(&button, Qt::LeftButton);
        DeliverEvents();
    }
};

} // namespace

TEST_F(ShareReformJourney, ThePlansAreFetchedFilteredAndSortedByEachColumn)
{
    EXPECT_FALSE(FileExists(HqCachePath("gqgg.dat")));
    ChooseMenu("股改收益分析");
    ASSERT_TRUE(Eventually([] { return Window(); }));
    EXPECT_TRUE(FileExists(HqCachePath("gqgg.dat")));
    CShareReformDlg& window = *Window();
    CInfoList& list = window.List();
    EXPECT_EQ(list.RowCount(), int(g_shareReformTable.size()));
    EXPECT_EQ(Get<QLabel>("title", &window).text(), QString("股权改革方案一览表 (全部:%1)").arg(list.RowCount()));
    Screenshot(window, "share_reform");
    // A filter keeps the place of the selected row.
    ASSERT_GT(list.RowCount(), 3);
    list.SelectRow(3);
    ChooseFromButton(Get<QWidget>("filter", &window), "全部");
    EXPECT_EQ(list.SelectedRow(), 3);

    ChooseFromButton(Get<QWidget>("filter", &window), "方案已实施");
    const auto implemented = std::ranges::count(g_shareReformTable, 5, &share_reform_record::state);
    ASSERT_GT(implemented, 0);
    EXPECT_EQ(list.RowCount(), implemented);
    EXPECT_EQ(Get<QLabel>("title", &window).text(), QString("股权改革方案一览表 (方案已实施:%1)").arg(implemented));
    for (int row = 0; row < list.RowCount(); ++row)
        EXPECT_EQ(list.RowTexts(row)[9], "方案已实施");

    ChooseFromButton(Get<QWidget>("filter", &window), "全部");
    QHeaderView& header = *list.horizontalHeader();
    for (int column = 0; column < header.count(); ++column) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, 5));
        const bool ascending = header.sortIndicatorOrder() == Qt::AscendingOrder;
        ASSERT_EQ(header.sortIndicatorSection(), column);
        for (int row = 1; row < list.RowCount(); ++row) {
            const QString before = list.RowTexts(row - 1)[column], after = list.RowTexts(row)[column];
            bool numbers = false;
            const double a = before.toDouble(&numbers), b = after.toDouble();
            const bool inOrder = column == 0 || column == 3 || column == 9
                                     ? (ascending ? before <= after : before >= after)
                                     : !numbers || (ascending ? a <= b : a >= b);
            EXPECT_TRUE(inOrder) << column << ": " << before << " then " << after;
        }
    }

    // Typing in the list goes to the view behind, whose keyboard spirit takes the code.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_6);
    DeliverEvents();
    Enter("00036");
    ASSERT_TRUE(Eventually([] { return CurrentCode() == "600036"; }));

    // A row's plan shows below, and activating it shows its stock.
    list.SelectRow(0);
    EXPECT_FALSE(Get<QWidget>("details", &window).property("plainText").toString().isEmpty());
    emit list.activated(list.currentIndex());
    ASSERT_TRUE(Eventually([] { return ViewType() == kComView; }));
}
