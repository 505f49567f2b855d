#include "terminal/grid/quotes/trend_strip.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/skin_button.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/tabs/tab_bar.h"
#include "terminal/core/securities/marks.h"
#include "terminal/core/settings/stock_groups.h"
#include "terminal/workspace/command_ids.h"

namespace {

constexpr int kButtonSize = 15;
constexpr int kButtonMargin = 5;
constexpr int kRoomBesideTabs = 200;
constexpr int kTextMargin = 30;

} // namespace

CTrendStrip::CTrendStrip(QWidget* parent)
    : QWidget(parent), m_tabs(new CTabBar(this, CTabBar::Style::Slanted)),
      m_close(new CSkinButton(CSkinButton::Kind::Push, {}, this))
{
    setObjectName("trendStrip");
    m_tabs->setObjectName("groupTabs");
    m_close->setObjectName("closeStrip");
    m_close->setToolTip("点击关闭趋势导航.");
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->LoadStateBitmaps(StateArt::Flat());
    m_close->setIconSize({11, 11});
    connect(m_tabs, &CTabBar::Activated, this, &CTrendStrip::Activated);
    connect(m_close, &CSkinButton::clicked, this, &CTrendStrip::CloseRequested);
}

void CTrendStrip::Build()
{
    m_close->setIcon(CGdiUtil::Icon(":/common/icons/close.svg", SchemeColor(ColorSlot::GridFixedText)));
    m_tabs->DeleteAllItems();
    m_tabs->AddItem({.text = "行情报价", .command = CMD_BACK_TO_QUOTES});
    for (int position = 0; position < std::ssize(g_stockGroups); ++position) {
        user_group& group = g_stockGroups[position];
        if (group.parent >= 0)
            continue;
        TabItem tab{.text = group.name, .command = CMD_FIRST_STOCK_GROUP + position};
        if (!group.children.empty())
            tab.menu = ListMenu(kFirstGroupMembersMenu - position);
        if (const auto color = GetMarkColor(group.attribute))
            tab.color = FromColorRef(*color);
        group.stripTab = m_tabs->Count();
        m_tabs->AddItem(std::move(tab));
    }
    resizeEvent(nullptr);
}

void CTrendStrip::ShowGroup(int position, int item)
{
    m_text.clear();
    m_tabs->SetCurSel(0);
    if (position >= 0 && position < std::ssize(g_stockGroups)) {
        const user_group& group = g_stockGroups[position];
        m_tabs->SetCurSel(group.parent >= 0 ? g_stockGroups[group.parent].stripTab : group.stripTab);
        if (item < std::ssize(group.items))
            m_text = group.items[item].title;
    }
    update();
}

void CTrendStrip::resizeEvent(QResizeEvent*)
{
    m_tabs->resize(m_tabs->width(), kHeight - 1);
    m_tabs->resize(std::min(m_tabs->NeededWidth(), std::max(width() / 2, width() - kRoomBesideTabs)), kHeight - 1);
    m_close->setGeometry(width() - kButtonMargin - kButtonSize, (kHeight - kButtonSize) / 2, kButtonSize, kButtonSize);
}

void CTrendStrip::paintEvent(QPaintEvent*)
{
    const QColor background = SchemeColor(ColorSlot::GridBackground);
    const int left = m_tabs->geometry().right() + 1;
    Canvas canvas(this);
    canvas.FillSolid(rect(), background);
    canvas.WithPainter([&](QPainter& painter) {
        CGdiUtil::GradientRect(painter, RectOf(left, 0, width(), kHeight), background,
                               CGdiUtil::BlendColor(QColor(0x808080), 50, background), Qt::Horizontal);
    });
    canvas.DrawLine(0, kHeight - 1, width(), kHeight - 1);

    const QRect room = RectOf(left, 0, m_close->x() - kTextMargin, kHeight - 1);
    canvas.SelectFont(KitFont::Small);
    canvas.PrintTextInRect(room, SchemeColor(ColorSlot::Title), Qt::AlignCenter,
                           canvas.Font().Elided(m_text, room.width()));
}
