#include "terminal/views/layout_tree.h"

#include "platform/format.h"

#include <QSet>

namespace {

// [DEAFULTGP] Root names the top node. A node is [STEPn], the cell of slot n, or [SPLITn] with First and Second.
constexpr char kHead[] = "DEAFULTGP";
constexpr char kCellPrefix[] = "STEP";
constexpr int kWhole = 1000;
constexpr int kSmallestShare = 50;
constexpr int kDividerWidth = 3;

using NodePtr = std::unique_ptr<LayoutNode>;

int ClampShare(int share)
{
    return std::clamp(share, kSmallestShare, kWhole - kSmallestShare);
}

NodePtr ReadNode(const Profile& file, const QString& name, QSet<QString>& seen)
{
    const bool isCell = name.startsWith(kCellPrefix);
    const int slot = isCell ? ParseInt(QStringView(name).sliced(qstrlen(kCellPrefix))) : 0;
    const QString key = isCell ? LayoutTree::SectionOf(slot) : name;
    if (name.isEmpty() || slot < 0 || slot >= LayoutTree::kMaxCells || seen.contains(key) ||
        seen.size() >= 2 * LayoutTree::kMaxCells)
        return nullptr;
    seen.insert(key);
    if (isCell)
        return std::make_unique<LayoutNode>(slot);

    NodePtr first = ReadNode(file, file.Text(name, "First"), seen);
    NodePtr second = ReadNode(file, file.Text(name, "Second"), seen);
    if (!first || !second)
        return first ? std::move(first) : std::move(second);
    return std::make_unique<LayoutNode>(0, file.Int(name, "Vertical") ? Qt::Vertical : Qt::Horizontal,
                                        ClampShare(file.Int(name, "Share", kWhole / 2)), std::move(first),
                                        std::move(second));
}

QString WriteNode(Profile& file, const LayoutNode& node, int& splitCount)
{
    if (node.IsCell())
        return LayoutTree::SectionOf(node.slot);
    QString name = Format("SPLIT%d", splitCount++);
    file.SetInt(name, "Vertical", node.orientation == Qt::Vertical);
    file.SetInt(name, "Share", node.share);
    file.SetText(name, "First", WriteNode(file, *node.first, splitCount));
    file.SetText(name, "Second", WriteNode(file, *node.second, splitCount));
    return name;
}

void ArrangeNode(LayoutNode& node, const QRect& area, LayoutTree::Geometry& geometry)
{
    if (node.IsCell())
        return geometry.cells.push_back({node.slot, area});

    QRect first = area;
    QRect divider = area;
    QRect second = area;
    if (node.orientation == Qt::Horizontal) {
        first.setWidth(area.width() * node.share / kWhole);
        second.setLeft(first.right() + 1 + kDividerWidth);
        divider.adjust(first.width(), 0, -second.width(), 0);
    } else {
        first.setHeight(area.height() * node.share / kWhole);
        second.setTop(first.bottom() + 1 + kDividerWidth);
        divider.adjust(0, first.height(), 0, -second.height());
    }
    geometry.dividers.push_back({&node, area, divider});
    ArrangeNode(*node.first, first, geometry);
    ArrangeNode(*node.second, second, geometry);
}

LayoutNode* FindNode(LayoutNode& node, const auto& wanted)
{
    if (wanted(node))
        return &node;
    if (node.IsCell())
        return nullptr;
    LayoutNode* found = FindNode(*node.first, wanted);
    return found ? found : FindNode(*node.second, wanted);
}

auto IsCellOf(int slot)
{
    return [slot](const LayoutNode& node) { return node.IsCell() && node.slot == slot; };
}

} // namespace

void LayoutTree::Divider::MoveTo(QPoint point) const
{
    const QPoint offset = point - whole.topLeft();
    const bool across = split->orientation == Qt::Horizontal;
    split->share =
        ClampShare(kWhole * (across ? offset.x() : offset.y()) / std::max(1, across ? whole.width() : whole.height()));
}

LayoutTree LayoutTree::Read(const Profile& file)
{
    LayoutTree tree;
    QSet<QString> seen;
    if (NodePtr root = ReadNode(file, file.Text(kHead, "Root"), seen))
        tree.m_root = std::move(root);
    return tree;
}

void LayoutTree::Write(Profile& file) const
{
    int splitCount = 0;
    file.SetText(kHead, "Root", WriteNode(file, *m_root, splitCount));
}

QString LayoutTree::SectionOf(int slot)
{
    return kCellPrefix + QString::number(slot);
}

LayoutTree::Geometry LayoutTree::Arrange(const QRect& area) const
{
    Geometry geometry;
    ArrangeNode(*m_root, area, geometry);
    return geometry;
}

std::vector<int> LayoutTree::Slots() const
{
    std::vector<int> used;
    for (const Cell& cell : Arrange({}).cells)
        used.push_back(cell.slot);
    return used;
}

int LayoutTree::Split(int slot, Qt::Orientation orientation)
{
    int free = 0;
    while (FindNode(*m_root, IsCellOf(free)))
        ++free;
    LayoutNode* cell = FindNode(*m_root, IsCellOf(slot));
    if (!cell || free >= kMaxCells)
        return -1;
    *cell = {0, orientation, kWhole / 2, std::make_unique<LayoutNode>(slot), std::make_unique<LayoutNode>(free)};
    return free;
}

bool LayoutTree::Remove(int slot)
{
    const auto isCell = IsCellOf(slot);
    LayoutNode* parent = FindNode(*m_root, [&](const LayoutNode& node) {
        return !node.IsCell() && (isCell(*node.first) || isCell(*node.second));
    });
    if (!parent)
        return false;
    const NodePtr neighbour = std::move(isCell(*parent->first) ? parent->second : parent->first);
    *parent = std::move(*neighbour);
    return true;
}
