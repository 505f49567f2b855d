// The harness's targets. Each hands its bytes to one decoder or reader of outside data, as the programs do, and
// must neither crash, leak nor read out of bounds for any bytes at all. The terminal and the trading library are
// never linked together, so each side has a harness of its own: kqv_fuzz_terminal and kqv_fuzz_trading, whose
// targets are named trade_....
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <span>

struct FuzzTarget {
    const char* name;
    void (*run)(QByteArrayView input);
};

// Those of both programs' libraries, in both harnesses.
std::span<const FuzzTarget> CommonTargets();
// Those of the side that the harness was built for.
std::span<const FuzzTarget> SideTargets();

// An empty directory of the harness's own, ending in a slash; emptied again at each call.
QString FreshDirectory();
// Writes the input where a reader will look for it, making the folders on the way.
void PlaceInput(const QString& path, QByteArrayView input);
// The input after its first byte, in pieces as a line might bring them; that byte gives their length.
void InPieces(QByteArrayView input, const std::function<void(QByteArrayView piece)>& take);
