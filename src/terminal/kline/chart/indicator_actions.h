// What the user does with a chart's indicators, trading system and colour K-line: choosing, tuning and removing them.
#pragma once

#include "terminal/kline/chart/kline_chart.h"

#include <functional>

class QWidget;

class IndicatorActions {
public:
    // The dialogs open over `owner`, which gets UM_INDEX_PARAM_CHANGED. `changed` must refresh the chart.
    IndicatorActions(KLineChart& chart, QWidget* owner, std::function<void()> changed);

    // The pane that the commands of a menu act on. Without one, the selected pane.
    void SetHoverPane(std::optional<int> pane) { m_hoverPane = pane; }
    int HoverPane() const;

    // An indicator or a special line. False when it was refused.
    bool Show(int pane, const ItemKey& key);
    void ShowByName(int pane, const QString& name);
    // The next or the previous of the often-used indicators.
    void StepOftenUsed(int step);
    void ChooseIndicator();
    // From the main chart's indicators, the trading systems or the colour K-lines.
    void ChooseMainIndication(ItemKind kind);

    // A trading system or a colour K-line. The next chart starts with it too. False when it was refused.
    bool SetIndication(const ItemKey& key);
    void RestoreIndications();
    void DeleteIndications();
    bool HasIndication() const;

    // These act on the selected formula, or else on the last indicator of the hover pane.
    bool HasFormula() const { return CurrentFormula().has_value(); }
    void AdjustParams();
    void ShowNote();
    void EditFormula();
    // Also removes a selected overlay or kind of mark.
    void Delete();

private:
    std::optional<ChartSelection> CurrentFormula() const;
    int PeriodSlot() const { return PeriodSlotOf(int(m_chart.series.Period())); }

    KLineChart& m_chart;
    QWidget* m_owner;
    std::function<void()> m_changed;
    std::optional<int> m_hoverPane;
    QString m_lastShown; // where the stepping goes on from
};
