#include "terminal/app/trees/tree_page.h"

#include "terminal/controls/lists/skin_tree.h"

#include <QBoxLayout>
#include <QSet>
#include <QShortcut>
#include <QTimer>

namespace {

struct NodeItem : QTreeWidgetItem {
    NodeItem(QTreeWidgetItem* parent, TreeNode itsNode)
        : QTreeWidgetItem(parent, {itsNode.text}), node(std::move(itsNode))
    {}

    TreeNode node;
};

const TreeNode& NodeOf(const QTreeWidgetItem* item)
{
    return static_cast<const NodeItem*>(item)->node;
}

QString PathOf(const QTreeWidgetItem* item)
{
    return item ? PathOf(item->parent()) + '\n' + item->text(0) : QString();
}

} // namespace

CTreePage::CTreePage(const QString& name, std::function<TreeNodes()> roots, DropMode dropMode)
    : m_roots(std::move(roots)), m_tree(new CSkinTreeCtrl)
{
    m_tree->setObjectName(name);
    m_tree->setExpandsOnDoubleClick(false);
    new RowDragger(m_tree, dropMode);
    setFocusProxy(m_tree);
    (new QVBoxLayout(this))->addWidget(m_tree);
    layout()->setContentsMargins({});

    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (item->childCount() == 0 && NodeOf(item).children)
            AddNodes(item, NodeOf(item).children());
    });
    // A folder is read anew each time it opens.
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) { qDeleteAll(item->takeChildren()); });
    connect(m_tree, &QTreeWidget::itemClicked, this, &CTreePage::Activate);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        new QShortcut(
            key, m_tree, this, [this] { Activate(m_tree->currentItem()); }, Qt::WidgetShortcut);
}

void CTreePage::showEvent(QShowEvent*)
{
    if (m_stale)
        Refill();
}

void CTreePage::Refill()
{
    m_stale = !isVisible();
    if (m_stale)
        return;
    QSet<QString> open;
    for (QTreeWidgetItemIterator item(m_tree); *item; ++item)
        if ((*item)->isExpanded())
            open.insert(PathOf(*item));
    const bool isFirstFill = m_tree->topLevelItemCount() == 0;
    m_tree->clear();
    AddNodes(m_tree->invisibleRootItem(), m_roots());
    for (QTreeWidgetItemIterator item(m_tree); *item; ++item)
        if (open.contains(PathOf(*item)) || (isFirstFill && *item == m_tree->topLevelItem(0)))
            (*item)->setExpanded(true);
}

void CTreePage::AddNodes(QTreeWidgetItem* parent, const TreeNodes& nodes)
{
    QHash<QString, QIcon> icons;
    for (const TreeNode& node : nodes) {
        const QString icon = node.children ? "folder" : node.icon.isEmpty() ? "page" : node.icon;
        if (!icons.contains(icon))
            icons[icon] = QIcon(":/terminal/controls/" + icon + ".svg");
        auto* item = new NodeItem(parent, node);
        item->setIcon(0, icons[icon]);
        if (node.dragged)
            item->setData(0, kRowDataRole, *node.dragged);
        if (node.children)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

void CTreePage::Activate(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (NodeOf(item).run)
        QTimer::singleShot(0, this, NodeOf(item).run); // which may refill the tree
    else
        item->setExpanded(!item->isExpanded());
}
