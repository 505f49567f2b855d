// The floor of reading a day file: one open and one read of a size known beforehand, then one loop that turns each
// record into a bar with the reader's arithmetic (a price in hundredths times the double 0.01, rounded to a float).
#pragma once

#include "terminal/core/bars/bar_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <span>

inline bool ReadBareRecords(const char* path, std::span<day_file_record> into)
{
    const int file = open(path, O_RDONLY);
    const bool whole = read(file, into.data(), into.size_bytes()) == ssize_t(into.size_bytes());
    return close(file) == 0 && whole;
}

// Of a security whose prices have two decimals and that is no index.
inline void ConvertBareRecords(std::span<const day_file_record> records, kline_bar* bars)
{
    constexpr double kUnit = 0.01;
    for (size_t i = 0; i < records.size(); ++i) {
        bars[i].date = records[i].date;
        bars[i].open = float(records[i].open * kUnit);
        bars[i].high = float(records[i].high * kUnit);
        bars[i].low = float(records[i].low * kUnit);
        bars[i].close = float(records[i].close * kUnit);
        bars[i].amount = records[i].amount;
        bars[i].volume = records[i].volume;
    }
}
