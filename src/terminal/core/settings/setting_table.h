// The one description of the user's settings: loading, limiting, saving and the option pages all read it.
#pragma once

#include "terminal/core/settings/user_settings.h"

#include <climits>
#include <variant>
#include <vector>

// For a text, `max` is its greatest length in GBK bytes. A float only has to be positive when `min` is.
struct SettingLimits {
    int min = INT_MIN;
    int max = INT_MAX;
    bool clamps = false; // a number outside takes the nearer limit, and not the default
};

struct Setting {
    QString key;
    std::variant<bool*, int*, int16_t*, uint8_t*, float*, QString*> field;
    SettingLimits limits;
    const char* caption = "";     // on the option pages
    bool captionInverted = false; // the caption describes the value 0
    QStringList choices;          // the captions of the values 0, 1, ...
    const char* file = "";        // in the user directory
    const char* section = "";
    bool savedAtClose = true;

    // Of a field that is no float and no text.
    int Number() const;
    void SetNumber(int number) const;
};

// The rows point into `settings`, which may be an option page's working copy.
std::vector<Setting> DescribeSettings(user_settings& settings);
// The key must be one of the table's.
Setting DescribeSetting(user_settings& settings, const QString& key);
