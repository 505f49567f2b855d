// The two numbers that a request carries and its answer echoes: the serial of the window that asked, and the purpose.
#pragma once

#include <cstdint>

// Who gets the answer: the upper six bits of a serial.
enum class SerialOwner {
    MainFrame = 0,
    GridView = 1,
    ComView = 2,
    TxtView = 4,
    NewsView = 5,
    ConnectDialog = 6,
    FormulaBridge = 7,
    ComView2 = 8,
    RankingWindow = 9,
    PopularityDialog = 10,
    TickDetailWindow = 12,
    QuoteRefreshDialog = 13,
    DataDownloadDialog = 14,
    RangeStatDialog = 15,
    PackageUpdateDialog = 16,
    RemoteWarnDialog = 17,
};

constexpr int kSerialCounterBits = 10;

// `last` is the window's own memory of its serial, 0 at first. The counter runs from 1 to 1023, so no serial is 0.
constexpr uint16_t NextRequestSerial(uint16_t& last, SerialOwner owner)
{
    constexpr int kLastCounter = (1 << kSerialCounterBits) - 1;
    const int counter = (last & kLastCounter) % kLastCounter + 1;
    return last = uint16_t(int(owner) << kSerialCounterBits | counter);
}

constexpr SerialOwner GetSerialOwner(int serial)
{
    return SerialOwner(uint16_t(serial) >> kSerialCounterBits);
}

// The purpose of a unit's request: its slot in the view, and a kind of its own choice, 0 to 255.
constexpr int MakeUnitSerial(int slot, int kind)
{
    return (slot + 1) * 256 + kind;
}

struct UnitPurpose {
    int slot; // -1 for a whole window's request
    int kind;
};

constexpr UnitPurpose SplitUnitSerial(int purpose)
{
    return {int16_t(purpose) / 256 - 1, int16_t(purpose) % 256};
}

// Class 0 waits in the connection's queue; classes 1 to 3 go out at once.
constexpr int GetRequestClass(int purpose)
{
    if (purpose == 10 || purpose == 11)
        return 1;
    if (purpose >= 40 && purpose <= 99)
        return 2;
    return purpose >= 100 && purpose <= 255 ? 3 : 0;
}
