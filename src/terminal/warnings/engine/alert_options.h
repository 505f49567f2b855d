// How each kind of warning calls the user: a sound, and its list window.
#pragma once

#include "terminal/warnings/engine/signal_log.h"

struct AlertOptions {
    WarnSound sound = WarnSound::None;
    QString soundFile;
    bool popUp = false;

    static AlertOptions Of(WarningKind kind);
    // False when the server warnings' file cannot be written; the others are saved when the terminal closes.
    bool StoreAs(WarningKind kind) const;
    void PlaySound() const;
};
