#include "terminal/units/unit_table.h"

#include "terminal/core/common/market_state.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/transport/quote_connection.h"

#include <QEvent>

using namespace std::chrono_literals;

namespace {

std::chrono::seconds IntervalOf(HostTimer timer)
{
    switch (timer) {
    case HostTimer::EverySecond: break;
    case HostTimer::Every12Seconds: return 12s;
    case HostTimer::Every50Seconds: return 50s;
    case HostTimer::ThreeRefreshes: return 3s * g_settings.hqRefreshTime;
    case HostTimer::TwoRefreshes: return 2s * g_settings.hqRefreshTime;
    }
    return 1s;
}

} // namespace

CUnitTable::CUnitTable(QWidget* host, UnitHostKind kind, SerialOwner owner)
    : m_host(host), m_kind(kind), m_requests(host, owner)
{
    using enum HostTimer;
    for (const HostTimer timer : {EverySecond, Every12Seconds, Every50Seconds, ThreeRefreshes, TwoRefreshes})
        m_timers[timer].callOnTimeout(
            [this, timer] { ForEachUnit([timer](CUnit& unit) { unit.OnHostTimer(timer); }); });
}

CUnitTable::~CUnitTable()
{
    // Now, while the table that they point to is still there; removed units that wait for deletion too.
    m_units.clear();
    blockSignals(true);
    qDeleteAll(m_host->findChildren<CUnit*>(Qt::FindDirectChildrenOnly));
}

CUnit* CUnitTable::CreateUnit(int slot, UnitType type, int style)
{
    const bool wasActive = At(slot) && At(slot) == m_active;
    RemoveUnit(slot);
    const auto unitClass = g_unitTypes.find(type);
    if (unitClass == g_unitTypes.end())
        return nullptr;

    CUnit* unit = m_units[slot] = unitClass->second.create({this, slot, type, style});
    unit->installEventFilter(this);
    unit->show();
    emit UnitCreated(unit);
    if (wasActive || !m_active)
        SetActiveUnit(wasActive ? unit : ActiveUnit());
    return unit;
}

void CUnitTable::RemoveUnit(int slot)
{
    CUnit* unit = At(slot);
    if (!unit)
        return;
    m_units.erase(slot);
    if (m_active == unit) {
        const bool hadFocus = m_host->hasFocus();
        m_active = nullptr;
        m_host->setFocusProxy(nullptr);
        if (hadFocus)
            m_host->setFocus();
    }
    unit->removeEventFilter(this);
    unit->hide();
    unit->deleteLater();
}

void CUnitTable::RemoveAll()
{
    while (!m_units.empty())
        RemoveUnit(m_units.begin()->first);
}

CUnit* CUnitTable::At(int slot) const
{
    const auto found = m_units.find(slot);
    return found == m_units.end() ? nullptr : found->second;
}

std::vector<CUnit*> CUnitTable::Units() const
{
    std::vector<CUnit*> units;
    for (const auto& [slot, unit] : m_units)
        if (!unit->isHidden())
            units.push_back(unit);
    return units;
}

CUnit* CUnitTable::ActiveUnit() const
{
    if (m_active && !m_active->isHidden())
        return m_active;
    const std::vector<CUnit*> units = Units();
    return units.empty() ? nullptr : units.front();
}

void CUnitTable::SetActiveUnit(CUnit* unit)
{
    if (unit == m_active)
        return;
    const bool hadFocus = m_host->hasFocus();
    m_active = unit;
    m_host->setFocusProxy(unit);
    if (hadFocus)
        m_host->setFocus();
    emit ActiveUnitChanged(unit);
}

std::vector<const CommandTarget*> CUnitTable::CommandTargets() const
{
    std::vector<CUnit*> units = Units();
    std::ranges::stable_partition(units, [active = ActiveUnit()](const CUnit* unit) { return unit == active; });
    return {units.begin(), units.end()};
}

void CUnitTable::ForEachUnit(const std::function<void(CUnit&)>& action) const
{
    // A unit's handler may open a dialog, during which units come and go.
    const std::vector<CUnit*> units = Units();
    for (const auto& unit : std::vector<QPointer<CUnit>>(units.begin(), units.end()))
        if (unit && !unit->isHidden())
            action(*unit);
}

void CUnitTable::SendToAll(int message, MsgParam wParam, MsgParam lParam) const
{
    ForEachUnit([=](CUnit& unit) { SendMsg(&unit, message, wParam, lParam); });
}

void CUnitTable::RenewSerial()
{
    if (g_isOnline)
        for (CQuoteConnection* connection : {g_quoteConn, g_dsConn})
            if (connection)
                connection->ResetSendQueue();
    m_requests.Renew();
}

void CUnitTable::ReloadAll()
{
    RenewSerial();
    ForEachUnit(&CUnit::Reload);
}

void CUnitTable::StartTimers()
{
    for (auto& [id, timer] : m_timers)
        timer.start(IntervalOf(id));
}

void CUnitTable::StopTimers()
{
    for (auto& [id, timer] : m_timers)
        timer.stop();
}

bool CUnitTable::ProcessMsg(int message, MsgParam wParam)
{
    switch (message) {
    case UM_STAMP_REQUEST_SERIAL: m_requests.Stamp(int(wParam)); return true;
    case UM_HQ_ANSWER: return RouteToUnit(QuoteChannel(wParam));
    case UM_REPAINT_UNITS: ForEachUnit(&CUnit::Invalidate); return true;
    default: return false;
    }
}

bool CUnitTable::RouteToUnit(QuoteChannel channel) const
{
    const auto [slot, kind] = SplitUnitSerial(GetAnswerHeader(channel).purpose);
    SendMsg(At(slot), UM_HQ_ANSWER, kind, IsAnswerDamaged(channel));
    return slot >= 0;
}

bool CUnitTable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        SetActiveUnit(static_cast<CUnit*>(watched));
    return false;
}
