#include "shell/dialogs.h"

#include "libs/skin/gdi_util.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

namespace shell {
namespace {

// The program's icon and a text, over a row of buttons.
class IconDialog : public QDialog {
public:
    IconDialog(const QString& title, const QString& text, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(title);
        auto* icon = new QLabel;
        icon->setPixmap(CGdiUtil::Bitmap(kProgramIcon, {40, 40}, devicePixelRatioF()));
        m_body->setSpacing(14);
        m_body->addWidget(icon);
        m_body->addWidget(new QLabel(text), 1);
        m_buttons->setSpacing(8);
        m_buttons->addStretch();

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(20, 18, 20, 14);
        layout->setSpacing(18);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addLayout(m_body);
        layout->addLayout(m_buttons);
    }

    // The first is the default.
    void AddButton(const QString& text, int result)
    {
        auto* button = new QPushButton(text);
        m_buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [=, this] { done(result); });
        if (!focusWidget()) {
            button->setDefault(true);
            button->setFocus();
        }
    }

protected:
    QHBoxLayout* m_body = new QHBoxLayout;
    QHBoxLayout* m_buttons = new QHBoxLayout;
};

class CExitDlg : public IconDialog {
public:
    explicit CExitDlg(QWidget* parent) : IconDialog("退出确认", "谢谢使用,请您选择:", parent)
    {
        AddButton("退出系统", int(ExitChoice::Leave));
        AddButton("重新登录", int(ExitChoice::LogInAgain));
        AddButton("返回交易", int(ExitChoice::Stay));
        auto* about = new QPushButton("关于");
        about->setFlat(true);
        about->setStyleSheet("color: palette(link); text-decoration: underline");
        m_body->addWidget(about);
        connect(about, &QPushButton::clicked, this, [this] { ShowAbout(this); });
    }
};

} // namespace

ExitChoice AskForExit(QWidget* parent)
{
    static_assert(int(ExitChoice::Stay) == QDialog::Rejected);
    return ExitChoice(CExitDlg(parent).exec());
}

void ShowAbout(QWidget* parent)
{
    IconDialog about("关于", "Korvane网上交易\n版权所有 (C) Korvane", parent);
    about.AddButton("确定", QDialog::Accepted);
    about.exec();
}

} // namespace shell
