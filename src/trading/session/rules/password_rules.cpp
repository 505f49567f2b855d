#include "trading/session/rules/password_rules.h"

#include <cstdlib>

bool IsPasswordSimple(const sealed_password& password)
{
    constexpr int kMinLength = 6;
    const UnsealedPassword plain(password);
    const QByteArrayView text = plain.Bytes();
    if (text.size() < kMinLength)
        return true;
    const int step = text[1] - text[0];
    return std::abs(step) <= 1 && text[2] - text[1] == step;
}
