// The conditions that the quote server watches for, and which of them the user wants to hear of.
#pragma once

#include "platform/gbk.h"

#include <vector>

struct [[gnu::packed]] srv_warn_condition {
    int32_t number; // by which a signal names its condition
    uint8_t enabled;
    int32_t state; // below 0: not offered
    GbkText<14> shortName;
    GbkText<50> displayName; // may be empty
    float parameters[6];     // up to the first that is 0
    int16_t period;          // a position in the period menu
    uint8_t tone;            // 0 rising, 1 falling, else neutral
};
static_assert(sizeof(srv_warn_condition) == 100);

constexpr int kMaxServerWarnConditions = 200;

// The user is asked about these only; the others stay as the server sends them.
inline bool IsOffered(const srv_warn_condition& condition)
{
    return condition.state >= 0 && !condition.shortName.IsEmpty();
}
// As the login brought them.
inline std::vector<srv_warn_condition> g_srvWarnConditions;

// The user's choices in srvwarn.dat. A condition that is not there stays as the server sent it.
void ReadServerWarnFlags();
bool SaveServerWarnFlags();
