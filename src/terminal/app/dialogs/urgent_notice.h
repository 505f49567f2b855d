// The quote server's urgent notice, as the last login or keep-alive left it in tmp/urgent.dat.
#pragma once

// Says so when there is none.
void ShowUrgentNotice();
// At the start, unless the user has had enough of it today; a notice that has just arrived always shows.
enum class NoticeOccasion { Start, Arrival };
void AnnounceUrgentNotice(NoticeOccasion occasion);
