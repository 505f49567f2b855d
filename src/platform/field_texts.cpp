#include "platform/field_texts.h"

#include "platform/format.h"

QString RefusalText(FieldKind kind)
{
    switch (kind) {
    case FieldKind::WholeNumber: return "请输入一个整数。";
    case FieldKind::Number: return "请输入一个数字。";
    case FieldKind::Digits: return "请只输入数字。";
    case FieldKind::Letters: return "请只输入字母。";
    case FieldKind::LettersAndDigits: return "请只输入字母和数字。";
    case FieldKind::Text: break;
    }
    return "请输入有效的内容。";
}

QString WholeNumberRangeText(int low, int high)
{
    return Format("请输入一个在 %d 和 %d 之间的整数。", low, high);
}

QString NumberRangeText(const QString& low, const QString& high)
{
    return QString("请输入一个在 %1 和 %2 之间的数字。").arg(low, high);
}
