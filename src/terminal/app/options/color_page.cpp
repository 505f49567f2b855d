#include "terminal/app/options/color_page.h"

#include "libs/skin/look.h"
#include "platform/files.h"
#include "platform/format.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/scheme_handover.h"
#include "terminal/core/settings/setting_table.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kOwnScheme = 0;

// Two rows of a quote list over a few candles.
class SchemePreview : public QWidget {
public:
    explicit SchemePreview(const scheme_table& table) : m_table(table) { setMinimumSize(220, 140); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int rowHeight = fontMetrics().height() + 6;
        painter.fillRect(rect(), Color(ColorSlot::GridBackground));
        PaintRow(painter, QRect(6, 0, width() - 12, rowHeight), "上涨股票", "12.50   +2.04%", ColorSlot::GridUp);
        PaintRow(painter, QRect(6, rowHeight, width() - 12, rowHeight), "下跌股票", "8.16   -1.33%",
                 ColorSlot::GridDown);
        PaintChart(painter, rect().adjusted(0, 2 * rowHeight, -1, -1));
    }

private:
    QColor Color(ColorSlot slot) const { return FromColorRef(m_table.Current()[slot]); }

    void PaintRow(QPainter& painter, const QRect& row, const QString& name, const QString& price, ColorSlot slot) const
    {
        painter.setPen(Color(ColorSlot::GridName));
        painter.drawText(row, Qt::AlignVCenter, name);
        painter.setPen(Color(slot));
        painter.drawText(row, Qt::AlignVCenter | Qt::AlignRight, price);
    }

    void PaintChart(QPainter& painter, const QRect& chart) const
    {
        constexpr int kPercents[] = {20, 32, 26, 44, 58, 48, 38, 52, 66, 60, 78, 68, 82};
        const int step = chart.width() / int(std::size(kPercents));
        const auto yOf = [&](int percent) { return chart.bottom() - chart.height() * percent / 100; };
        painter.fillRect(chart, Color(ColorSlot::Background));
        painter.setPen(Color(ColorSlot::Axis));
        painter.drawRect(chart);
        QPolygon average;
        for (int i = 1; i < std::ssize(kPercents); ++i) {
            const auto [low, high] = std::minmax(kPercents[i - 1], kPercents[i]);
            const QColor color = Color(high == kPercents[i] ? ColorSlot::Up : ColorSlot::DownBar);
            painter.fillRect(QRect(QPoint(i * step, yOf(high + 6)), QPoint(i * step, yOf(low - 6))), color);
            painter.fillRect(QRect(QPoint(i * step - 3, yOf(high)), QPoint(i * step + 3, yOf(low))), color);
            average << QPoint(i * step, yOf(14 + 4 * i));
        }
        painter.setPen(Color(ColorSlot::Indicator2));
        painter.drawPolyline(average);
    }

    const scheme_table& m_table;
};

QIcon Swatch(uint32_t color)
{
    QPixmap swatch(28, 14);
    swatch.fill(Qt::gray);
    QPainter(&swatch).fillRect(swatch.rect().adjusted(1, 1, -1, -1), FromColorRef(color));
    QIcon icon(swatch);
    icon.addPixmap(swatch, QIcon::Selected);
    return icon;
}

// By the installed face that draws it: a seed's "System" or "宋体" is drawn by the CJK font.
// In points, as the font dialog counts: the setting's pixels of a whole line would name another number.
int PointSizeOf(const font_setting& font)
{
    return QFontInfo(MakeFont(font.name, font.size, font.weight)).pointSize();
}

QString DescribeFont(const font_setting& font)
{
    return Format("%s  %d%s", FamilyOfFace(font.name), PointSizeOf(font), font.weight > QFont::Medium ? "  粗体" : "");
}

QGroupBox* Boxed(const QString& title, std::initializer_list<QWidget*> widgets)
{
    auto* box = new QGroupBox(title);
    auto* column = new QVBoxLayout(box);
    for (QWidget* widget : widgets)
        column->addWidget(widget);
    return box;
}

} // namespace

CColorPage::CColorPage()
    : m_fonts{{{&g_settings.reportFont}, {&g_settings.chartFont}, {&g_settings.infoFont}, {&g_settings.messageFont}}},
      m_schemes(new QListWidget), m_colors(new QListWidget), m_preview(new SchemePreview(m_table))
{
    setWindowTitle("颜色字体");
    m_schemes->setObjectName("schemes");
    m_schemes->setMaximumWidth(120);
    for (const named_scheme& scheme : m_table.schemes)
        m_schemes->addItem(scheme.name);
    m_colors->setObjectName("colors");
    m_colors->setIconSize({28, 14});
    for (const ColorItem& item : ColorItems())
        m_colors->addItem(item.caption);
    m_colors->setCurrentRow(0);
    auto* change = new QPushButton("修改颜色...");
    change->setAutoDefault(false);

    auto* right = new QVBoxLayout;
    right->addWidget(Boxed("预览", {m_preview}), 1);
    right->addWidget(MakeFontBox());
    auto* row = new QHBoxLayout(this);
    row->addWidget(Boxed("配色方案", {m_schemes}));
    row->addWidget(Boxed("颜色", {m_colors, change}), 1);
    row->addLayout(right, 1);

    connect(m_schemes, &QListWidget::currentRowChanged, this, &CColorPage::ShowScheme);
    connect(m_colors, &QListWidget::itemDoubleClicked, this, &CColorPage::ChooseColor);
    connect(change, &QPushButton::clicked, this, &CColorPage::ChooseColor);
    m_schemes->setCurrentRow(m_table.current);
    ShowScheme(m_table.current);
    // Every caption whole, with its swatch, beside the scroll bar: on a small screen the preview gives way instead.
    m_colors->setMinimumWidth(m_colors->sizeHintForColumn(0) + 2 * m_colors->frameWidth() +
                              m_colors->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_colors) + 4);
    m_colors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QWidget* CColorPage::MakeFontBox()
{
    auto* box = new QGroupBox("字体");
    auto* rows = new QFormLayout(box);
    for (int number = 1; EditedFont & font : m_fonts) {
        const QString key = Format("FONTNAME%d", number++);
        font.value = *font.setting;
        auto* button = new QPushButton(DescribeFont(font.value));
        button->setObjectName(key);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, &font, button] { ChooseFont(font.value, *button); });
        rows->addRow(DescribeSetting(g_settings, key).caption, button);
    }
    return box;
}

void CColorPage::ShowScheme(int scheme)
{
    m_table.current = scheme;
    for (int row = 0; const ColorItem& item : ColorItems())
        m_colors->item(row++)->setIcon(Swatch(m_table.Current()[item.slot]));
    m_preview->update();
}

void CColorPage::ChooseColor()
{
    const ColorItem& item = ColorItems()[m_colors->currentRow()];
    color_scheme colors = m_table.Current();
    const QColor color = QColorDialog::getColor(FromColorRef(colors[item.slot]), this, item.caption);
    if (!color.isValid())
        return;
    colors[item.slot] = colors[item.twin.value_or(item.slot)] = ToColorRef(color);
    m_table.schemes[kOwnScheme].colors = colors;
    m_schemes->setCurrentRow(kOwnScheme);
    ShowScheme(kOwnScheme);
}

// The settings count a font's size in pixels of its whole line; the dialog counts points.
void CColorPage::ChooseFont(font_setting& font, QPushButton& button)
{
    constexpr int kSmallestCell = 10, kLargestCell = 48;
    QFont shown = MakeFont(font.name, font.size, font.weight);
    shown.setPointSize(PointSizeOf(font));
    bool chosen = false;
    const QFont picked = QFontDialog::getFont(&chosen, shown, this);
    if (!chosen)
        return;
    if (picked.family() != shown.family())
        font.name = picked.family();
    if (picked.pointSize() != shown.pointSize())
        font.size = std::clamp(CellHeightOfPixels(QFontInfo(picked).pixelSize()), kSmallestCell, kLargestCell);
    font.weight = picked.weight();
    button.setText(DescribeFont(font));
}

OptionPage::Write CColorPage::Take()
{
    for (const EditedFont& font : m_fonts)
        *font.setting = font.value;
    g_colorSchemes = m_table;
    g_activeColors = m_table.Current();
    g_drawKit.ApplyScheme();
    ApplySchemeToModules();
    return [] {
        if (!SaveColorSchemes())
            ShowMessageBox("不能保存配色方案!\n" + FileErrorText());
    };
}
