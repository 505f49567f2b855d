#include "terminal/app/dialogs/urgent_notice.h"

#include "platform/files.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/workspace/main_window.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

std::optional<urgent_notice_record> ReadCurrentNotice()
{
    const auto notice = ReadRecord<urgent_notice_record>(UserPath("tmp/urgent.dat"));
    return notice && notice->date >= g_today ? notice : std::nullopt;
}

bool IsSilencedToday()
{
    return g_settings.checkUrgent && g_settings.checkUrgentDate == g_today;
}

class CUrgentNoticeDlg : public QDialog {
public:
    explicit CUrgentNoticeDlg(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("紧急通告");
        m_title->setTextFormat(Qt::PlainText);
        m_title->setWordWrap(true);
        m_title->setStyleSheet("font-weight: bold");
        m_text->setObjectName("text");
        m_text->setReadOnly(true);

        auto* silence = new QCheckBox("今天不再提示");
        silence->setChecked(IsSilencedToday());
        connect(silence, &QCheckBox::toggled, this, [](bool on) {
            g_settings.checkUrgent = on;
            g_settings.checkUrgentDate = g_today;
        });
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* foot = new QHBoxLayout;
        foot->addWidget(silence);
        foot->addWidget(buttons);
        auto* column = new QVBoxLayout(this);
        column->addWidget(m_title);
        column->addWidget(m_text);
        column->addLayout(foot);
        resize(480, 320);
    }

    void SetNotice(const urgent_notice_record& notice)
    {
        m_title->setText(notice.title.Text());
        m_text->setPlainText(notice.text.Text() + (notice.source.IsEmpty() ? "" : "\n\n来源:" + notice.source.Text()));
    }

private:
    QLabel* m_title = new QLabel;
    QPlainTextEdit* m_text = new QPlainTextEdit;
};

} // namespace

void ShowUrgentNotice()
{
    if (const auto notice = ReadCurrentNotice())
        ShowToolWindow<CUrgentNoticeDlg>()->SetNotice(*notice);
    else
        ShowMessageBox("当前没有紧急通告.", PromptIcon::Information);
}

void AnnounceUrgentNotice(NoticeOccasion occasion)
{
    if (ReadCurrentNotice() && g_mainWindow->isVisible() && (occasion == NoticeOccasion::Arrival || !IsSilencedToday()))
        ShowUrgentNotice();
}
