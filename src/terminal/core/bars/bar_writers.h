// Merges downloaded records into the local bar files. They take the place of the stored records of the days from
// their first to their last. After a failure the old file is whole and the user has been told.
// False means stop: the disk is full, or the file cannot be opened and the user chose not to go on.
#pragma once

#include "terminal/core/bars/bar_files.h"

// For Shenzhen and Shanghai.
bool MergeDayFile(const SecurityId& security, std::span<const day_file_record> records);
// For any market: each is stored in the form that its day file has.
bool MergeDayBars(const stock_code_record* record, std::span<const kline_bar> bars);
bool MergeExdayFile(const SecurityId& security, std::span<const exday_record> records);
bool MergeMin5File(const SecurityId& security, std::span<const min5_file_record> records);

// The latest day of which the terminal can have bars.
int GetNewestBarDate();
