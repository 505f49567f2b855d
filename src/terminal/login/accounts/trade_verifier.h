// Has the user log in to a trading program or module, in the edition's style, and waits for its report.
#pragma once

#include "platform/endpoint.h"
#include "platform/messages.h"
#include "terminal/quote_session/login/connect_config.h"

#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

// A report counts only after Start, only in that style's form, and of the shell only from the process started here.
class CTradeVerifier : public QObject {
    Q_OBJECT
public:
    // Modules report to the window, which hands their messages to ProcessMsg.
    explicit CTradeVerifier(QWidget* window) : m_window(window) {}

    // Unless the list is empty, only these branch offices pass. Tells the user when the program or module is missing.
    void Start(const QStringList& servedBranches);
    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam);

signals:
    // The verification is recorded, and g_tradeVerified is set.
    void Passed();

private:
    bool StartStyle(VerifyStyle style);
    QString EndpointText();
    void OnCopyData(uint32_t tag, const QByteArray& data, qint64 sender);
    bool Awaits(VerifyStyle style) const { return m_awaited == style && !g_tradeVerified; }
    void PassBranch(const QString& branch);
    void Pass(const QString& text);

    QWidget* m_window;
    std::unique_ptr<Endpoint> m_endpoint;
    std::optional<VerifyStyle> m_awaited;
    std::optional<qint64> m_shellProcess;
    QStringList m_servedBranches;
};
