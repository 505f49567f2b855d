#include "terminal/quote_session/traffic/traffic_meter.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/transport/session_state.h"

namespace {

constexpr std::chrono::seconds kSaveInterval{10};

struct traffic_record {
    uint16_t year, month, weekday, day, hour, minute, second, millisecond; // the start; Sunday is 0
    CTrafficMeter::Counts bytes;
};
static_assert(sizeof(traffic_record) == 24);

QString RecordPath()
{
    return UserPath("tmp/FluxInfo.dat");
}

} // namespace

CTrafficMeter::CTrafficMeter()
{
    LoadPeriod();
}

CTrafficMeter::~CTrafficMeter()
{
    Pause();
}

CTrafficMeter::Counts CTrafficMeter::Bytes() const
{
    return m_counting ? Counts{g_bytesReceived, g_bytesSent} : m_paused;
}

void CTrafficMeter::Resume()
{
    if (std::exchange(m_counting, true))
        return;
    if (!m_start.isValid())
        m_start = Clock::Now();
    g_bytesReceived = m_paused.in;
    g_bytesSent = m_paused.out;
    Tick();
}

void CTrafficMeter::Pause()
{
    m_paused = Bytes();
    if (std::exchange(m_counting, false))
        SavePeriod();
}

void CTrafficMeter::Reset()
{
    m_paused = {};
    g_bytesReceived = g_bytesSent = 0;
    m_start = m_end = m_counting ? Clock::Now() : QDateTime();
    if (m_counting)
        SavePeriod();
    else
        RemoveFile(RecordPath());
}

void CTrafficMeter::Tick()
{
    m_end = Clock::Now();
    const bool newMonth = DateNumber(m_end.date()) / 100 != DateNumber(m_start.date()) / 100;
    if (g_connectConfig.littleFluxVersion && newMonth)
        Reset();
    else if (Clock::Ticks() - m_savedAt >= kSaveInterval)
        SavePeriod();
}

bool CTrafficMeter::IsOverLimit() const
{
    return g_connectConfig.littleFluxVersion && int64_t(Bytes().in) + Bytes().out > g_connectConfig.maxFluxCount;
}

void CTrafficMeter::LoadPeriod()
{
    constexpr int kFirstYear = 1900;
    const std::optional<traffic_record> record = ReadRecord<traffic_record>(RecordPath());
    if (!record)
        return;
    const QDate date(record->year, record->month, record->day);
    if (!date.isValid() || date.year() < kFirstYear || date > Clock::Now().date())
        return;
    m_start = Clock::ExchangeTime(date, QTime(record->hour, record->minute, record->second, record->millisecond));
    m_end = Clock::Now();
    m_paused = record->bytes;
}

void CTrafficMeter::SavePeriod()
{
    const QDate date = m_start.date();
    const QTime time = m_start.time();
    ByteWriter record;
    for (const int part : {date.year(), date.month(), date.dayOfWeek() % 7, date.day(), time.hour(), time.minute(),
                           time.second(), time.msec()})
        record.U16(uint16_t(part));
    SaveFile(RecordPath(), record.Write(Bytes()).Data());
    m_savedAt = Clock::Ticks();
}
