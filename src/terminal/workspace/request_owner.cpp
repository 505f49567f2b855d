#include "terminal/workspace/request_owner.h"

#include "platform/messages.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/quote_session/transport/quote_connection.h"

#include <map>
#include <vector>

namespace {

std::vector<const RequestOwner*> liveOwners;
// One counter for all windows of a kind, so that no two of them hold the same serial.
std::map<SerialOwner, uint16_t> lastSerials;

const RequestOwner* HolderOf(uint16_t serial)
{
    const auto found = std::ranges::find(liveOwners, serial, &RequestOwner::Serial);
    return found == liveOwners.end() ? nullptr : *found;
}

} // namespace

RequestOwner::RequestOwner(QObject* window, SerialOwner owner) : m_window(window), m_owner(owner)
{
    Renew();
    liveOwners.push_back(this);
}

RequestOwner::~RequestOwner()
{
    std::erase(liveOwners, this);
}

void RequestOwner::Stamp(int purpose) const
{
    StampRequest(m_serial, purpose);
}

void RequestOwner::Renew()
{
    uint16_t& last = lastSerials[m_owner];
    while (HolderOf(NextRequestSerial(last, m_owner))) {
    }
    m_serial = last;
}

void RouteAnswer(QuoteChannel channel)
{
    if (const RequestOwner* owner = HolderOf(GetAnswerHeader(channel).serial))
        SendMsg(owner->m_window, UM_HQ_ANSWER, MsgParam(channel));
}
