// 网络流量统计: the bytes of the quote lines, and the monthly limit of the low-traffic edition.
#pragma once

class QDialog;

// The main frame's one, made hidden at the first call. The frame calls this when it opens: under a monthly limit the
// dialog counts from then on, and closes the terminal when the limit is reached.
QDialog& TrafficDialog();
