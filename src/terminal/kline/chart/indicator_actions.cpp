#include "terminal/kline/chart/indicator_actions.h"

#include "platform/format.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/formula/calculator.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/indicators/formula_editor.h"
#include "terminal/indicators/index_dialogs.h"
#include "terminal/kline/chart/cursor_moves.h"
#include "terminal/units/charts/overlay_memory.h"

namespace {

constexpr ItemKind kIndications[] = {ItemKind::ColorKLine, ItemKind::TradingSystem};

QString& LastNameOf(ItemKind indication)
{
    return indication == ItemKind::TradingSystem ? g_settings.lastExp : g_settings.lastKLine;
}

bool IsUsable(const ItemKey& key)
{
    const tag_INDEXINFO* formula = key.Formula();
    if (formula && formula->status & STATUS_NOT_COMPILED) {
        ShowMessageBox("公式编译未通过!");
        return false;
    }
    return formula;
}

} // namespace

IndicatorActions::IndicatorActions(KLineChart& chart, QWidget* owner, std::function<void()> changed)
    : m_chart(chart), m_owner(owner), m_changed(std::move(changed)),
      m_lastShown(chart.panes[chart.panes.Selected()].items[0]->Name())
{}

int IndicatorActions::HoverPane() const
{
    return m_hoverPane && *m_hoverPane < m_chart.panes.Count() ? *m_hoverPane : m_chart.panes.Selected();
}

bool IndicatorActions::Show(int pane, const ItemKey& key)
{
    if (!IsUsable(key))
        return false;
    if (!m_chart.panes.SetPaneIndicator(pane, key)) {
        ShowMessageBox("副图在临时放大状态下,不能改变副图指标!");
        return false;
    }
    if (g_settings.OftenUsedIndicators().contains(key.Formula()->name))
        m_lastShown = key.Formula()->name;
    HideCrosshair(m_chart);
    // A formula that was shown already may have other parameters now.
    m_chart.panes.Outdate();
    m_changed();
    return true;
}

void IndicatorActions::ShowByName(int pane, const QString& name)
{
    if (const std::optional<ItemKey> key = FindItemByName(name))
        Show(pane, *key);
    else
        ShowMessageBox(Format("找不到指标 : %s", name), PromptIcon::Question);
}

void IndicatorActions::StepOftenUsed(int step)
{
    const QStringList names = g_settings.OftenUsedIndicators();
    if (names.isEmpty())
        return;
    const qsizetype position = std::max<qsizetype>(names.indexOf(m_lastShown), step > 0 ? -1 : 0);
    m_lastShown = names[(position + step + names.size()) % names.size()];
    if (const std::optional<ItemKey> key = FindItemByName(m_lastShown))
        Show(m_chart.panes.Selected(), *key);
}

void IndicatorActions::ChooseIndicator()
{
    CSelectIndexDlg dialog(m_owner->window());
    dialog.SetFilter(FORMULA_INDICATOR, PeriodSlot(), false);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.IsSpecialLine())
        g_calculator.GetIndexInfo(FORMULA_INDICATOR, dialog.ChosenIndex())
            ->SetValuesForAllPeriods(dialog.ChosenValues());
    Show(m_chart.panes.Selected(),
         {dialog.IsSpecialLine() ? ItemKind::SpecialLine : ItemKind::Indicator, dialog.ChosenIndex()});
}

void IndicatorActions::ChooseMainIndication(ItemKind kind)
{
    if (kind == ItemKind::ColorKLine && m_chart.series.Mode() == ChartMode::PointAndFigure)
        return;
    CSelectIndexDlg dialog(m_owner->window());
    dialog.SetFilter(int(kind), PeriodSlot(), true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (kind == ItemKind::Indicator)
        Show(m_chart.panes.Selected(), {dialog.IsSpecialLine() ? ItemKind::SpecialLine : kind, dialog.ChosenIndex()});
    else
        SetIndication({kind, dialog.ChosenIndex()});
}

bool IndicatorActions::SetIndication(const ItemKey& key)
{
    if (!IsUsable(key))
        return false;
    LastNameOf(key.kind) = key.Formula()->name;
    m_chart.panes.AddToMainPane(key);
    m_chart.panes.Outdate();
    m_changed();
    return true;
}

void IndicatorActions::RestoreIndications()
{
    for (const ItemKind kind : kIndications)
        if (const int index = g_calculator.GetIndexNo(int(kind), LastNameOf(kind));
            index >= 0 && !SetIndication({kind, index}))
            return;
}

void IndicatorActions::DeleteIndications()
{
    for (const ItemKind kind : kIndications) {
        if (const kline_item* item = m_chart.panes[0].FirstOfKind(kind)) {
            LastNameOf(kind).clear();
            m_chart.panes.RemovePaneItem(0, ItemKey(item->key));
        }
    }
    m_changed();
}

bool IndicatorActions::HasIndication() const
{
    return std::ranges::any_of(kIndications, [&](ItemKind kind) { return m_chart.panes[0].FirstOfKind(kind); });
}

std::optional<ChartSelection> IndicatorActions::CurrentFormula() const
{
    if (m_chart.selection && m_chart.selection->item && m_chart.selection->item->Formula())
        return m_chart.selection;
    const std::vector<kline_item*>& items = m_chart.panes[HoverPane()].items;
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        if ((*item)->key.kind == ItemKind::Indicator)
            return ChartSelection{HoverPane(), (*item)->key};
    return std::nullopt;
}

void IndicatorActions::AdjustParams()
{
    if (const std::optional<ChartSelection> current = CurrentFormula()) {
        // The dialog's own button for deleting works through the selection.
        m_chart.selection = current;
        CIndexParamDlg dialog(m_owner->window());
        dialog.SetIndex(int(current->item->kind), current->item->index, PeriodSlot(), m_owner);
        dialog.exec();
        m_changed();
    }
}

void IndicatorActions::ShowNote()
{
    if (const std::optional<ChartSelection> current = CurrentFormula()) {
        CIndexNoteDlg dialog(m_owner->window());
        dialog.SetIndex(int(current->item->kind), current->item->Formula()->name);
        dialog.exec();
    }
}

void IndicatorActions::EditFormula()
{
    const std::optional<ChartSelection> current = CurrentFormula();
    if (current && PopupDlg(m_owner->window(), int(current->item->kind), current->item->index, PeriodSlot())) {
        m_chart.panes.Outdate();
        m_changed();
    }
}

void IndicatorActions::Delete()
{
    const std::optional<ChartSelection> doomed = m_chart.selection ? m_chart.selection : CurrentFormula();
    if (!doomed)
        return;
    m_chart.selection.reset();
    if (doomed->event) {
        m_chart.events.Hide(*doomed->event);
    } else if (const std::optional<ItemKey>& key = doomed->item) {
        if (std::ranges::count(kIndications, key->kind) > 0)
            LastNameOf(key->kind).clear();
        std::erase(g_overlayMemory.kline.remembered, key->overlay);
        m_chart.panes.RemovePaneItem(doomed->pane, *key);
    }
    m_changed();
}
