#include "terminal/controls/tabs/tab_strip.h"

#include "libs/skin/gdi_util.h"

#include <QPainter>
#include <QTextDocument>

namespace {

constexpr QSize kArrowSize(18, 18);
constexpr int kColumnWidth = 100;

} // namespace

CSkinTabStrip::CSkinTabStrip(Side side, QPoint margin, QWidget* parent)
    : QWidget(parent), m_side(side), m_margin(margin),
      m_art(IsRow() ? StateArt::Named(":/terminal/controls/row_tab", 12, 12)
                    : StateArt::Named(":/terminal/controls/column_tab", 6, 4)),
      m_backward(MakeArrow("Backward", IsRow() ? "left" : "up", -1)),
      m_forward(MakeArrow("Forward", IsRow() ? "right" : "down", 1))
{
    setSizePolicy(IsRow() ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  IsRow() ? QSizePolicy::Fixed : QSizePolicy::Expanding);
}

CSkinButton* CSkinTabStrip::MakeArrow(const QString& name, const QString& art, int step)
{
    auto* arrow = new CSkinButton(CSkinButton::Kind::Push, {}, this);
    arrow->setObjectName(name);
    arrow->LoadStateBitmaps(StateArt::Raised());
    arrow->setIcon(CGdiUtil::Icon(":/common/icons/" + art + ".svg"));
    arrow->setIconSize({12, 12});
    arrow->resize(kArrowSize);
    arrow->hide();
    connect(arrow, &CSkinButton::clicked, this, [this, step] {
        m_screen += step;
        Arrange();
    });
    return arrow;
}

void CSkinTabStrip::SetTabColors(const QColor& normal, const QColor& down, const QColor& hover, int index)
{
    if (index < 0)
        m_textColors = {normal, down, hover};
    for (int i = 0; i < Count(); ++i)
        if (index < 0 || i == index)
            m_tabs[i].button->SetTextColors(normal, down, hover);
}

void CSkinTabStrip::SetStripColors(const QColor& top, const QColor& bottom)
{
    m_topColor = top;
    m_bottomColor = bottom;
    update();
}

bool CSkinTabStrip::AddTab(int position, int id, const QString& text, const QString& tip, bool narrow)
{
    if (IndexOf(id) >= 0)
        return false;
    auto* button = new CSkinButton(CSkinButton::Kind::Tab, text, this);
    button->LoadStateBitmaps(m_art);
    button->SetShaped(true);
    button->SetTextColors(m_textColors[0], m_textColors[1], m_textColors[2]);
    if (!tip.isEmpty())
        button->setToolTip(Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
    connect(button, &CSkinButton::clicked, this, [this, id] { OnTabClicked(id); });

    const int index = Has(position) ? position : Count();
    const QSize size = button->sizeHint();
    m_tabs.insert(m_tabs.begin() + index, {button, id, narrow, IsRow() ? size.width() : size.height()});
    SetCurTab(m_current < 0 ? 0 : m_current + (index <= m_current ? 1 : 0));
    return true;
}

// The caller may be answering the click of one of these buttons.
void CSkinTabStrip::RemoveAllTabs()
{
    for (const Tab& tab : std::exchange(m_tabs, {})) {
        tab.button->hide();
        tab.button->deleteLater();
    }
    m_current = -1;
    Arrange();
}

int CSkinTabStrip::IndexOf(int id) const
{
    const auto tab = std::ranges::find(m_tabs, id, &Tab::id);
    return tab == m_tabs.end() ? -1 : int(tab - m_tabs.begin());
}

bool CSkinTabStrip::SetCurTab(int index)
{
    if (!Has(index))
        return false;
    m_current = index;
    Arrange();
    return true;
}

bool CSkinTabStrip::SetTabData(int index, int value)
{
    if (Has(index))
        m_tabs[index].data = value;
    return Has(index);
}

void CSkinTabStrip::OnTabClicked(int id)
{
    const strip_tab_change change{m_current, GetCurId(), IndexOf(id), id};
    if (change.index != m_current && SetCurTab(change.index))
        emit TabChanged(change);
}

QSize CSkinTabStrip::sizeHint() const
{
    return {m_margin.x() + kColumnWidth, m_margin.y() + CGdiUtil::GetBitmapSize(m_art.normal).height()};
}

// Returns where the arrows' zone starts along the strip.
int CSkinTabStrip::PlaceArrows()
{
    const int side = kArrowSize.width();
    if (IsRow()) {
        const int y = m_margin.y() + (height() - m_margin.y() - side) / 2;
        m_forward->move(width() - 1 - side, y);
        m_backward->move(m_forward->x() - 1 - side, y);
        return m_backward->x() - 1;
    }
    const int gap = std::max(0, (width() - m_margin.x() - 2 * side) / 3);
    m_backward->move(m_margin.x() + gap, height() - 1 - side);
    m_forward->move(m_backward->x() + side + gap, m_backward->y());
    return m_backward->y() - 1;
}

std::vector<int> CSkinTabStrip::FirstTabsOfScreens(int arrowsStart) const
{
    const int origin = IsRow() ? m_margin.x() : m_margin.y();
    int allEnd = origin + m_overlap;
    for (const Tab& tab : m_tabs)
        allEnd += tab.length - m_overlap;
    if (allEnd <= (IsRow() ? width() : height()))
        return {0};

    std::vector<int> firsts{0};
    int start = origin;
    for (int i = 0; i < Count(); ++i) {
        if (start + m_tabs[i].length > arrowsStart && i > firsts.back()) {
            firsts.push_back(i);
            start = origin;
        }
        start += m_tabs[i].length - m_overlap;
    }
    return firsts;
}

QRect CSkinTabStrip::TabRect(const Tab& tab, int start) const
{
    if (IsRow())
        return {start, m_margin.y(), tab.length, height() - m_margin.y()};
    const int shrink = tab.narrow ? m_shrink : 0;
    return {m_margin.x() + (m_side == Side::Left ? shrink : 0), start, width() - m_margin.x() - shrink, tab.length};
}

// Each tab lies over the next, and the current one over both its neighbours.
void CSkinTabStrip::Arrange()
{
    const std::vector<int> firsts = FirstTabsOfScreens(PlaceArrows());
    const int lastScreen = int(firsts.size()) - 1;
    m_screen = std::clamp(m_screen, 0, lastScreen);
    m_backward->setVisible(m_screen > 0);
    m_forward->setVisible(m_screen < lastScreen);

    const int end = m_screen < lastScreen ? firsts[m_screen + 1] : Count();
    int start = IsRow() ? m_margin.x() : m_margin.y();
    for (int i = 0; i < Count(); ++i) {
        const Tab& tab = m_tabs[i];
        const bool shown = i >= firsts[m_screen] && i < end;
        tab.button->setChecked(i == m_current);
        tab.button->setVisible(shown);
        if (shown) {
            tab.button->setGeometry(TabRect(tab, start));
            tab.button->lower();
            start += tab.length - m_overlap;
        }
    }
    if (m_current >= 0)
        m_tabs[m_current].button->raise();
    m_backward->raise();
    m_forward->raise();
}

void CSkinTabStrip::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void CSkinTabStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CGdiUtil::GradientRect(painter, rect(), m_topColor, m_bottomColor, Qt::Vertical);
}
