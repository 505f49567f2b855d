#include "trading/window/folders/func_tree.h"

#include "libs/skin/gdi_util.h"
#include "libs/skin/skin_scroll_bar.h"
#include "platform/format.h"
#include "trading/session/environment.h"
#include "trading/session/trade_session.h"

#include <QKeyEvent>

namespace {

constexpr int kPageRole = Qt::UserRole;
constexpr int kItemHeight = 20;
constexpr int kIndentation = 14;

struct icon_art {
    TreeIcon icon;
    const char* usual;
    const char* wemb = "item"; // that edition has fewer
};

constexpr icon_art kIcons[] = {
    {TreeIcon::Buy, "buy", "buy"},
    {TreeIcon::Sell, "sell", "sell"},
    {TreeIcon::Cancel, "cancel", "cancel"},
    {TreeIcon::Cover, "cover", "buy"},
    {TreeIcon::Return, "return", "sell"},
    {TreeIcon::Swap, "swap", "swap"},
    {TreeIcon::Parked, "parked", "item"},
    {TreeIcon::Condition, "condition"},
    {TreeIcon::Warning, "warning"},
    {TreeIcon::Money, "money"},
    {TreeIcon::Query, "query", "query"},
    {TreeIcon::Business, "query"},
    {TreeIcon::Password, "password"},
    {TreeIcon::Holders, "holders"},
    {TreeIcon::Security, "security"},
    {TreeIcon::Web, "web"},
    {TreeIcon::QueryGroup, "folder", "folder"},
    {TreeIcon::Group, "folder"},
};

QIcon IconOf(TreeIcon icon)
{
    const icon_art& art = *std::ranges::find(kIcons, icon, &icon_art::icon);
    const QString name = g_edition == Edition::Wemb ? art.wemb : art.usual;
    QIcon result = CGdiUtil::Icon(Format(":/trading/tree/%s.svg", name));
    if (name == "folder") // an item view shows an expanded item's icon as On
        result.addPixmap(CGdiUtil::Bitmap(":/trading/tree/folder_open.svg", {32, 32}, 1), QIcon::Normal, QIcon::On);
    return result;
}

PageId PageOf(const QTreeWidgetItem& item)
{
    return PageId(item.data(0, kPageRole).toInt());
}

} // namespace

CFuncTree::CFuncTree(const function_folder& folder, QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("functionTree");
    setHeaderHidden(true);
    setFrameShape(QFrame::NoFrame);
    setRootIsDecorated(false);
    setIndentation(kIndentation);
    setUniformRowHeights(true);
    setIconSize({16, 16});
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scrollBar = new CSkinScrollBar(Qt::Vertical);
    scrollBar->SetColors(ScrollBarColors::FromSkin("Tree_MyScrollBar"));
    setVerticalScrollBar(scrollBar);

    QPalette colors = palette();
    colors.setColor(QPalette::Base, FromColorRef(g_singleAccountOnly ? 0xA56E39 : 0xF0F0F0));
    colors.setColor(QPalette::Text, g_singleAccountOnly ? Qt::white : Qt::black);
    if (g_singleAccountOnly)
        colors.setColor(QPalette::Highlight, colors.color(QPalette::Base).darker());
    setPalette(colors);

    for (const function_item& function : folder.items)
        AddItem(*invisibleRootItem(), function);
    expandAll();
    connect(this, &QTreeWidget::itemClicked, this, &CFuncTree::Open);
}

void CFuncTree::AddItem(QTreeWidgetItem& parent, const function_item& function)
{
    auto* item = new QTreeWidgetItem(&parent, {function.text});
    item->setData(0, kPageRole, int(function.page));
    item->setIcon(0, IconOf(function.icon));
    item->setSizeHint(0, {0, std::max(kItemHeight, fontMetrics().height())});
    for (const function_item& child : function.children)
        AddItem(*item, child);
}

void CFuncTree::Mark(PageId page)
{
    for (QTreeWidgetItemIterator item(this); *item; ++item)
        if (PageOf(**item) == page)
            return setCurrentItem(*item);
}

void CFuncTree::OpenSelectedItem()
{
    Open(selectedItems().value(0));
}

void CFuncTree::Open(const QTreeWidgetItem* item)
{
    if (item && item->childCount() == 0)
        emit PageChosen(PageOf(*item), item->text(0));
}

void CFuncTree::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Open(currentItem());
    else
        QTreeWidget::keyPressEvent(event);
}
