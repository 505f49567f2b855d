// The pinyin initials by which a security is typed: 浦发银行 is PFYX.
#pragma once

#include <QString>

constexpr int kNameInitialsLength = 5;

// In upper case; '?' for a character without a reading. An ASCII character stands for itself.
QChar GetCharInitial(QChar character);
// Leaves out blanks and the XR, XD or DR of an ex-rights day.
QString GetNameInitials(const QString& name, int maximum = kNameInitialsLength);
