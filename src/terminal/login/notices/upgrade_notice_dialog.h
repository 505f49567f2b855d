// Tells the user of a new version that the last login announced.
#pragma once

// For the main frame, once it is shown. Modal; nothing when there is none, or the user has put it off for a week.
void ShowUpgradeNotice();
