// The tree of a side page.
#pragma once

#include <QTreeWidget>

// It has no border, takes the scheme's tree colours and a skinned scroll bar, and leaves the keys of the keyboard
// spirit to its page.
class CSkinTreeCtrl : public QTreeWidget {
public:
    explicit CSkinTreeCtrl(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};
