// A custom layout: units that the user has arranged, kept in pad/<title>.sp.
#pragma once

#include "terminal/units/unit_view.h"
#include "terminal/views/layout_tree.h"
#include "terminal/views/stock_pager.h"

#include <QPointer>

#include <optional>

class CComView2 : public CUnitView {
    Q_OBJECT
public:
    // For UM_EXEC_FUNCTION, beside the itemId of a layout and the functions of a K-line chart.
    static constexpr int kNewLayout = 1999;

    CComView2();

    // An empty title begins a new layout of one cell.
    void Load(const QString& fileTitle);
    // Under that name, replacing a layout that has it. False after a message.
    bool SaveAs(const QString& name);

    void SetDesigning(bool designing);
    void SetCellUnit(int slot, UnitType type);
    void SplitCell(int slot, Qt::Orientation orientation);
    void RemoveCell(int slot);
    LayoutTree::Geometry Geometry() const { return m_tree.Arrange(rect()); }
    bool IsDraggingDivider() const { return m_dragged.has_value(); }

    StockIndex GetCurrentStock() const override;
    bool ShowStock(StockIndex stock) override;
    bool ConfirmClose() override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

protected:
    void LayoutUnits() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BindCommands();
    void ExecFunction(int function);
    void OnUnitCreated(CUnit* unit);
    StockIndex FollowedStock() const;
    void OnEdited();
    bool Save();
    bool AskNameAndSave();
    void Delete();
    std::optional<LayoutTree::Divider> DividerAt(QPoint point) const;

    QString m_fileTitle; // empty until it is saved
    QString m_name;
    LayoutTree m_tree;
    // Of cells whose type this program lacks, so that saving does not lose them.
    std::map<int, QString> m_unknownTypes;
    bool m_edited = false;
    SecurityId m_security; // of the units that show one
    StockPager m_pager;
    QPointer<QWidget> m_designer;
    std::optional<LayoutTree::Divider> m_dragged;
};
