#include "terminal/quote_session/login/edition_extras.h"

#include "platform/format.h"

#include <algorithm>

namespace {

constexpr char kPages[] = "Integrity";
constexpr char kButtons[] = "VitalBtn";
constexpr int kMaxEntries = 20;
constexpr int kMaxFormFields = 10;

// By BtnType.
constexpr int kButtonCommands[] = {0, 605, 33029, 622, 372, 33173, 33252, 646};

int EntryCount(int configured)
{
    return configured <= kMaxEntries ? configured : 0;
}

std::vector<assist_form_field> ReadFormFields(const Profile& file, int area)
{
    std::vector<assist_form_field> fields;
    const int count = std::min(file.Int(kPages, Format("URLDataNum%02d", area)), kMaxFormFields);
    for (int field = 1; field <= count; ++field) {
        const int type = file.Int(kPages, Format("URLDataType_%02d_%02d", area, field));
        if (type >= assist_form_field::TextInput && type <= assist_form_field::Button)
            fields.push_back({assist_form_field::Type(type),
                              LeftGbk(file.Text(kPages, Format("URLDataField_%02d_%02d", area, field)), 59)});
    }
    return fields;
}

} // namespace

std::vector<assist_page> ReadAssistPages(const Profile& file)
{
    using enum AssistPageKind;
    std::vector<assist_page> pages;
    for (int area = 1; area <= EntryCount(file.Int(kPages, "ChatAreaNum", 1)); ++area) {
        const auto kind = AssistPageKind(file.Int(kPages, Format("AreaType%02d", area)));
        if (kind > WebWithLogin && kind < Info1)
            continue; // these two kinds are no pages
        assist_page page{LeftGbk(file.Text(kPages, Format("ChatAreaStr%02d", area)), 47), kind,
                         file.Int(kPages, Format("SwitchRefresh%02d", area)) != 0};
        if (kind == Web || kind == WebWithLogin || kind == Registration)
            page.url = LeftGbk(file.Text(kPages, Format("ChatURL%02d", area)), 197);
        if (kind == WebWithLogin)
            page.fields = ReadFormFields(file, area);
        pages.push_back(page);
    }
    return pages;
}

std::vector<vital_button> ReadVitalButtons(const Profile& file)
{
    std::vector<vital_button> buttons;
    for (int number = 1; number <= EntryCount(file.Int(kButtons, "BtnNum")); ++number) {
        const size_t type = size_t(file.Int(kButtons, Format("BtnType%02d", number)));
        buttons.push_back({file.Text(kButtons, Format("BtnStr%02d", number)),
                           type < std::size(kButtonCommands) ? kButtonCommands[type] : 0,
                           file.Text(kButtons, Format("BtnExecFile%02d", number))});
    }
    return buttons;
}
