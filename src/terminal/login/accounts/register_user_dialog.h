// Registering a new user: first the trading account is proven, then the name and the password are chosen.
#pragma once

#include "terminal/quote_session/users/user_host_client.h"

class QWidget;

// The user who was registered. Nothing also where the edition registers on the web, whose page is then opened.
std::optional<user_credentials> RegisterNewUser(QWidget* parent);
