#include "trading/controls/choose_dlg.h"

#include "libs/skin/color_label.h"
#include "platform/gbk.h"
#include "trading/controls/trade_button.h"

#include <QBoxLayout>
#include <QListWidget>

namespace {

constexpr int kMaxChoiceLength = 254;

} // namespace

CChooseDlg::CChooseDlg(const QString& prompt, QWidget* parent) : QDialog(parent), m_list(new QListWidget)
{
    setWindowTitle("请选择");
    m_list->setObjectName("choices");
    auto* ok = MakeTradeButton("确定", "ok", this, [this] { accept(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(MakeTradeButton("取消", "cancel", this, [this] { reject(); }));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new CColorLabel(prompt));
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    ok->setDefault(true);
}

void CChooseDlg::AddChoice(const QString& text)
{
    if (m_list->count() == kMaxChoices)
        return;
    m_list->addItem(LeftGbk(text, kMaxChoiceLength));
    SetSelection(m_selection);
}

void CChooseDlg::SetSelection(int index)
{
    m_selection = index;
    m_list->setCurrentRow(index);
}

void CChooseDlg::accept()
{
    if (m_list->selectedItems().isEmpty())
        return;
    m_selection = m_list->currentRow();
    QDialog::accept();
}
