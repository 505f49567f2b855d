// "安全管理": the account's pass phrase and certificate. The customer applies for them, and changes, queries,
// downloads and updates them.
#pragma once

#include "trading/login/security/certificate_file.h"
#include "trading/login/security/security_rules.h"
#include "trading/pages/trade_view.h"

class CChangePassPhraseForm;
class CSecurityApplyForm;
class CTradeButton;
struct security_application;

void RegisterSecurityPages();

class CSecurityServiceView : public CTradeView {
public:
    explicit CSecurityServiceView(PageId id);

    void SetReady(bool ready) override;
    void ResetInput(bool keepCode, bool setFocus) override;
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override;

private:
    enum class Delivery { Application, Download, Update };

    bool IsStatusFetched() const;
    // Nothing is in force until the status has been fetched.
    security_services Services() const;
    void UpdateLayout();
    void SetApplying(bool applying);

    // `send` makes the request.
    void Request(const std::function<bool()>& send, const char* failure);
    void FetchStatus();
    void Apply(const security_application& application);
    void QueryOrDownload();
    void UpdateCertificate();

    void OnAnswer();
    // These take the line of an answer that reports success.
    void OnStatus(const WtLine& line);
    void OnPassPhraseApplied(const WtLine& line);
    void OnPassPhraseChanged(const WtLine& line);
    void OnPassPhraseTold(const WtLine& line);
    void OnCertificateApplied(const WtLine& line);
    void OnCertificateDownloaded(const WtLine& line);
    void OnCertificateUpdated(const WtLine& line);
    void RecordServices(const WtLine& line);
    void StoreCertificate(const WtLine& line, Delivery delivery);

    CTradeButton* m_applyHigher;
    CTradeButton* m_queryOrDownload;
    CTradeButton* m_update;
    CChangePassPhraseForm* m_changeForm;
    CSecurityApplyForm* m_applyForm;

    QString m_fetchedAccount;
    bool m_applying = false;
    int m_appliedPhraseLength = 0;
};
