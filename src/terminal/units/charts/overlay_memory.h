// The securities that a chart shows over its own, as they carry over from one chart to the next.
#pragma once

#include "terminal/core/securities/records.h"

#include <vector>

constexpr int kMaxOverlays = 3;

struct overlay_memory {
    bool autoIndex = false;      // overlay the index of the security's exchange
    bool autoUnderlying = false; // overlay a warrant's underlying shares
    int axisKind = 0;            // of the K-line chart
    SecurityId autoFor;          // for which the automatic overlays were last made
    std::vector<SecurityId> remembered;

    bool IsAutomatic() const { return autoIndex || autoUnderlying; }
    void Forget() { *this = {.axisKind = axisKind}; }
};

struct OverlayMemories {
    overlay_memory kline;
    overlay_memory intraday;
};
inline OverlayMemories g_overlayMemory;

// The automatic overlays of `own`, which is never among them, or else the remembered ones. Only what the table has.
std::vector<SecurityId> BuildOverlayList(const overlay_memory& memory, const stock_code_record& own);
