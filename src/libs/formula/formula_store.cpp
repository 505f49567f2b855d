#include "libs/formula/formula_store.h"

#include "platform/format.h"
#include "platform/profile.h"

#include <algorithm>

namespace {

constexpr char kNoteKey[] = "Note";

QString SectionOf(const tag_INDEXINFO& formula)
{
    return Format("%d:%s", formula.kind, formula.name);
}

QString ValuesKey(const FormulaParam& param)
{
    return "Param." + param.name;
}

// A note has several lines, an INI value one.
QString EncodeNote(const QString& note)
{
    return QString::fromLatin1(note.toUtf8().toBase64());
}

QString DecodeNote(const QString& value)
{
    return QString::fromUtf8(QByteArray::fromBase64(value.toLatin1()));
}

} // namespace

void LoadFormulaChanges(const Profile& file, tag_INDEXINFO& formula)
{
    const QString section = SectionOf(formula);
    for (FormulaParam& param : formula.params) {
        const QStringList values = file.Text(section, ValuesKey(param)).split(',');
        for (int slot = 0; values.size() == kPeriodSlotCount && slot < kPeriodSlotCount; ++slot)
            param.values[slot] = std::clamp(float(ParseInt(values[slot])), param.minimum, param.maximum);
    }
    if (file.Has(section, kNoteKey))
        formula.note = DecodeNote(file.Text(section, kNoteKey));
}

void StoreFormulaChanges(Profile& file, const tag_INDEXINFO& formula, const tag_INDEXINFO& defaults)
{
    const QString section = SectionOf(formula);
    file.RemoveSection(section);
    for (size_t i = 0; i < formula.params.size(); ++i) {
        const FormulaParam& param = formula.params[i];
        if (param.values == defaults.params[i].values)
            continue;
        QStringList values;
        for (const float value : param.values)
            values << Format("%.0f", value);
        file.SetText(section, ValuesKey(param), values.join(','));
    }
    if (formula.note != defaults.note)
        file.SetText(section, kNoteKey, EncodeNote(formula.note));
}
