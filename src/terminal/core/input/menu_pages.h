// The two pages of the start menu whose rows depend on the settings and on the server.
#pragma once

#include <QStringList>

// connect.cfg [INFOHOST] Info and [Other] HasWebInfo.
inline bool g_hasInfoHost = false;
inline bool g_hasWebInfo = true;

// Each gives the texts of the page's rows, without their numbers.
QStringList FillIndicatorMenuPage();
QStringList FillInfoMenuPage();
