// The user's changes to the catalogue, as an INI file with a section for each changed formula.
#pragma once

#include "libs/formula/index_info.h"

class Profile;

// Values are held to their parameter's range.
void LoadFormulaChanges(const Profile& file, tag_INDEXINFO& formula);
void StoreFormulaChanges(Profile& file, const tag_INDEXINFO& formula, const tag_INDEXINFO& defaults);
