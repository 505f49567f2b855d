// What a new password must be like.
#pragma once

#include "trading/session/sealed_password.h"

// Shorter than six characters; or the first three are equal, or run up or down by one.
bool IsPasswordSimple(const sealed_password& password);
