#include "terminal/core/settings/column_files.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/warning_settings.h"

#include <algorithm>

namespace {

constexpr char kColumnFile[] = "col.dat";
constexpr char kWidthFile[] = "colwidth.dat";
constexpr char kPriceWarnFile[] = "Col_warn3.dat";
constexpr char kFormulaWarnFile[] = "ColwarnTj.dat";
constexpr char kWarnOptionsFile[] = "col_warn2.dat";
constexpr char kScanListFile[] = "col_warn_self.dat";
constexpr char kKlineFile[] = "user_fx.dat";

constexpr size_t kStoredOrderLength = 50;
constexpr float kMaxColumnWidth = 1000;

constexpr ColumnList grid_column_lists::*kListsInFileOrder[] = {
    &grid_column_lists::initial, &grid_column_lists::main,   &grid_column_lists::dsSet2, &grid_column_lists::dsSet6,
    &grid_column_lists::dsSet4,  &grid_column_lists::dsSet3, &grid_column_lists::dsSet5};

// One column id, or all from `first` to `last`.
struct IdRun {
    IdRun(int id) : first(id), last(id) {}
    IdRun(int first, int last) : first(first), last(last) {}

    int first;
    int last;
};

ColumnList Ids(std::initializer_list<IdRun> runs)
{
    ColumnList ids;
    for (const IdRun& run : runs) {
        for (int id = run.first; id <= run.last; ++id)
            ids.push_back(id);
    }
    return ids;
}

QByteArray ReadUserFile(const char* name)
{
    return ReadFile(UserPath(name)).value_or(QByteArray());
}

template <PlainRecord T>
T ReadOrDefault(ByteReader& reader)
{
    const T record = reader.Read<T>();
    return reader.Overran() ? T{} : record;
}

// A file that ends early leaves the rest of the block as the default has it.
template <PlainRecord T>
T ReadFixedFile(const char* name)
{
    const T defaults{};
    QByteArray bytes = ReadUserFile(name).left(sizeof(T));
    bytes += BytesOf(defaults).sliced(bytes.size());
    return ByteReader(bytes).Read<T>();
}

// Keeps the ids that `list` has unless the file's are all there and all known.
void ReadIds(ByteReader& reader, std::span<int32_t> list)
{
    const ColumnList ids = ParseRecords<int32_t>(reader.Bytes(qsizetype(list.size_bytes())));
    if (std::ranges::all_of(ids, [](int id) { return id >= 0 && id < kGridColumnCount; }))
        std::ranges::copy(ids, list.begin());
}

grid_column_lists ReadColumnLists()
{
    grid_column_lists lists = DefaultColumnLists();
    const QByteArray bytes = ReadUserFile(kColumnFile);
    ByteReader reader(bytes);
    for (const auto list : kListsInFileOrder) {
        if (reader.U32() != (lists.*list).size())
            break;
        ReadIds(reader, lists.*list);
    }
    return lists;
}

ColumnWidths ReadColumnWidths()
{
    const QByteArray bytes = ReadUserFile(kWidthFile);
    ByteReader reader(bytes);
    const int count = reader.I32();
    const auto widths = reader.Read<ColumnWidths>();
    const bool sound = count == kGridColumnCount && !reader.Overran() &&
                       std::ranges::all_of(widths, [](float width) { return width >= 0 && width <= kMaxColumnWidth; });
    return sound ? widths : DefaultColumnWidths();
}

// Tells a block of options from garbage.
bool IsKnown(WarnSound sound)
{
    return sound >= WarnSound::None && sound <= WarnSound::File;
}

// This file also holds the column order and the radar options.
void LoadPriceWarnFile()
{
    g_gridColumnOrder = DefaultColumnLists().main;
    g_radarOptions = {};
    g_priceWarnList.clear();

    const QByteArray bytes = ReadUserFile(kPriceWarnFile);
    ByteReader reader(bytes);
    const bool holdsSettings = reader.At(sizeof(int32_t)).I32() != 0; // the second column is never the code
    if (!holdsSettings)
        return;
    ReadIds(reader, std::span(g_gridColumnOrder).first(kStoredOrderLength));
    if (const auto options = ReadOrDefault<radar_options>(reader); IsKnown(options.sound))
        g_radarOptions = options;
    const int count = std::clamp(reader.I32(), 0, kMaxPriceWarnings);
    g_priceWarnList = ParseLeadingRecords<price_warn_entry>(reader.Rest(), count);

    const auto known = [](TradeHint hint) { return hint <= TradeHint::Sell ? hint : TradeHint::None; };
    for (price_warn_entry& warning : g_priceWarnList) {
        warning.upperHint = known(warning.upperHint);
        warning.lowerHint = known(warning.lowerHint);
    }
}

void LoadFormulaWarnFile()
{
    const QByteArray bytes = ReadUserFile(kFormulaWarnFile);
    ByteReader reader(bytes);
    for (formula_warn_condition& slot : g_formulaWarnTable) {
        slot = ReadOrDefault<formula_warn_condition>(reader);
        if (slot.period < 0 || slot.period >= formula_warn_condition::kPeriodCount)
            slot = {};
    }
}

QByteArray ColumnListBytes()
{
    ByteWriter writer;
    for (const auto list : kListsInFileOrder)
        writer.I32(int((g_gridColumnLists.*list).size())).Bytes(BytesOfRecords(g_gridColumnLists.*list));
    return writer.Take();
}

QByteArray PriceWarnBytes()
{
    return ByteWriter()
        .Bytes(BytesOfRecords(std::span(g_gridColumnOrder).first(kStoredOrderLength)))
        .Write(g_radarOptions)
        .I32(int(g_priceWarnList.size()))
        .Bytes(BytesOfRecords(g_priceWarnList))
        .Take();
}

} // namespace

grid_column_lists DefaultColumnLists()
{
    // clang-format off
    return {
        .initial = Ids({0, 1, 14, 6, 25, 26, 11, 9, 3, 4, 5, 10, 15, 12, 2, 13, {16, 24}, {89, 106}}),
        .main = Ids({0, 1, 14, 6, 12, 7, 8, 9, 11, 46, 36, 3, 2, 17, 4, 5, 10, 15, 37, 13, 35, 16, {18, 26}, 29, 30,
                     27, 28, {31, 34}, {38, 45}, {47, 66}, 84, {67, 79}, 85, {80, 83}, 86}),
        .dsSet2 = Ids({0, 1, 14, 6, 25, 26, 11, 9, 3, 4, 5, 10, 15, 12, 2, 91, 92, 93, {96, 106}}),
        .dsSet6 = Ids({0, 1, 14, 6, 25, 26, 11, 9, 3, 4, 5, 10, 15, 12, 2, 13, 16, {18, 22}}),
        .dsSet4 = Ids({0, 1, 6, 12, 14, 15, 4, 5, 3, 2, 25, 26}),
        .dsSet3 = Ids({0, 1, 14, 6, 25, 26, 11, 18, 23, 24, 9, 12, 17, 107, 5, 89, 3, 4, 5, 90, 108, 109, 19, 20}),
        .dsSet5 = Ids({0, 1, 6, 12, 14, 15, 4, 9, 10, 5, 3, 2}),
    };
    // clang-format on
}

ColumnWidths DefaultColumnWidths()
{
    // clang-format off
    return {
         6,  8,  8,  8,  8,  8,  8,  7,  7,  8, // 0
         9,  6,  7,  7,  7,  7,  8,  7,  7,  7, // 10
         7,  7,  7,  7,  7,  7,  7,  7,  7,  7, // 20
         7,  7,  7,  7,  7,  6,  7, 11, 10, 10, // 30
         9,  9,  9,  9,  9,  9,  7,  7,  9,  9, // 40
         9,  9, 11, 10,  9,  9,  9, 10,  9, 12, // 50
        12, 12, 12, 12, 12, 12, 12, 12, 12, 12, // 60
         9, 11, 11, 11, 11, 11, 10, 10, 10, 10, // 70
        11,  8, 11,  9,  9,  9,  8, 12,  8,  8, // 80
         9,  8,  8,  8,  8,  8,  8,  8,  8,  9, // 90
         9,  8,  9,  9,  8,  9, 11,  8,  8,  8, // 100
    };
    // clang-format on
}

void LoadColumnFiles()
{
    g_gridColumnLists = ReadColumnLists();
    g_gridColumnWidths = ReadColumnWidths();
    LoadPriceWarnFile();
    LoadFormulaWarnFile();
    const auto options = ReadFixedFile<warn_options>(kWarnOptionsFile);
    g_warnOptions = IsKnown(options.sound) ? options : warn_options{};
    g_radarScanList = ParseLeadingRecords<radar_scan_entry>(ReadUserFile(kScanListFile));
    g_klineUserBlock = ReadFixedFile<decltype(g_klineUserBlock)>(kKlineFile);
}

void SaveColumnFiles()
{
    SaveFile(UserPath(kColumnFile), ColumnListBytes());
    SaveFile(UserPath(kWidthFile), ByteWriter().I32(kGridColumnCount).Write(g_gridColumnWidths).Data());
    SaveFile(UserPath(kPriceWarnFile), PriceWarnBytes());
    SaveRecords(UserPath(kFormulaWarnFile), g_formulaWarnTable);
    SaveFile(UserPath(kWarnOptionsFile), BytesOf(g_warnOptions));
    SaveRecords(UserPath(kScanListFile), g_radarScanList);
    SaveRecords(UserPath(kKlineFile), g_klineUserBlock);
}
