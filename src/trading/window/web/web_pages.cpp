#include "trading/window/web/web_pages.h"

#include "platform/desktop.h"
#include "platform/input_method.h"
#include "platform/web_pane.h"
#include "trading/controls/trade_button.h"
#include "trading/pages/page_table.h"
#include "trading/session/environment.h"
#include "trading/session/host_link.h"
#include "trading/session/requester.h"
#include "trading/window/web/broker_addresses.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCodeLength = 6;

class CWebPageView : public CTradeView {
public:
    explicit CWebPageView(PageId id) : CTradeView(id)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(m_browser);
    }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override
    {
        if (message == UM_PAGE_ACTIVATED || message == UM_PAGE_REFRESH)
            if (const QString address = WebPageAddress(Id()); IsWebAddress(address))
                m_browser->Navigate(address);
        return CTradeView::ProcessMsg(message, wParam, lParam);
    }

private:
    WebPane* m_browser = new WebPane;
};

class CCodePromptView : public CTradeView {
public:
    explicit CCodePromptView(PageId id) : CTradeView(id)
    {
        m_code->setObjectName("code");
        m_code->setMaxLength(kCodeLength);
        SwitchImeOff(*m_code);
        connect(m_code, &QLineEdit::returnPressed, this, [this] { Diagnose(); });

        auto* row = new QHBoxLayout;
        row->setContentsMargins(24, 28, 24, 24);
        row->addWidget(new QLabel("请输入股票代码:"));
        row->addWidget(m_code);
        row->addWidget(MakeTradeButton("确 定", "diagnose", this, [this] { Diagnose(); }));
        row->addStretch(1);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 0, 1, 1);
        column->setSizeConstraint(QLayout::SetMinimumSize);
        column->addLayout(row);
        column->addWidget(m_browser, 1);
        column->addStretch(0);
        m_browser->hide();
    }

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam lParam) override
    {
        if (message == UM_PAGE_ACTIVATED && !IsRequestBusy())
            m_code->setFocus();
        return CTradeView::ProcessMsg(message, wParam, lParam);
    }

private:
    void Diagnose()
    {
        if (m_code->text().isEmpty())
            return m_code->setFocus();
        const QString address = StockDiagnosisAddress(m_code->text());
        // The shell shows it beneath, as its other web pages; a host shows it where it shows pages.
        if (!g_shellMode)
            return OpenAddressInHost(address);
        if (!CheckWebAddress(address))
            return;
        m_browser->show();
        m_browser->Navigate(address);
    }

    QLineEdit* m_code = new QLineEdit;
    WebPane* m_browser = new WebPane;
};

} // namespace

void RegisterWebPages()
{
    RegisterPages({PageId::StockDiagnosis}, {MakePage<CCodePromptView>});
    for (int id = int(PageId::FirstWebPage); id <= int(PageId::LastWebPage); ++id)
        RegisterPages({PageId(id)}, {MakePage<CWebPageView>});
    RegisterPages({PageId::AccountDiagnosis}, {MakePage<CWebPageView>});
}
