#include "terminal/core/securities/pinyin.h"

#include "platform/gbk.h"

#include <algorithm>

namespace {

constexpr char kUnknown = '?';
constexpr int kFirstTrail = 0xA1;
constexpr int kRowLength = 94;

// The first level of GB2312 is in pinyin order: these are the first codes of each letter.
constexpr char kFirstLevelLetters[] = "ABCDEFGHJKLMNOPQRSTWXYZ";
constexpr int kFirstLevelStarts[] = {0xB0A1, 0xB0C5, 0xB2C1, 0xB4EE, 0xB6EA, 0xB7A2, 0xB8C1, 0xB9FE,
                                     0xBBF7, 0xBFA6, 0xC0AC, 0xC2E8, 0xC4C3, 0xC5B6, 0xC5BE, 0xC6DA,
                                     0xC8BB, 0xC8F6, 0xCBFA, 0xCDDA, 0xCEF4, 0xD1B9, 0xD4D1};

// The second level is in the order of its radicals, so each character has an entry.
constexpr int kSecondLevelLead = 0xD8;
constexpr char kSecondLevel[][kRowLength + 1] = {
#include "terminal/core/securities/pinyin_second_level.inc"
};
static_assert(std::size(kSecondLevel) == 32);

char InitialOfPair(int lead, int trail)
{
    constexpr int kFullWidthLead = 0xA3;
    const int code = lead << 8 | trail;
    const int column = trail - kFirstTrail;

    if (code >= (kSecondLevelLead << 8 | kFirstTrail)) {
        const int row = lead - kSecondLevelLead;
        return row < std::ssize(kSecondLevel) && column >= 0 ? kSecondLevel[row][column] : kUnknown;
    }
    if (code >= kFirstLevelStarts[0])
        return kFirstLevelLetters[std::ranges::upper_bound(kFirstLevelStarts, code) - kFirstLevelStarts - 1];
    const char ascii = char(trail - 0x80);
    return lead == kFullWidthLead && column >= 0 && QChar(ascii).isLetterOrNumber() ? ascii : kUnknown;
}

} // namespace

QChar GetCharInitial(QChar character)
{
    const QByteArray bytes = ToGbk(QStringView(&character, 1));
    return QChar(bytes.size() == 1 ? bytes[0] : InitialOfPair(uint8_t(bytes[0]), uint8_t(bytes[1]))).toUpper();
}

QString GetNameInitials(const QString& name, int maximum)
{
    const bool exRights = name.startsWith("XR") || name.startsWith("XD") || name.startsWith("DR");
    QString initials;
    for (const QChar character : QStringView(name).sliced(exRights ? 2 : 0))
        if (character != u' ' && initials.size() < maximum)
            initials += GetCharInitial(character);
    return initials;
}
