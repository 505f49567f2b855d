#include "trading/controls/list/header_ctrl.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/look.h"
#include "trading/session/trade_session.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace {

constexpr int kFontHeight = 12;
constexpr int kMarkWidth = 8;     // the title moves this far right for the sort mark
constexpr int kDividerMargin = 3; // a click this near a divider is for the divider
constexpr QColor kAscendingColor(0xFF, 0, 0);
constexpr QColor kDescendingColor(0, 0x80, 0);

// An outlined triangle at the title's left edge, pointing up for an ascending sort.
void DrawSortMark(QPainter& painter, const QRect& title, Qt::SortOrder order)
{
    const int quarter = title.height() / 4;
    const int base = order == Qt::AscendingOrder ? title.bottom() + 1 - quarter : title.top() + quarter;
    const int tip = order == Qt::AscendingOrder ? title.top() + quarter : title.bottom() + 1 - quarter;
    const int left = title.left();
    painter.setPen(QPen(order == Qt::AscendingOrder ? kAscendingColor : kDescendingColor, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygon({{left + 1, base}, {left + 7, base}, {left + 4, tip}, {left + 1, base}}));
}

// Two ASCII letters or digits belong to one word, which a title does not break.
bool WithinWord(QChar before, QChar after)
{
    const auto wordy = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    return wordy(before) && wordy(after);
}

// A title of three characters or more, broken where its two lines are the most even, the first the longer where that
// is as even; one line where it cannot be broken. A word of letters or digits, and what brackets hold, such as the
// unit of "价格(元)", stay on one line.
QStringList LinesOf(const QString& title, const QFont& font)
{
    QStringList best{title};
    int narrowest = CGdiUtil::TextWidth(font, title);
    int bracketed = 0;
    for (qsizetype cut = 1; title.size() >= 3 && cut < title.size(); ++cut) {
        const QChar::Category before = title[cut - 1].category();
        bracketed += before == QChar::Punctuation_Open ? 1 : before == QChar::Punctuation_Close ? -1 : 0;
        if (bracketed > 0 || WithinWord(title[cut - 1], title[cut]) || title[cut].isLowSurrogate())
            continue;
        const QString first = title.left(cut).trimmed(), second = title.mid(cut).trimmed();
        const int wider = std::max(CGdiUtil::TextWidth(font, first), CGdiUtil::TextWidth(font, second));
        if (wider <= narrowest) {
            narrowest = wider;
            best = {first, second};
        }
    }
    return best;
}

} // namespace

CXHeaderCtrl::CXHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_font(MakeFont("宋体", kFontHeight))
{
    // The header tells the clicks on titles from those on dividers itself.
    setSectionsClickable(false);
    setFont(m_font);
    ReadSystemColors();
}

int CXHeaderCtrl::TitleWidth(const QString& title, bool twoLines) const
{
    int widest = 0;
    for (const QString& line : twoLines ? LinesOf(title, m_font) : QStringList{title})
        widest = std::max(widest, CGdiUtil::TextWidth(m_font, line));
    return widest;
}

bool CXHeaderCtrl::SetTwoLineTitles(bool twoLines)
{
    if (twoLines == m_twoLines)
        return false;
    m_twoLines = twoLines;
    updateGeometry();
    viewport()->update();
    return true;
}

QSize CXHeaderCtrl::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (m_twoLines)
        size.rheight() += QFontMetrics(m_font).lineSpacing();
    return size;
}

void CXHeaderCtrl::SetBkColor(const QColor& color)
{
    m_bkColor = color;
    viewport()->update();
}

void CXHeaderCtrl::SetTextColor(const QColor& color)
{
    m_textColor = color;
    viewport()->update();
}

void CXHeaderCtrl::ReadSystemColors()
{
    const QPalette system = QApplication::palette();
    m_systemColors = system.cacheKey();
    m_bkColor = system.color(QPalette::Button);
    m_textColor = system.color(QPalette::ButtonText);
    m_highlightColor = system.color(QPalette::Light);
    m_shadowColor = system.color(QPalette::Dark);
    viewport()->update();
}

void CXHeaderCtrl::SetSort(std::optional<list_sort_state> sort)
{
    m_sort = sort;
    viewport()->update();
    emit SortChanged();
}

std::optional<int> CXHeaderCtrl::TitleAt(int x) const
{
    for (int column = 0; column < count(); ++column) {
        const int left = sectionViewportPosition(column);
        if (!isSectionHidden(column) && x >= left + kDividerMargin && x < left + sectionSize(column) - kDividerMargin)
            return column;
    }
    return std::nullopt;
}

void CXHeaderCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QHeaderView::mousePressEvent(event);
    if (m_busy)
        return;
    // The direction alternates with every click, on whichever column.
    if (const std::optional<int> column = TitleAt(event->position().toPoint().x())) {
        m_busy = true;
        const bool wasAscending = m_sort && m_sort->order == Qt::AscendingOrder;
        SetSort(list_sort_state{*column, wasAscending ? Qt::DescendingOrder : Qt::AscendingOrder});
    }
    QHeaderView::mousePressEvent(event);
}

void CXHeaderCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetSort(std::nullopt);
    QHeaderView::mouseDoubleClickEvent(event);
}

void CXHeaderCtrl::paintEvent(QPaintEvent* event)
{
    // A change of the system's colours replaces the page's. The list's own palette, which the header inherits, is no
    // such change.
    if (QApplication::palette().cacheKey() != m_systemColors)
        ReadSystemColors();
    QPainter painter(viewport());
    painter.fillRect(event->rect(), m_bkColor);
    painter.setFont(m_font);
    int lastShown = count() - 1;
    while (lastShown >= 0 && isSectionHidden(logicalIndex(lastShown)))
        --lastShown;
    for (int visual = 0; visual <= lastShown; ++visual) {
        const int column = logicalIndex(visual);
        const QRect item(sectionViewportPosition(column), 0, sectionSize(column), viewport()->height());
        if (isSectionHidden(column) || !item.intersects(event->rect()))
            continue;
        QRect title = item;
        if (m_sort && m_sort->column == column) {
            DrawSortMark(painter, item, m_sort->order);
            title.setLeft(item.left() + kMarkWidth);
        }
        DrawTitle(painter, title, column);
        if (visual < lastShown) {
            const int quarter = item.height() / 4;
            const int height = item.height() - 2 * quarter;
            painter.fillRect(item.right(), quarter, 1, height, m_shadowColor);
            painter.fillRect(item.right() + 1, quarter, 1, height, m_highlightColor);
        }
    }
    if (length() > 0)
        CGdiUtil::DrawBevel(painter, QRect(-offset(), 0, length(), viewport()->height()), m_highlightColor,
                            m_shadowColor);
}

// Centred where it fits, on one line or else on two where the header has them; otherwise from the left and cut short.
void CXHeaderCtrl::DrawTitle(QPainter& painter, const QRect& rect, int column) const
{
    const QString text = model()->headerData(column, Qt::Horizontal).toString();
    if (rect.width() <= 0 || text.isEmpty())
        return;
    const QFontMetrics metrics(m_font);
    QStringList lines{text};
    if (m_twoLines && CGdiUtil::TextWidth(m_font, text) > rect.width())
        lines = LinesOf(text, m_font);
    bool fits = true;
    for (QString& line : lines) {
        fits = fits && CGdiUtil::TextWidth(m_font, line) <= rect.width();
        line = metrics.elidedText(line, Qt::ElideRight, rect.width());
    }
    painter.setPen(m_textColor);
    painter.drawText(rect, int((fits ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter), lines.join('\n'));
}

void CXHeaderCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (g_singleAccountOnly || receivers(SIGNAL(ColumnOrderRequested())) == 0)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName("headerMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction("调整栏目顺序"), &QAction::triggered, this, &CXHeaderCtrl::ColumnOrderRequested,
            Qt::QueuedConnection);
    menu->popup(event->globalPos());
}
