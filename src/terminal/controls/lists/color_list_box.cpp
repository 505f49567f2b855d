#include "terminal/controls/lists/color_list_box.h"

#include "libs/skin/colors.h"

namespace {

constexpr uint32_t kTextColors[] = {0x000000, 0x800040, 0x0000FF, 0xFF0000, 0x800000, 0x000080};
constexpr int kRowHeight = 19;

} // namespace

CColorListBox::CColorListBox(QWidget* parent) : QListWidget(parent)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Highlight, FromColorRef(0x800000));
    colors.setColor(QPalette::HighlightedText, FromColorRef(0x00FFFF));
    setPalette(colors);
}

QListWidgetItem* CColorListBox::AddItem(const QString& text, int color)
{
    auto* item = new QListWidgetItem(text, this);
    item->setSizeHint({fontMetrics().horizontalAdvance(text) + kRowHeight, kRowHeight});
    SetItemColor(*item, color);
    return item;
}

void CColorListBox::SetItemColor(QListWidgetItem& item, int color)
{
    item.setForeground(FromColorRef(kTextColors[color >= 0 && color < std::ssize(kTextColors) ? color : 0]));
}
