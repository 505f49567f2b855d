#include "terminal/tools/performance_chart.h"

#include "platform/format.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/tools/trade_detail.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScreen>

#include <cmath>
#include <cstring>

namespace {

constexpr float kSplitRatio = 0.7f;
constexpr int kScrollStep = 4;
constexpr int kZoomStep = 10;
constexpr int kHoverDistance = 2;
constexpr int kLabelSteps = 5;
constexpr int kLabelGap = 6; // between a scale's label and the frame
constexpr char kProfitCaption[] = "累\n计\n盈\n亏\n(%)";
constexpr char kTurnoverCaption[] = "成\n交\n额\n(万元)";
constexpr const char* kKeyHints[2] = {"→右移 ←左移 Ctrl+→快速右移 Ctrl+←快速左移 ↓缩小 ↑放大",
                                      "Enter显示明细 Esc隐藏十字光标 Home移至起始日期 End移至终结日期"};

QColor Slot(ColorSlot slot)
{
    return SchemeColor(slot);
}

bool SameRecord(const test_trade_record& a, const test_trade_record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString StockName(int stock)
{
    const stock_code_record* record = g_stockTable ? g_stockTable->GetRecord(stock) : nullptr;
    return record ? record->Name() : QString();
}

} // namespace

PerformanceView::PerformanceView(const ChartTrades& trades) : m_all(trades.all)
{
    float total = 0;
    for (const auto& [day, record] : trades.closedByDay) {
        Trade trade{.record = record, .before = total};
        total += record.profit_pct;
        trade.after = total;
        trade.turnover = std::llround(double(record.quantity) * record.price);
        m_trades.push_back(trade);
    }
}

int PerformanceView::Shift() const
{
    const int shown = ViewCount();
    return CrosshairShown() && shown > 0 ? int(float(m_crosshair + 1) / float(shown) * kZoomStep) : kZoomStep / 2;
}

void PerformanceView::KeepCrosshairInView(int oldFirst)
{
    if (!CrosshairShown())
        return;
    m_crosshair = std::clamp(m_crosshair + oldFirst - m_first, 0, std::max(ViewCount() - 1, 0));
}

bool PerformanceView::Press(Key key, bool ctrl, int fromCursor)
{
    const int count = Count(), shown = ViewCount();
    switch (key) {
    case Key::Escape: m_crosshair = kHidden; return true;
    case Key::Home:
        m_first = 0;
        m_crosshair = 0;
        return true;
    case Key::End:
        m_first = std::max(count - m_visible, 0);
        m_crosshair = std::min(count, m_visible) - 1;
        return true;
    case Key::Left:
        if (!CrosshairShown()) {
            m_crosshair = std::clamp(fromCursor, 0, std::max(shown - 1, 0));
            return false;
        }
        if (m_crosshair <= 0) {
            m_crosshair = 0;
            if (m_first == 0)
                return false;
            m_first -= ctrl ? std::min(kScrollStep, m_first) : 1;
            return true;
        }
        m_crosshair = ctrl ? 0 : m_crosshair - 1;
        return false;
    case Key::Right:
        if (!CrosshairShown()) {
            m_crosshair = std::clamp(fromCursor, 0, std::max(shown - 1, 0));
            return false;
        }
        if (m_crosshair >= shown - 1) {
            m_crosshair = std::max(shown - 1, 0);
            if (m_first + m_visible >= count)
                return false;
            m_first += ctrl ? std::min(kScrollStep, count - m_first - m_visible) : 1;
            return true;
        }
        m_crosshair = ctrl ? shown - 1 : m_crosshair + 1;
        return false;
    case Key::ZoomIn: {
        const int shift = Shift(), oldFirst = m_first;
        m_visible = std::max(m_visible - kZoomStep, kMinVisible);
        m_first = std::max(std::min(m_first + shift, count - kMinVisible), 0);
        KeepCrosshairInView(oldFirst);
        return true;
    }
    case Key::ZoomOut: {
        const int shift = Shift(), oldFirst = m_first;
        m_visible = std::max(std::min(m_visible + kZoomStep, count), 1);
        m_first = std::max(std::min(std::max(m_first - shift, 0), count - m_visible), 0);
        KeepCrosshairInView(oldFirst);
        return true;
    }
    }
    return false;
}

std::vector<test_trade_record> PerformanceView::TradesOf(int trade) const
{
    std::vector<test_trade_record> taken;
    if (trade < 0 || trade >= Count())
        return taken;
    const test_trade_record& closing = m_trades[trade].record;
    auto it = m_all.rbegin();
    while (it != m_all.rend() && !SameRecord(*it, closing))
        ++it;
    if (it == m_all.rend())
        return taken;
    taken.push_back(*it);
    for (++it; it != m_all.rend() && it->kind == TRADE_BUY; ++it) {
        if (it->stock == closing.stock)
            taken.push_back(*it);
    }
    std::ranges::reverse(taken);
    return taken;
}

CTestChartWnd::CTestChartWnd(const ChartTrades& trades, QWidget* parent)
    : QWidget(parent), m_view(trades), m_points(m_view.Trades().size())
{
    setObjectName("performanceChart");
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTestChartWnd::resizeEvent(QResizeEvent*)
{
    m_dirty = true;
}

void CTestChartWnd::paintEvent(QPaintEvent* event)
{
    if (FitKeptPicture(m_picture, *this))
        m_dirty = true;
    if (std::exchange(m_dirty, false)) {
        Layout();
        m_picture.fill(Slot(ColorSlot::Background));
        Canvas canvas(&m_picture);
        DrawChart(canvas);
        DrawKeyHints(canvas);
    }
    QPainter painter(this);
    RestorePicture(painter, m_picture, event->region());
    Canvas canvas(painter);
    if (m_view.CrosshairShown())
        DrawCrosshair(canvas);
    else if (m_hover >= 0)
        DrawInfo(canvas, m_hover);
}

TurnoverAxis MakeTurnoverAxis(int64_t largest)
{
    constexpr double kYuanPerLabelUnit = 10000;
    // A tenth of room is left above the largest.
    const double needed = double(largest) * 1.1 / kLabelSteps / kYuanPerLabelUnit;
    double step = 1;
    if (needed > 0) {
        const double power = std::pow(10.0, std::floor(std::log10(needed)));
        const double mantissa = needed / power;
        step = (mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10) * power;
    }
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    TurnoverAxis axis{.ceiling = std::max<int64_t>(std::llround(step * kLabelSteps * kYuanPerLabelUnit), 1)};
    for (int k = 0; k < kLabelSteps; ++k)
        axis.labels << QString::number(k * step, 'f', decimals);
    return axis;
}

void CTestChartWnd::Layout()
{
    const CellFont& font = g_drawKit.GetFont(KitFont::Chart);
    const int tmH = font.Height(), tmW = std::max(font.Width(u"0"), 1);
    const int W = width(), H = height();
    m_texts.clear();
    m_frame = RectOf(0, int(0.1 * H), int(0.96 * W), int(0.97 * H - 2 * tmH));
    const int split = int(float(m_frame.bottom() + 1) * kSplitRatio);
    const int profitTop = m_frame.top(), profitBottom = split, turnoverTop = split;
    const int turnoverBottom = m_frame.bottom() + 1;
    m_mid = profitTop / 2;

    const auto& trades = m_view.Trades();
    const int first = m_view.First(), n = m_view.ViewCount();
    m_levels.clear();
    m_turnoverAxis = MakeTurnoverAxis(0);
    if (n > 0) {
        // The percentages in view, with room above and below.
        const float start = trades[first].before;
        float hi = start, lo = start;
        int64_t largest = 0;
        for (int j = 0; j < n; ++j) {
            const PerformanceView::Trade& trade = trades[first + j];
            hi = std::max(hi, trade.before + trade.record.best_pct);
            lo = std::min(lo, trade.before + trade.record.worst_pct);
            largest = std::max(largest, trade.turnover);
        }
        m_bottom = int(lo - 5);
        m_range = std::max(int(hi + 5) - m_bottom, 9);
        m_scale = float(profitBottom - profitTop - 2 * tmH) / float(m_range);
        const int gridStep = m_range / 50 + 1;
        for (int level = m_bottom; level < m_bottom + m_range; ++level) {
            if (level % (5 * gridStep) == 0)
                m_levels.push_back({level, int(float(profitBottom) - float(level - m_bottom) * m_scale)});
        }
        m_turnoverAxis = MakeTurnoverAxis(largest);
    }
    m_barRoom = float(turnoverBottom - turnoverTop) - 1.5f * float(tmH);

    // From the left: the captions, the labels of the two scales, the frame; none runs into another.
    int labelWidth = 0;
    for (const auto& [level, y] : m_levels)
        labelWidth = std::max(labelWidth, font.Width(QString::number(level)));
    for (const QString& label : m_turnoverAxis.labels)
        labelWidth = std::max(labelWidth, font.Width(label));
    int captionWidth = 0;
    for (const char* caption : {kProfitCaption, kTurnoverCaption})
        for (const QString& line : QString(caption).split('\n'))
            captionWidth = std::max(captionWidth, font.Width(line));
    const int gap = std::max(tmW / 2, 2);
    const int left = std::max(int(2 * tmW + 0.07 * W), gap + captionWidth + gap + labelWidth + kLabelGap);
    m_frame.setLeft(left);
    m_profit = RectOf(left, profitTop, m_frame.right() + 1, profitBottom);
    m_turnover = RectOf(left, turnoverTop, m_frame.right() + 1, turnoverBottom);

    for (const auto& [level, y] : m_levels) {
        const QString text = QString::number(level);
        m_texts.push_back({QRect(QPoint(left - font.Width(text) - kLabelGap, y - 4), font.Extent(text)), text});
    }
    for (int k = 0; k < kLabelSteps; ++k) {
        const QString& text = m_turnoverAxis.labels[k];
        const int y = int(float(turnoverBottom) - float(k) * m_barRoom * 0.2f);
        m_texts.push_back({QRect(QPoint(left - font.Width(text) - kLabelGap, y - 4), font.Extent(text)), text});
    }
    const int captionRight = left - labelWidth - kLabelGap - gap;
    const auto caption = [&](const char* text, int top, int bottom) {
        const int lines = int(QString(text).count('\n')) + 1;
        const int height = lines * tmH;
        const QRect rect(captionRight - captionWidth, (top + bottom - height) / 2, captionWidth, height);
        m_texts.push_back({rect, text});
    };
    caption(kProfitCaption, m_frame.top(), m_profit.bottom() + 1);
    caption(kTurnoverCaption, int(0.6 * tmH + turnoverTop), turnoverBottom);

    // The trade axis: its title, and the numbers of every few trades that keep clear of it.
    const QString axisTitle = "交易(次)";
    const QRect title(QPoint(int(m_frame.right() - 3.5 * tmW), m_frame.bottom() + 8), font.Extent(axisTitle));
    m_texts.push_back({title, axisTitle});
    const float step = float(m_profit.width()) / float(n + 1);
    for (int j = 0; j < n; j += n / 20 + 1) {
        const QString number = QString::number(first + j + 1);
        const int x = int(float(j + 1) * step + float(left));
        const QRect rect(QPoint(x - 3, m_frame.bottom() + 8), font.Extent(number));
        if (!rect.intersects(title.adjusted(-gap, 0, 0, 0)))
            m_texts.push_back({rect, number});
    }

    // The key hints stand right of the place where a trade's time and security are told.
    const int hintsLeft =
        std::max((m_profit.left() + m_profit.right()) / 4, m_profit.left() + font.Width(u"时间:0000-00-00") + tmW);
    m_hintRows[0] = RectOf(hintsLeft, 0, m_profit.right(), m_mid);
    m_hintRows[1] = RectOf(hintsLeft, m_mid, m_profit.right(), m_profit.top());
}

std::vector<CTestChartWnd::PlacedText> CTestChartWnd::Texts() const
{
    const CellFont& font = g_drawKit.GetFont(KitFont::Chart);
    std::vector<PlacedText> texts = m_texts;
    for (int row = 0; row < 2; ++row) {
        const QRect& rect = m_hintRows[row];
        const QString hint = kKeyHints[row];
        texts.push_back({QRect(rect.left(), rect.bottom() + 1 - font.Height(), std::min(font.Width(hint), rect.width()),
                               font.Height()),
                         hint});
    }
    return texts;
}

void CTestChartWnd::DrawChart(Canvas& canvas)
{
    canvas.SelectFont(KitFont::Chart);
    const CellFont& font = canvas.Font();
    const int tmH = font.Height();
    const Pen axis{Slot(ColorSlot::Axis)};
    for (const QRect& rect : {m_frame, m_profit, m_turnover})
        canvas.DrawRectEx(rect, axis);

    const auto& trades = m_view.Trades();
    const int first = m_view.First(), n = m_view.ViewCount();
    const int left = m_profit.left(), right = m_profit.right() + 1, profitBottom = m_profit.bottom() + 1;
    const int turnoverBottom = m_turnover.bottom() + 1;
    const QColor labels = Slot(ColorSlot::Indicator3);
    if (n <= 0)
        return;

    const auto y = [&](float value) {
        const int level = std::clamp(int(std::floor(value)), m_bottom, m_bottom + m_range - 1);
        return int(float(profitBottom) - float(level - m_bottom) * m_scale) - int((value - float(level)) * m_scale);
    };
    for (const auto& [level, yl] : m_levels)
        canvas.DrawDottedLine(left, yl, right, yl, labels, std::max((right - left) / 62, 2));
    for (const auto& [rect, text] : m_texts)
        canvas.PrintTextInRect(rect, labels, Qt::AlignHCenter | Qt::AlignVCenter, text);

    const float barScale = m_barRoom / float(m_turnoverAxis.ceiling);
    const float step = float(right - left) / float(n + 1);
    const int half = 60 / m_view.Visible() + 1;
    const int every = n / 20 + 1;
    for (int j = 0; j < n; ++j) {
        const PerformanceView::Trade& trade = trades[first + j];
        Point& point = m_points[first + j];
        point.x = int(float(j + 1) * step + float(left));
        point.best = y(trade.before + trade.record.best_pct);
        point.before = y(trade.before);
        point.worst = y(trade.before + trade.record.worst_pct);
        point.after = y(trade.after);
        point.turnover = int(float(turnoverBottom) - float(trade.turnover) * barScale);
        const int x = point.x;
        const bool fell = point.after > point.before;
        canvas.SelectPen(fell ? KitPen::DownBar : KitPen::UpBar);
        if (point.after < point.before)
            canvas.FillBar(x - half, point.after, x + half, point.before, KitFill::UpBar);
        else if (fell)
            canvas.FillBar(x - half, point.before, x + half, point.after, KitFill::DownBar);
        else
            canvas.DrawLine(x - half, point.after, x + half + 1, point.after);
        canvas.DrawLine(x, std::min(point.best, point.worst), x, std::max(point.best, point.worst) + 1);
        canvas.FillBar(x - half, std::min(point.turnover, turnoverBottom - 1), x + half, turnoverBottom,
                       fell ? KitFill::DownBar : KitFill::UpBar);
        if (j % every == 0) {
            canvas.SelectPen(KitPen::Axis);
            canvas.DrawLine(x, profitBottom, x, profitBottom - 4);
        }
    }

    // Averages over the trades' places, the view's first trade standing in for those never drawn.
    const auto average = [&](int member, int j, int period) {
        const int terms = std::min(period - 1, std::max(first, j)) + 1;
        long sum = 0;
        for (int k = 0; k < terms; ++k) {
            const Point& point = m_points[std::max(first + j - k, 0)];
            const int value = member == 0 ? point.after : point.turnover;
            sum += value != 0 ? value : (member == 0 ? m_points[first + j].after : m_points[first + j].turnover);
        }
        return int(sum / terms);
    };
    const struct {
        int member, period;
        ColorSlot color;
    } averages[] = {{0, 5, ColorSlot::Indicator1},
                    {0, 10, ColorSlot::Indicator2},
                    {0, 20, ColorSlot::Indicator3},
                    {1, 5, ColorSlot::Indicator1},
                    {1, 10, ColorSlot::Indicator2}};
    for (const auto& line : averages) {
        for (int j = 1; j < n; ++j) {
            canvas.DrawLineEx(m_points[first + j - 1].x, average(line.member, j - 1, line.period),
                              m_points[first + j].x, average(line.member, j, line.period), Pen{Slot(line.color)});
        }
    }

    // The dates of the view's ends.
    const int sample = font.Width(u"9999年99月99日");
    const auto date = [](const test_trade_record& r) {
        return Format("%d年%d月%d日", int(r.year), int(r.month), int(r.day));
    };
    const int dateTop = int(m_frame.bottom() + 16 + 0.5 * tmH), dateBottom = m_frame.bottom() + 2 * tmH + 16;
    canvas.PrintTextInRect(
        RectOf(int(m_frame.left() - 0.6 * sample), dateTop, int(m_frame.left() + 0.7 * sample), dateBottom),
        Slot(ColorSlot::Unchanged), Qt::AlignRight | Qt::AlignBottom, date(trades[first].record));
    canvas.PrintTextInRect(
        RectOf(int(m_frame.right() - 0.7 * sample), dateTop, int(m_frame.right() + 0.6 * sample), dateBottom),
        Slot(ColorSlot::Unchanged), Qt::AlignLeft | Qt::AlignBottom, date(trades[first + n - 1].record));
}

void CTestChartWnd::DrawKeyHints(Canvas& canvas) const
{
    const QColor color = Slot(ColorSlot::ChartText);
    for (int row = 0; row < 2; ++row)
        canvas.PrintTextInRect(m_hintRows[row], color, Qt::AlignLeft | Qt::AlignBottom, kKeyHints[row]);
}

std::vector<CTestChartWnd::PlacedText> CTestChartWnd::InfoTexts(int trade) const
{
    const PerformanceView::Trade& shown = m_view.Trades()[trade];
    const test_trade_record& r = shown.record;
    const CellFont& font = g_drawKit.GetFont(KitFont::Chart);
    const int tmH = font.Height();
    const int room = m_hintRows[0].left() - m_profit.left() - std::max(font.Width(u"0"), 1);
    const auto line = [&](int left, int bottom, int width, const QString& text) {
        const QString shownText = font.Elided(text, std::max(width, 0));
        return PlacedText{QRect(left, bottom - tmH, font.Width(shownText), tmH), shownText};
    };
    return {line(m_profit.left(), m_mid, room, Format("时间:%d-%d-%d", int(r.year), int(r.month), int(r.day))),
            line(m_profit.left(), m_profit.top(), room, Format("股票:%s", StockName(r.stock))),
            line(m_profit.left() + 1, int(m_profit.top() + 1.5 * tmH), m_profit.width() - 2,
                 Format("本次盈亏:%.2f%% ,最大盈亏:%.2f%%, 最小盈亏:%.2f%%, 总盈亏:%.2f%%", double(r.profit_pct),
                        double(r.best_pct), double(r.worst_pct), double(shown.after))),
            line(m_turnover.left() + 1, int(m_turnover.top() + 1.5 * tmH), m_turnover.width() - 2,
                 Format("成交额:%d元", qlonglong(shown.turnover)))};
}

void CTestChartWnd::DrawInfo(Canvas& canvas, int trade) const
{
    const test_trade_record& r = m_view.Trades()[trade].record;
    const QColor color = Slot(r.profit_pct > 0.0001f ? ColorSlot::Up : ColorSlot::DownText);
    // The texts go over the top of the areas, so they get a clean background first.
    const QColor background = Slot(ColorSlot::Background);
    canvas.SelectFont(KitFont::Chart);
    for (const auto& [rect, text] : InfoTexts(trade)) {
        canvas.FillSolid(rect, background);
        canvas.PrintTextInRect(rect, color, Qt::AlignLeft | Qt::AlignBottom, text);
    }
}

void CTestChartWnd::DrawCrosshair(Canvas& canvas) const
{
    const int trade = m_view.First() + m_view.Crosshair();
    if (m_view.Crosshair() < 0 || trade >= m_view.Count())
        return;
    const Point& point = m_points[trade];
    const Pen pen{Slot(ColorSlot::ChartText)};
    canvas.DrawLineEx(m_frame.left(), point.after, m_frame.right() + 1, point.after, pen);
    canvas.DrawLineEx(point.x, m_frame.top(), point.x, m_frame.bottom() + 1, pen);
    DrawInfo(canvas, trade);
}

int CTestChartWnd::TradeLeftOf(int x) const
{
    int found = 0;
    for (int j = 0; j < m_view.ViewCount(); ++j) {
        if (m_points[m_view.First() + j].x <= x)
            found = j;
    }
    return found;
}

int CTestChartWnd::TradeRightOf(int x) const
{
    for (int j = 0; j < m_view.ViewCount(); ++j) {
        if (m_points[m_view.First() + j].x >= x)
            return j;
    }
    return m_view.ViewCount() - 1;
}

void CTestChartWnd::keyPressEvent(QKeyEvent* event)
{
    using Key = PerformanceView::Key;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int cursorX = mapFromGlobal(QCursor::pos()).x();
    std::optional<Key> key;
    int fromCursor = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_view.CrosshairShown())
            OpenTradeDetail(m_view.First() + m_view.Crosshair());
        return;
    case Qt::Key_Escape: key = Key::Escape; break;
    case Qt::Key_Home: key = Key::Home; break;
    case Qt::Key_End: key = Key::End; break;
    case Qt::Key_Left:
        key = Key::Left;
        fromCursor = TradeLeftOf(cursorX);
        break;
    case Qt::Key_Right:
        key = Key::Right;
        fromCursor = TradeRightOf(cursorX);
        break;
    case Qt::Key_Up: key = Key::ZoomIn; break;
    case Qt::Key_Down: key = Key::ZoomOut; break;
    default: return QWidget::keyPressEvent(event);
    }
    m_hover = -1;
    if (m_view.Press(*key, ctrl, fromCursor))
        m_dirty = true;
    update();
}

void CTestChartWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (m_view.CrosshairShown())
        return;
    const QPoint at = event->position().toPoint();
    int hit = -1;
    for (int j = 0; j < m_view.ViewCount() && hit < 0; ++j) {
        const Point& point = m_points[m_view.First() + j];
        if (std::abs(point.x - at.x()) < kHoverDistance && std::abs(point.after - at.y()) < kHoverDistance)
            hit = m_view.First() + j;
    }
    if (hit == m_hover)
        return;
    m_hover = hit;
    setCursor(hit >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void CTestChartWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_hover >= 0 && !m_view.CrosshairShown())
        OpenTradeDetail(m_hover);
}

void CTestChartWnd::OpenTradeDetail(int trade)
{
    if (trade < 0 || trade >= m_view.Count())
        return;
    m_detail =
        new CTradeDetailDlg(m_view.TradesOf(trade), StockName(m_view.Trades()[trade].record.stock) + "单次", this);
    m_detail->setWindowFlag(Qt::Window);
    m_detail->show();
}

CPerformanceChartDlg::CPerformanceChartDlg(const ChartTrades& trades, QWidget* parent)
    : QDialog(parent), m_chart(new CTestChartWnd(trades))
{
    setWindowTitle("绩效图");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chart);
    const QRect room = screen()->availableGeometry();
    resize(std::min(720, room.width()), std::min(500, room.height() - 40));
    m_chart->setFocus();
}

void CPerformanceChartDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape belong to the chart: they never close the window.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: QCoreApplication::sendEvent(m_chart, event); return;
    default: QDialog::keyPressEvent(event);
    }
}
