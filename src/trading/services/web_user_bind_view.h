// "网站用户绑定": binds the customer's user of the broker's website to the current account. One HTTP request to the
// address that the centre gives; the trading line is not used.
#pragma once

#include "trading/pages/trade_view.h"

#include <chrono>

class CSafeEdit;
class CTradeButton;
class QLineEdit;
struct sealed_password;
struct website_binding;

// The digest that the site takes for the password: MD5 of its first 32 characters in upper-case hexadecimal, in
// Base64.
QString WebPasswordDigest(const sealed_password& password);
// The site's address with the query. The user name is percent-encoded, so that "&" or "=" in it stays a name.
QString WebBindingAddress(const website_binding& site, const QString& user, const QString& digest, int branch,
                          const QString& account);

class CWebUserBindView : public CTradeView {
public:
    static constexpr std::chrono::seconds kTimeLimit{20};

    explicit CWebUserBindView(PageId id);

    void EnableActions(bool enable) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    void Submit();
    // The text to show for the site's reply.
    QString Exchange(const QString& address);

    QLineEdit* m_user;
    CSafeEdit* m_password;
    CTradeButton* m_submit;
};
