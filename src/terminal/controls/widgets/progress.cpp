#include "terminal/controls/widgets/progress.h"

#include "libs/skin/gdi_util.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/numbers.h"
#include "platform/wait.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace {

using namespace std::chrono_literals;

// Less than this passes for an instant.
constexpr auto kShowAfter = 300ms;

} // namespace

CColorProgressCtrl::CColorProgressCtrl(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    SetRange(0, 100);
}

void CColorProgressCtrl::SetRange(int lower, int upper)
{
    setRange(lower, upper);
    SetPos(lower);
}

// QProgressBar paints at once whenever the value has moved far from the one its own paint last drew; this bar paints
// itself, so to QProgressBar it has never been drawn and every step of a long run would paint it. It paints at once
// here where its fill differs by a pixel from the drawn one, so that work that lets no events through still shows it
// moving, but no more often than such work would let events through: a run that does paints it there, and a paint
// at once is a trip to the display that costs more than a security's selection.
void CColorProgressCtrl::SetPos(int position)
{
    m_position = std::clamp(position, minimum(), maximum());
    const int fill = FillOf(m_position);
    if (fill == FillOf(value()) && m_position != minimum() && m_position != maximum())
        return;
    setUpdatesEnabled(false);
    setValue(m_position);
    setUpdatesEnabled(true); // and so marked for the next paint
    if (fill != m_drawnFill && Clock::Ticks() - m_drawnAt >= kPumpEventsInterval)
        repaint();
}

void CColorProgressCtrl::StepIt()
{
    SetPos(Saturate<int>(int64_t(m_position) + m_step));
}

int CColorProgressCtrl::FillWidth() const
{
    return std::max(width() - 2, 0); // within the frame
}

int CColorProgressCtrl::Share(int whole) const
{
    return ShareAt(m_position, whole);
}

int CColorProgressCtrl::ShareAt(int position, int whole) const
{
    const int64_t range = int64_t(maximum()) - minimum();
    return range > 0 ? int((int64_t(position) - minimum()) * whole / range) : 0;
}

int CColorProgressCtrl::FillOf(int position) const
{
    return ShareAt(position, FillWidth());
}

void CColorProgressCtrl::paintEvent(QPaintEvent*)
{
    m_drawnFill = FillOf(m_position);
    m_drawnAt = Clock::Ticks();
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    CGdiUtil::DrawFrame(painter, rect(), palette().mid().color());
    if (m_position <= minimum() || m_position >= maximum())
        return;
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.setClipRect(1, 1, Share(FillWidth()), inside.height());
    CGdiUtil::GradientRect(painter, inside, FromColorRef(0xFF4080), FromColorRef(0x8000FF), Qt::Horizontal);
}

CProgressWnd::CProgressWnd(QWidget* parent, const QString& title)
    : m_title(title), m_text(new QLabel), m_bar(new CColorProgressCtrl), m_showAt(Clock::Ticks() + kShowAfter)
{
    constexpr int kTextLines = 2;
    constexpr int kTextWidth = 280;
    setObjectName("progressWindow");
    setWindowTitle(title);
    m_text->setObjectName("progressText");
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignTop);
    m_text->setFixedSize(kTextWidth, kTextLines * fontMetrics().lineSpacing());
    m_bar->SetStep(1);
    auto* cancel = new QPushButton(" 取消 ");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CProgressWnd::reject);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(m_text, 0, 0, 1, 2);
    grid->addWidget(m_bar, 1, 0);
    grid->addWidget(cancel, 1, 1);

    // Not the parent's child: that may be closed during the run, and would delete a window that is on the stack.
    setAttribute(Qt::WA_QuitOnClose, false);
    create();
    if (const QWidget* owner = parent ? parent->window() : QApplication::activeWindow())
        windowHandle()->setTransientParent(owner->windowHandle());
}

// Modality takes effect only when a window is shown.
void CProgressWnd::GoModal()
{
    const bool shown = isVisible();
    hide();
    setWindowModality(Qt::ApplicationModal);
    if (shown)
        ShowWhole();
}

void CProgressWnd::SetRange(int lower, int upper, int step)
{
    m_bar->SetRange(lower, upper);
    m_bar->SetStep(step);
}

void CProgressWnd::SetPos(int position)
{
    m_bar->SetPos(position);
    ShowPercent();
}

void CProgressWnd::StepIt()
{
    m_bar->StepIt();
    ShowPercent();
    LetEventsThrough();
}

void CProgressWnd::ShowPercent()
{
    setWindowTitle(Format("%s [%d%%]", m_title, m_bar->Percent()));
    // A full bar is blank: the work is done, and what follows it is too short for a window.
    if (IsFull())
        hide();
    ShowIfDue();
}

bool CProgressWnd::IsFull() const
{
    return m_bar->maximum() > m_bar->minimum() && m_bar->value() >= m_bar->maximum();
}

void CProgressWnd::ShowIfDue()
{
    if (!m_cancelled && !IsFull() && isHidden() && Clock::Ticks() >= m_showAt)
        ShowWhole();
}

// A busy window manager may put the window on the screen only after the wait for it: its first paint then comes at the
// next step, or the body would stay empty until a later pump, or for the rest of a short run.
void CProgressWnd::ShowWhole()
{
    ShowPainted(*this);
    m_paintedOnScreen = windowHandle()->isExposed();
}

// While the window is not yet there, the keys and clicks wait for it, or for the end of the work.
void CProgressWnd::LetEventsThrough()
{
    const EventsLetThrough which = isVisible() || !isModal() ? EventsLetThrough::All : EventsLetThrough::AllButTheUsers;
    if (m_paintedOnScreen || !isVisible()) {
        PumpEvents(which);
        return;
    }
    PumpEventsNow(which);
    if (isVisible() && windowHandle()->isExposed()) {
        repaint();
        m_paintedOnScreen = true;
    }
}

void CProgressWnd::SetText(const QString& text)
{
    m_text->setText(text);
}

bool CProgressWnd::PumpMessages(bool allowEscape)
{
    m_allowEscape = allowEscape;
    ShowIfDue();
    if (!m_cancelled)
        LetEventsThrough();
    return m_cancelled;
}

void CProgressWnd::reject()
{
    m_cancelled = true;
    QDialog::reject();
}

void CProgressWnd::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || m_allowEscape)
        QDialog::keyPressEvent(event);
}
