// The pages and toolbar buttons that a firm adds to its edition in connect.cfg.
#pragma once

#include "platform/profile.h"

#include <vector>

enum class AssistPageKind { Web = 0, WebWithLogin = 1, Info1 = 4, Info2, Info3, Empty, Registration, Trading };

struct assist_form_field {
    enum Type { TextInput, Selection, Form, Button } type;
    QString name;
};

struct assist_page {
    QString title;
    AssistPageKind kind;
    bool reloadsWhenSelected;
    QString url;
    std::vector<assist_form_field> fields; // of the login form
};

struct vital_button {
    QString text;
    int command; // 0: it only starts the file
    QString execFile;
};

// Section [Integrity], in the order of the assist bar's pages.
std::vector<assist_page> ReadAssistPages(const Profile& file);
// Section [VitalBtn].
std::vector<vital_button> ReadVitalButtons(const Profile& file);
