// A page of the function-tree bar. A click or Enter carries a node out.
#pragma once

#include "terminal/controls/lists/drag_list.h"
#include "terminal/controls/lists/spirit_keys.h"

#include <optional>
#include <vector>

class CSkinTreeCtrl;

struct TreeNode;
using TreeNodes = std::vector<TreeNode>;

struct TreeNode {
    QString text;
    std::function<void()> run;
    // Makes it a folder; asked when that is opened.
    std::function<TreeNodes()> children;
    QString icon;               // for a leaf: a name in :/terminal/controls/, or empty for a plain page
    std::optional<int> dragged; // what it stands for when it is dropped on a chart, as the page's DropMode has it
};

class CTreePage : public CKeySpiritWnd {
public:
    CTreePage(const QString& name, std::function<TreeNodes()> roots, DropMode dropMode = DropMode::Stock);

    // When the lists behind it have changed. Open folders stay open.
    void Refill();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddNodes(QTreeWidgetItem* parent, const TreeNodes& nodes);
    void Activate(QTreeWidgetItem* item);

    std::function<TreeNodes()> m_roots;
    CSkinTreeCtrl* m_tree;
    bool m_stale = true;
};
