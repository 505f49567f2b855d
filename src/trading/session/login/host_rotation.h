// The order in which a login tries the trading centres: each once, starting with the primary or the fastest.
#pragma once

#include <cstdint>
#include <optional>

class HostRotation {
public:
    // Makes that centre the current one of g_tradeHosts, and the start of the round.
    void StartAt(int host);
    // Makes that centre the current one, and leaves the round where it stands.
    void Visit(int host);
    // The round's next centre; nothing once the round is back at its start.
    std::optional<int> NextHost() const;
    // Makes that centre, which NextHost gave, the current one and the round's place.
    void MoveTo(int host);

private:
    int m_first = 0;
    int m_place = 0;
};

// In memory and in syscomm.ini; false when that cannot be written.
bool SetSearchAtLogin(bool on);
// The fastest-centre search is made once for a branch, and its result serves later logins.
bool IsHostSearchDue(uint16_t branchNo);
void RememberHostSearch(uint16_t branchNo, int host);
// The centre that the search found for the branch, else the primary one.
int FirstHostFor(uint16_t branchNo);
// The login without a window searches once in a process, whatever the branch, and does not remember the result.
bool IsSilentSearchDue();
void NoteSilentSearch();
