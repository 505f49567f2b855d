#include "trading/window/web/info_page_dlg.h"

#include "platform/desktop.h"
#include "platform/web_pane.h"
#include "trading/controls/trade_button.h"
#include "trading/login/notice_dlg.h"
#include "trading/session/settings/trade_settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>

namespace {

constexpr char kName[] = "infoPage";

class CInfoPageDlg : public QDialog {
public:
    CInfoPageDlg(const QString& address, QWidget* owner) : QDialog(owner)
    {
        setObjectName(kName);
        setWindowTitle("信息提示");
        setAttribute(Qt::WA_DeleteOnClose);
        auto* browser = new WebPane;
        browser->Navigate(address);
        m_notToday->setObjectName("notAgainToday");
        m_notToday->setChecked(IsPutOff(NoticeKind::InfoPage));
        connect(m_notToday, &QCheckBox::clicked, this, [this] { SaveState(); });

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_notToday);
        buttons->addWidget(MakeTradeButton("关闭", "closeInfo", this, [this] {
            SaveState();
            accept();
        }));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(browser, 1);
        layout->addLayout(buttons);
        resize(640, 440);
    }

private:
    void SaveState() const { SetPutOff(NoticeKind::InfoPage, m_notToday->isChecked()); }

    QCheckBox* m_notToday = new QCheckBox("今日不再提示");
};

} // namespace

void ShowInfoPage(QWidget* owner)
{
    if (IsWebAddress(g_serverOptions.loginUrl) && ShouldShowToday(NoticeKind::InfoPage) &&
        !owner->findChild<QDialog*>(kName))
        (new CInfoPageDlg(g_serverOptions.loginUrl, owner))->show();
}
