// Notices midnight in a terminal that is left running, and keeps g_today.
#pragma once

#include "platform/clock_timer.h"

#include <QObject>

class CDayWatch : public QObject {
    Q_OBJECT
public:
    explicit CDayWatch(QObject* parent);

signals:
    void DayChanged();

private:
    void Check();

    ClockTimer m_timer;
};
