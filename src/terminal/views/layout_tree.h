// A custom layout's division of its window into cells, and its form in a layout file.
#pragma once

#include "platform/profile.h"

#include <QRect>

#include <memory>
#include <vector>

// A cell, which holds the unit of a slot, or a split into two parts.
struct LayoutNode {
    int slot = 0;
    Qt::Orientation orientation = Qt::Horizontal; // side by side
    int share = 500;                              // of the first part, in thousandths
    std::unique_ptr<LayoutNode> first;
    std::unique_ptr<LayoutNode> second;

    bool IsCell() const { return !first; }
};

class LayoutTree {
public:
    static constexpr int kMaxCells = 32;

    struct Cell {
        int slot;
        QRect area;
    };
    // Valid until the tree changes.
    struct Divider {
        LayoutNode* split;
        QRect whole; // of both parts
        QRect area;

        void MoveTo(QPoint point) const;
    };
    struct Geometry {
        std::vector<Cell> cells;
        std::vector<Divider> dividers;
    };

    // What is damaged, or refers to itself, is left out; at worst one cell remains.
    static LayoutTree Read(const Profile& file);
    void Write(Profile& file) const;
    // "STEP3": where the slot's unit is described.
    static QString SectionOf(int slot);

    Geometry Arrange(const QRect& area) const;
    std::vector<int> Slots() const;

    // Gives the slot of the new half; -1 when there is no room for one.
    int Split(int slot, Qt::Orientation orientation);
    // Its neighbour takes the place. The last cell stays.
    bool Remove(int slot);

private:
    std::unique_ptr<LayoutNode> m_root = std::make_unique<LayoutNode>();
};
