// The standard words with which a field refuses a value that it cannot take, where the field's page has none of its
// own: one wording in both programs.
#pragma once

#include <QString>

// What the field takes.
enum class FieldKind { WholeNumber, Number, Digits, Letters, LettersAndDigits, Text };

// "请输入一个整数。", "请输入一个数字。", ...
QString RefusalText(FieldKind kind);
// "请输入一个在 1 和 100 之间的整数。"
QString WholeNumberRangeText(int low, int high);
// "请输入一个在 0.00 和 99.99 之间的数字。", the ends as the field shows them.
QString NumberRangeText(const QString& low, const QString& high);
