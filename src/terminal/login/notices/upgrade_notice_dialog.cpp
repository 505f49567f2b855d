#include "terminal/login/notices/upgrade_notice_dialog.h"

#include "platform/clock.h"
#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/linked_text.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/dates.h"
#include "terminal/login/form_parts.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/main_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>

namespace {

bool IsPutOff()
{
    constexpr int kWeek = 7;
    return g_settings.aWeekNoHint &&
           (g_settings.noHintStartDate == 0 || DaysBetween(Clock::Today(), g_settings.noHintStartDate) < kWeek);
}

class CUpgradeNoticeDlg : public QDialog {
public:
    explicit CUpgradeNoticeDlg(const upgrade_notice& notice)
        : QDialog(g_mainWindow), m_required(notice.level >= UpgradeLevel::Required)
    {
        setWindowTitle("发现了新版本");
        auto* version = Named<CColorLabel>(
            "version", Format("客户端新版本V%.4f%s", notice.version, m_required ? ", 你的版本太低,必须升级!" : ""));
        version->SetTextColor(Qt::red);
        QPushButton* upgrade = MakeButton(
            "升级到新版本", this, [this] { OnUpgrade(); }, "upgrade", EnterKey::PressesWhenFocused);
        QPushButton* close = MakeButton(
            "关闭", this, [this] { reject(); }, "close", EnterKey::PressesWhenFocused);
        close->setDisabled(m_required);
        m_putOff->setDisabled(m_required);

        auto* row = new QHBoxLayout;
        row->addWidget(m_putOff, 1);
        row->addWidget(upgrade);
        row->addWidget(close);
        auto* column = new QVBoxLayout(this);
        column->addWidget(version);
        column->addWidget(Named<CLinkedText>("notice", notice.text.Text()));
        column->addLayout(row);
        upgrade->setDefault(true);
        upgrade->setFocus();
        resize(460, 300);
    }

    void reject() override
    {
        if (m_required)
            return;
        SaveReminderChoice();
        QDialog::reject();
    }

private:
    void OnUpgrade()
    {
        g_commands.Run(CMD_UPGRADE);
        if (m_required)
            CloseWithoutAsking();
        else
            SaveReminderChoice();
        accept();
    }

    void SaveReminderChoice() const
    {
        g_settings.aWeekNoHint = m_putOff->isChecked();
        if (g_settings.aWeekNoHint)
            g_settings.noHintStartDate = Clock::Today();
    }

    const bool m_required;
    QCheckBox* m_putOff = Named<QCheckBox>("putOff", "一星期内不要提醒我");
};

} // namespace

void ShowUpgradeNotice()
{
    const std::optional<upgrade_notice> notice = ReadUpgradeFlag();
    if (!notice || notice->level == UpgradeLevel::None || (notice->level == UpgradeLevel::Offered && IsPutOff()))
        return;
    g_settings.aWeekNoHint = false;
    CUpgradeNoticeDlg(*notice).exec();
}
