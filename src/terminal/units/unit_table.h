// The units of one host, by slot: their creation, their requests and answers, and the timers that drive them.
#pragma once

#include "terminal/units/unit.h"
#include "terminal/workspace/request_owner.h"

#include <QPointer>
#include <QTimer>

#include <map>
#include <vector>

// A member of the host widget, which is a MessageReceiver and passes its messages to ProcessMsg first.
class CUnitTable : public QObject {
    Q_OBJECT
public:
    CUnitTable(QWidget* host, UnitHostKind kind, SerialOwner owner);
    ~CUnitTable() override;

    QWidget* Host() const { return m_host; }
    UnitHostKind HostKind() const { return m_kind; }

    // In place of the slot's unit; shown, but not yet placed or loaded. Null, and an empty slot, for a type not built.
    CUnit* CreateUnit(int slot, UnitType type, int style);
    // Safe from within the unit's own handlers.
    void RemoveUnit(int slot);
    void RemoveAll();

    CUnit* At(int slot) const;
    // Those that are not hidden, in slot order.
    std::vector<CUnit*> Units() const;
    // The one that has the keyboard: the last one clicked or chosen, at first the one in the lowest slot.
    CUnit* ActiveUnit() const;
    void SetActiveUnit(CUnit* unit);
    std::vector<const CommandTarget*> CommandTargets() const;
    void SendToAll(int message, MsgParam wParam = 0, MsgParam lParam = 0) const;

    // Before units turn to another stock, day or type: drops what was asked and is not yet answered.
    void RenewSerial();
    // Renews the serial and reloads every unit.
    void ReloadAll();
    const RequestOwner& Requests() const { return m_requests; }

    void StartTimers();
    void StopTimers();

    // Stamps for UM_STAMP_REQUEST_SERIAL (wParam: the purpose), hands UM_HQ_ANSWER to the unit that asked, and serves
    // UM_REPAINT_UNITS. False for all else, an answer to the host's own request included.
    bool ProcessMsg(int message, MsgParam wParam);

signals:
    void UnitCreated(CUnit* unit);
    void ActiveUnitChanged(CUnit* unit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RouteToUnit(QuoteChannel channel) const;
    void ForEachUnit(const std::function<void(CUnit&)>& action) const;

    QWidget* m_host;
    UnitHostKind m_kind;
    RequestOwner m_requests;
    std::map<int, CUnit*> m_units;
    QPointer<CUnit> m_active;
    std::map<HostTimer, QTimer> m_timers;
};
