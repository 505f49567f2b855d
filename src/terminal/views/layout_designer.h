// Lies over a custom layout while it is being designed: names each cell, and offers what can be done with it.
#pragma once

#include <QWidget>

class CComView2;
class QMenu;

class LayoutDesigner : public QWidget {
public:
    explicit LayoutDesigner(CComView2& view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void FillCellMenu(QMenu& menu, int slot);

    CComView2& m_view;
};
