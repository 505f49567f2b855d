// The condition lists of the selections in files of the user directory: a combine mode, a count and the records.
// The conditional selection writes .con files, the custom selection .cus files and the combined selection .czh files;
// CSchemeFileDlg picks one of them to load, or deletes them.
#pragma once

#include "platform/bytes.h"
#include "platform/gbk.h"

#include <QDialog>

#include <optional>
#include <vector>

class QListWidget;

enum class SchemeKind { Condition, Custom, Combined };

// ".con", ".cus", ".czh": a list is saved under its name and this; a file is listed when its name ends so, in any case.
QString SchemeExtension(SchemeKind kind);

// One condition of the conditional selection.
struct [[gnu::packed]] selection_condition {
    GbkText<14> name; // of a selection formula
    int32_t paramCount;
    int32_t values[6]; // the first paramCount are used, the others are 0
    int32_t period;    // the position in the period list
};
static_assert(sizeof(selection_condition) == 46);

enum CombineMode : int32_t { kAllConditions = 0, kAnyCondition = 1 };

template <typename Record>
struct SchemeFile {
    CombineMode mode = kAllConditions;
    std::vector<Record> records;
};

// Nothing when the file is shorter than it says, holds more than `maxCount` records or a record that `valid` refuses.
// Any non-zero mode reads as kAnyCondition.
template <typename Record, typename Check>
std::optional<SchemeFile<Record>> ParseSchemeFile(QByteArrayView bytes, size_t maxCount, Check valid)
{
    ByteReader reader(bytes);
    SchemeFile<Record> file{reader.I32() != 0 ? kAnyCondition : kAllConditions};
    const int32_t count = reader.I32();
    if (reader.Overran() || count < 0 || size_t(count) > maxCount)
        return std::nullopt;
    for (int32_t i = 0; i < count; ++i) {
        file.records.push_back(reader.Read<Record>());
        if (reader.Overran() || !valid(file.records.back()))
            return std::nullopt;
    }
    return file;
}

template <typename Record>
QByteArray SchemeFileBytes(CombineMode mode, const std::vector<Record>& records)
{
    ByteWriter bytes;
    bytes.I32(mode).I32(int32_t(records.size()));
    for (const Record& record : records)
        bytes.Write(record);
    return bytes.Take();
}

// The file of that name in the user directory; empty when the name is no plain file name.
QString SchemePath(const QString& fileName);
// An empty text when it is written, else why not.
QString WriteSchemeFile(const QString& fileName, QByteArrayView bytes);

// The name of a list to save, trimmed; empty when the user cancels or gives none.
QString AskSchemeName(const QString& caption, const QString& proposal, QWidget* parent);
// Tells the user why the file could not be written, on the line after `problemTitle`, which has no line break.
void SaveSchemeFile(const QString& fileName, QByteArrayView bytes, const QString& problemTitle);
// The file of the user directory as `parse` reads it; nothing after telling the user why not.
std::optional<QByteArray> ReadSchemeBytes(const QString& fileName);
void ReportBrokenScheme(const QString& fileName);
template <typename Parse>
auto ReadSchemeFile(const QString& fileName, Parse parse) -> decltype(parse(QByteArrayView()))
{
    const std::optional<QByteArray> bytes = ReadSchemeBytes(fileName);
    if (!bytes)
        return std::nullopt;
    auto file = parse(*bytes);
    if (!file)
        ReportBrokenScheme(fileName);
    return file;
}

constexpr size_t kMaxSelectionConditions = 29;
std::optional<SchemeFile<selection_condition>> ParseConditionFile(QByteArrayView bytes);

// The name of the file that the user chooses in CSchemeFileDlg; empty when he chooses none.
QString ChooseSchemeFile(SchemeKind kind, QWidget* parent);

// "选择选股方案文件": lists the files of one kind; OK or a double-click chooses one.
class CSchemeFileDlg : public QDialog {
public:
    CSchemeFileDlg(SchemeKind kind, QWidget* parent);

    // With its extension, without the directory. After OK.
    QString ChosenName() const { return m_chosen; }
    void accept() override;

private:
    void Fill(int selected);
    void OnDeleteFile();

    SchemeKind m_kind;
    QListWidget* m_files;
    QString m_chosen;
};
