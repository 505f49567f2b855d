// The history-day window: the intraday chart of one past day, with its ticks, minutes, order books or figures.
#pragma once

#include "terminal/quote_units/history/day_figures_unit.h"
#include "terminal/units/unit_table.h"
#include "terminal/workspace/text_export.h"

#include <QDialog>

class CTabBar;

class CTickDetailDlg : public QDialog, public MessageReceiver, public CommandTarget, public TextExporter {
public:
    // Moves the chart behind the window by a day, -1 or 1, and gives the day that it then stands on.
    using DayStepper = std::function<std::optional<HistoryDay>(int step)>;

    CTickDetailDlg(SecurityId security, const HistoryDay& day, DayStepper stepDay, QWidget* parent);

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;
    // Asked only while the tick list is not shown, and refuses.
    void StartTextExport(const QString& path, std::function<void()> written) override;

private:
    std::vector<const CommandTarget*> InnerTargets() const override { return m_units.CommandTargets(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    void CreatePanel();
    void ShowDay();
    void StepDay(int step);
    void ShowPanel(int panel);
    void LayoutUnits();
    bool DragDivider(const QEvent& event);

    SecurityId m_security;
    HistoryDay m_day;
    DayStepper m_stepDay;
    CUnitTable m_units{this, UnitHostKind::HistoryDay, SerialOwner::TickDetailWindow};
    CTabBar* m_tabs;
    QWidget* m_divider;
};

// Modal, and gone once closed.
void ShowHistoryDay(const SecurityId& security, const HistoryDay& day, CTickDetailDlg::DayStepper stepDay,
                    QWidget* parent);
