// The centre's notices, and the risk disclosures that must be accepted. All are modal.
#pragma once

#include "trading/session/files/notice_store.h"

#include <QRect>

class QWidget;

enum class NoticeKind { Urgent, Callboard, InfoPage };

// False once the user has put today's notices of that kind off.
bool ShouldShowToday(NoticeKind kind);
// The state of the check box "今日不再提示".
bool IsPutOff(NoticeKind kind);
void SetPutOff(NoticeKind kind, bool putOff);
// With the line that names its end date. The second does nothing while today's notices are put off.
void ShowNotice(NoticeKind kind, const trade_notice& notice, QWidget* parent);
void ShowNoticeOfDay(NoticeKind kind, const trade_notice& notice, QWidget* parent);

// Shows the file's text and today's date over that area of the screen. True at once when there is no such file; false
// also when the parent is destroyed meanwhile.
bool AcceptRiskNotice(const QString& path, const QRect& area, QWidget* parent);
