#include "terminal/kline/dialogs/bar_data_window.h"

#include "terminal/controls/draw/canvas.h"
#include "terminal/core/settings/user_settings.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

constexpr int kMargin = 4;
// Enough of it must be on a screen to take hold of.
constexpr QPoint kGrip(40, 60);
// No frame: the window names its security itself, and is moved by dragging it anywhere.
constexpr Qt::WindowFlags kWindowFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;

int RowHeight()
{
    return g_drawKit.GetFont(KitFont::Chart).Height() + 3;
}

} // namespace

CPeriodSelectDlg::CPeriodSelectDlg(QWidget* parent) : QWidget(parent, kWindowFlags)
{
    setObjectName("barData");
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void CPeriodSelectDlg::Open(const QRect& chart)
{
    if (isVisible())
        return;
    const QPoint saved(g_settings.hqX, g_settings.hqY);
    const user_settings defaults;
    const int width = g_drawKit.GetFont(KitFont::Chart).Width(u"时间  0000/00/00/日");
    setFixedSize(width + 4 * kMargin, (int(Rows().size()) + 1) * RowHeight() + 2 * kMargin);
    const QPoint place = QGuiApplication::screenAt(saved + kGrip) ? saved : QPoint(defaults.hqX, defaults.hqY);
    Place(place, chart);
    m_offset = pos() - chart.topLeft();
    // The window that holds the chart may move without the chart's moving in it.
    parentWidget()->installEventFilter(this);
    parentWidget()->window()->installEventFilter(this);
    show();
    parentWidget()->activateWindow();
}

QRect CPeriodSelectDlg::Chart() const
{
    return QRect(parentWidget()->mapToGlobal(QPoint()), parentWidget()->size());
}

void CPeriodSelectDlg::Place(QPoint wanted, const QRect& chart)
{
    // Wholly on its screen, since a window without a frame cannot be pulled back from its edge, and over the chart,
    // so that it hides no status bar below it.
    const QScreen* screen = QGuiApplication::screenAt(wanted + kGrip);
    QRect room = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    if (const QRect over = room.intersected(chart); over.width() >= width() && over.height() >= height())
        room = over;
    move(std::clamp(wanted.x(), room.left(), std::max(room.left(), room.right() + 1 - width())),
         std::clamp(wanted.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height())));
}

// Moved by the user or out of the crosshair's way: that is its place on the chart from now on.
void CPeriodSelectDlg::MoveOnChart(QPoint to)
{
    move(to);
    m_offset = pos() - Chart().topLeft();
}

bool CPeriodSelectDlg::eventFilter(QObject*, QEvent* event)
{
    if (isVisible() && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        Place(Chart().topLeft() + m_offset, Chart());
    return false;
}

void CPeriodSelectDlg::hideEvent(QHideEvent* event)
{
    if (event->spontaneous())
        return;
    g_settings.hqX = x();
    g_settings.hqY = y();
    g_settings.hqMinimize = false;
}

void CPeriodSelectDlg::Avoid(QPoint point, const QRect& chart)
{
    if (!frameGeometry().contains(point))
        return;
    const bool onTheRight = frameGeometry().center().x() > chart.center().x();
    const int x = onTheRight ? chart.left() + kMargin : chart.right() - frameGeometry().width() - kMargin;
    MoveOnChart({x, std::clamp(y(), chart.top(), std::max(chart.top(), chart.bottom() - frameGeometry().height()))});
}

void CPeriodSelectDlg::mousePressEvent(QMouseEvent* event)
{
    m_grip = event->globalPosition().toPoint() - pos();
}

void CPeriodSelectDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grip && event->buttons() & Qt::LeftButton)
        MoveOnChart(event->globalPosition().toPoint() - *m_grip);
}

void CPeriodSelectDlg::mouseReleaseEvent(QMouseEvent*)
{
    m_grip.reset();
}

void CPeriodSelectDlg::ShowBar(const bar_info_texts& bar, const QString& cursorValue)
{
    m_bar = bar;
    m_cursorValue = cursorValue;
    setWindowTitle(bar.name);
    update();
}

std::vector<CPeriodSelectDlg::Row> CPeriodSelectDlg::Rows() const
{
    const QColor plain = SchemeColor(ColorSlot::ChartText);
    const QColor volume = SchemeColor(ColorSlot::Volume);
    const auto price = [&](const char* caption, const QString& text) {
        return Row{caption, text, ColorOfChange(text, m_bar.change.isEmpty() ? QString() : m_bar.prevClose)};
    };
    const QString change = m_bar.change.isEmpty() ? QString() : m_bar.change + '(' + m_bar.changePercent + ')';
    return {{"时间", m_bar.date, plain},
            {"数值", m_cursorValue, plain},
            price("开盘价", m_bar.open),
            price("最高价", m_bar.high),
            price("最低价", m_bar.low),
            price("收盘价", m_bar.close),
            {"成交量", m_bar.volume, volume},
            m_bar.openInterest.isEmpty() ? Row{"成交额", m_bar.amount, plain}
                                         : Row{"持仓量", m_bar.openInterest, volume},
            {"涨幅", change, ColorOfChange(m_bar.changePercent, "0")},
            {"振幅", m_bar.amplitude, plain},
            {"换手率", m_bar.turnover, plain}};
}

void CPeriodSelectDlg::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    canvas.FillBar(rect(), KitFill::Background);
    canvas.DrawRect(rect());
    int y = kMargin + 1;
    canvas.PrintText(kMargin, y, SchemeColor(ColorSlot::Title),
                     g_drawKit.GetFont(KitFont::Chart).Elided(m_bar.name, width() - 2 * kMargin));
    y += RowHeight();
    for (const auto& [caption, text, color] : Rows()) {
        canvas.PrintText(kMargin, y, SchemeColor(ColorSlot::ChartText), caption);
        canvas.PrintTextRight(0, y, color, width() - kMargin, text.isEmpty() ? "-" : text);
        y += RowHeight();
    }
}
