#include "trading/window/web/info_page_dlg.h"

#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/profile.h"
#include "platform/web_pane.h"
#include "trading/controls/trade_button.h"
#include "trading/session/environment.h"
#include "trading/session/settings/trade_settings.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>

namespace {

constexpr char kName[] = "infoPage";
constexpr char kSwitchKey[] = "URLINFOPERDAY";
constexpr char kDateKey[] = "URLDATE";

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
        m_notToday->setChecked(Profile(TradeSettingsPath()).Int("Other", kSwitchKey) != 0);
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
    void SaveState() const
    {
        Profile file(TradeSettingsPath());
        file.SetInt("Other", kSwitchKey, m_notToday->isChecked());
        file.SetText("Other", kDateKey, m_notToday->isChecked() ? QString::number(Clock::Today()) : QString());
        file.Save();
    }

    QCheckBox* m_notToday = new QCheckBox("今日不再提示");
};

} // namespace

void ShowInfoPage(QWidget* owner)
{
    const Profile file(TradeSettingsPath());
    const bool seen = file.Int("Other", kSwitchKey) != 0 && file.Int("Other", kDateKey) == Clock::Today();
    if (IsWebAddress(g_serverOptions.loginUrl) && !seen && !owner->findChild<QDialog*>(kName))
        (new CInfoPageDlg(g_serverOptions.loginUrl, owner))->show();
}
