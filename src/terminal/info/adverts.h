// The firm's advert lines under the company texts and the finance page, from hq_cache/neednote.dat.
#pragma once

#include <QString>

inline QString g_f10AdvertText1;
inline QString g_f10AdvertText2;

// Reads [F10] ADSTR1 and ADSTR2, each of at most 255 characters; a missing file leaves both empty.
void LoadF10Adverts();
