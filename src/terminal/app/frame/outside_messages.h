// What the user's other programs may ask of the terminal. A security travels as one number: 6 for Shenzhen or 7 for
// Shanghai, then its code.
//
//   "Stock"                    shows the security in wParam
//   "Query_Trade_Stock_Code"   lParam is the asker's endpoint. It is posted the current security under the same name;
//                              or, when wParam names a security, is sent that one's quotes from now on
//   "Kqv_Refresh_AllHQ"        refreshes every quote
//   "_CLOSECLIENT"             closes the terminal without a question
#pragma once

#include "platform/endpoint.h"

class COutsideMessages : public Endpoint {
public:
    explicit COutsideMessages(QObject* parent);

private:
    void OnMessage(const QString& name, qint64 wParam, qint64 lParam);
};
