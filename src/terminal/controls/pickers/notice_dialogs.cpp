#include "terminal/controls/pickers/notice_dialogs.h"

#include "libs/skin/color_label.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QTimer>

using namespace std::chrono_literals;

namespace {

QBoxLayout* LayOutNotice(QDialog* dialog, const QString& text)
{
    auto* label = new CColorLabel(text);
    label->setWordWrap(true);
    label->setMinimumWidth(300);
    auto* column = new QVBoxLayout(dialog);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setSpacing(12);
    column->addWidget(label);
    return column;
}

} // namespace

CNoticeTextDlg::CNoticeTextDlg(const QString& text, const QString& checkText, bool checked, QWidget* parent)
    : QDialog(parent), m_check(new QCheckBox(checkText, this))
{
    setWindowTitle("提示");
    m_check->setObjectName("check");
    m_check->setChecked(checked);
    m_check->setHidden(checkText.isEmpty());
    QBoxLayout* column = LayOutNotice(this, text);
    column->addWidget(m_check);
    column->addWidget(MakeOkCancel(this));
}

bool CNoticeTextDlg::IsChecked() const
{
    return m_check->isChecked();
}

CWaitDlg::CWaitDlg(const QString& text, int seconds, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("请等待...");
    auto* remaining = new QLabel;
    auto* close = new QPushButton("关闭");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(remaining, 1);
    row->addWidget(close);
    LayOutNotice(this, text)->addLayout(row);

    const auto due = Clock::Ticks() + seconds * 1s;
    const auto secondsLeft = [due] { return std::chrono::ceil<std::chrono::seconds>(due - Clock::Ticks()).count(); };
    const auto showLeft = [=] { remaining->setText(Format("剩余%d秒", secondsLeft())); };
    showLeft();
    auto* ticker = new QTimer(this);
    ticker->callOnTimeout(this, [=, this] { secondsLeft() > 0 ? showLeft() : accept(); });
    connect(this, &QDialog::finished, ticker, &QTimer::stop);
    ticker->start(200ms);
}
