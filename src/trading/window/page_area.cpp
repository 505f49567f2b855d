#include "trading/window/page_area.h"

#include "libs/skin/skin_scroll_bar.h"
#include "platform/paths.h"
#include "platform/wait.h"
#include "trading/controls/trade_look.h"
#include "trading/session/environment.h"
#include "trading/session/requester.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QPainter>
#include <QScrollBar>
#include <QThread>

using namespace std::chrono_literals;

namespace {

// What lies under the pages: the installation's welcome picture, until the first page is opened. A missing or
// damaged picture leaves the plain background.
class WelcomePane : public QWidget {
    void paintEvent(QPaintEvent*) override
    {
        PaintTradeBackground(*this);
        const QPoint centred((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
        QPainter(this).drawPixmap(std::max(centred.x(), 0), std::max(centred.y(), 0), m_picture);
    }

    // Read past the pixmap cache, which would keep an earlier picture of the same size and time.
    const QPixmap m_picture{QPixmap::fromImage(QImage(ResolvePath(g_tradeHomeDir + "welcome.bmp")))};
};

bool TakesOrderInput(PageId id)
{
    return id == PageId::Buy || id == PageId::Sell || id == PageId::MarketBuy || id == PageId::MarketSell;
}

// What a layout's rows keep between them and above and below, as it was made: the rows close up from it and go back
// to it.
struct row_room {
    int spacing;
    QMargins margins;
};

constexpr const char* kLooseRoom = "looseRowRoom";

int VerticalSpacing(const QLayout& layout)
{
    if (const auto* form = qobject_cast<const QFormLayout*>(&layout))
        return form->verticalSpacing();
    if (const auto* grid = qobject_cast<const QGridLayout*>(&layout))
        return grid->verticalSpacing();
    const auto* box = qobject_cast<const QBoxLayout*>(&layout);
    const bool vertical =
        box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop);
    return vertical ? box->spacing() : -1;
}

void SetVerticalSpacing(QLayout& layout, int spacing)
{
    if (spacing < 0 || VerticalSpacing(layout) == spacing)
        return;
    if (auto* form = qobject_cast<QFormLayout*>(&layout))
        form->setVerticalSpacing(spacing);
    else if (auto* grid = qobject_cast<QGridLayout*>(&layout))
        grid->setVerticalSpacing(spacing);
    else
        layout.setSpacing(spacing);
}

// Closes up the rows of every layout on the page, or gives them back the room that they were made with.
void CloseUpRows(QWidget& page, bool closed)
{
    for (QLayout* layout : page.findChildren<QLayout*>()) {
        QVariant loose = layout->property(kLooseRoom);
        if (!loose.isValid()) {
            if (!closed)
                continue;
            loose = QVariant::fromValue(row_room{VerticalSpacing(*layout), layout->contentsMargins()});
            layout->setProperty(kLooseRoom, loose);
        }
        const auto room = loose.value<row_room>();
        SetVerticalSpacing(*layout, closed ? std::min(room.spacing, 0) : room.spacing);
        const QMargins margins = closed ? QMargins(room.margins.left(), 0, room.margins.right(), 0) : room.margins;
        if (layout->contentsMargins() != margins)
            layout->setContentsMargins(margins);
    }
}

} // namespace

bool IsDetailQuery(PageId id)
{
    const auto function = StructId(FunctionOf(id));
    return IsQueryPage(id) &&
           (function == StructId::EtfBasketOrderDetails || function == StructId::PortfolioHistoryDetails ||
            function == StructId::PortfolioOrderDetails || function == StructId::PortfolioTradeDetails);
}

void DeleteWhenIdle(QObject* object)
{
    auto* timer = new QTimer(object);
    timer->callOnTimeout([object] {
        if (!IsWaiting() && !QApplication::activeModalWidget() && QThread::currentThread()->loopLevel() <= 1)
            object->deleteLater();
    });
    timer->start(20ms);
}

CPageArea::CPageArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    SetSkinScrollBars(*this, ScrollBarColors::FromSkin("Tree_MyScrollBar")); // as the function tree's
    auto* pane = new WelcomePane;
    (new QVBoxLayout(pane))->setContentsMargins({});
    setWidget(pane);
    // A field that takes the focus, as one that a page refuses does, comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now) && now->window() == window())
            BringIntoView(*now);
    });
}

CPageArea::Slot CPageArea::SlotOf(PageId id, const page_kind& kind)
{
    return {id, kind.splitByCredit && g_creditPages};
}

CTradeView& CPageArea::PageFor(PageId id, const page_kind& kind)
{
    // Each opening of details has an id of its own, so nobody can come back to an earlier one.
    if (IsDetailQuery(id))
        for (auto& [slot, page] : m_pages)
            if (page && IsDetailQuery(slot.id) && slot.id != id)
                DeleteWhenIdle(std::exchange(page, nullptr));

    QPointer<CTradeView>& page = m_pages[SlotOf(id, kind)];
    if (!page) {
        page = kind.create(id).release();
        widget()->layout()->addWidget(page);
    }
    return *page;
}

void CPageArea::Open(PageId id, const page_kind& kind, const order_input& input)
{
    CTradeView& page = PageFor(id, kind);
    const QPointer previous = m_current;
    LeaveCurrent();
    m_current = &page;
    TakeAnswers();
    page.OnOpening(input);
    page.show();
    (page.focusWidget() ? page.focusWidget() : &page)->setFocus();
    if (previous && previous != &page)
        previous->hide();
    FitCurrent();
    // It opens at its top, wherever the page before was scrolled to, and once it is laid out its field is in view.
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    QMetaObject::invokeMethod(
        this,
        [this, opening = m_openings] {
            if (QWidget* focused = QApplication::focusWidget();
                opening == m_openings && focused && m_current && m_current->isAncestorOf(focused))
                BringIntoView(*focused);
        },
        Qt::QueuedConnection);
    Activate(page);
}

// As Qt does it, but a page keeps its top and its left edge, where its first rows and its captions are, while the field
// is whole in view there, and a field wider or higher than the area shows its start.
void CPageArea::BringIntoView(QWidget& field)
{
    ensureWidgetVisible(&field);
    const QRect place(field.mapTo(widget(), QPoint()), field.size());
    const auto keepStart = [](QScrollBar& bar, int start, int end, int room) {
        if (end < room)
            bar.setValue(0);
        else if (end - start + 1 >= room)
            bar.setValue(start);
    };
    keepStart(*horizontalScrollBar(), place.left(), place.right(), viewport()->width());
    keepStart(*verticalScrollBar(), place.top(), place.bottom(), viewport()->height());
}

void CPageArea::resizeEvent(QResizeEvent* event)
{
    FitCurrent();
    QScrollArea::resizeEvent(event);
}

// A page taller than the area closes up its rows, which is often enough for it to fit, and opens them again where
// the area has the room.
void CPageArea::FitCurrent()
{
    if (!m_current)
        return;
    CloseUpRows(*m_current, false);
    const int wanted = std::max(m_current->minimumSizeHint().height(), m_current->minimumHeight());
    CloseUpRows(*m_current, wanted > maximumViewportSize().height());
}

void CPageArea::LeaveCurrent()
{
    ++m_openings;
    if (!m_current)
        return;
    m_current->OnLeaving();
    // Its answer will go to another page.
    if (!m_current->IsReady())
        EndRequest(*m_current, true);
}

void CPageArea::Activate(CTradeView& page)
{
    const bool refreshes = page.RefreshesOnOpening();
    if (TakesOrderInput(page.Id()))
        SendMsg(&page, UM_PAGE_ACTIVATED);
    else
        PostWhileCurrent(UM_PAGE_ACTIVATED);
    if (refreshes)
        PostWhileCurrent(UM_PAGE_REFRESH);
    if (m_current && m_current->Id() == PageId::SecurityService)
        PostWhileCurrent(UM_FETCH_SECURITY_STATUS);
}

// A page that has been left meanwhile must not ask: it would never get the answer.
void CPageArea::PostWhileCurrent(int message)
{
    QMetaObject::invokeMethod(
        this,
        [this, message, opening = m_openings] {
            if (opening == m_openings)
                SendMsg(m_current, message);
        },
        Qt::QueuedConnection);
}

bool CPageArea::IsCurrentOfOtherKind() const
{
    if (!m_current)
        return false;
    const auto found = m_pages.find(SlotOf(m_current->Id(), *FindPageKind(m_current->Id())));
    return found == m_pages.end() || found->second != m_current;
}

void CPageArea::TakeAnswers()
{
    if (!g_answerTargetLocked)
        g_answerTargetWnd = m_current;
}

void CPageArea::DeletePages()
{
    LeaveCurrent();
    m_current = nullptr;
    TakeAnswers();
    for (const auto& [slot, page] : std::exchange(m_pages, {})) {
        if (page) {
            page->hide();
            DeleteWhenIdle(page);
        }
    }
}
