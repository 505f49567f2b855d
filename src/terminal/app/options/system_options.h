// The main frame's pages of "系统设置".
#pragma once

// Around the pages that the features have added.
void AddSystemOptionPages();
