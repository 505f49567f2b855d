#include "terminal/sectors/sector_list.h"

#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/widgets/filter_edit.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/pinyin.h"
#include "terminal/core/settings/block_list.h"

#include <QFormLayout>
#include <QLabel>
#include <QListWidget>

namespace {

constexpr int kMaxShortNameLength = 4;

} // namespace

CBlockNameDlg::CBlockNameDlg(const SectorNames& names, QWidget* parent)
    : QDialog(parent), m_name(new QLineEdit(names.name)),
      m_shortName(new CFilterEdit(CFilterEdit::Mode::NoPunctuationButPoint))
{
    setWindowTitle(names.name.isEmpty() ? "新建板块" : "板块改名");
    m_name->setObjectName("name");
    m_shortName->setObjectName("shortName");
    m_shortName->setText(names.shortName);
    m_shortName->SetMaxWidth(kMaxShortNameLength);
    // A longer name is kept as typed, so that OK can say what is too long rather than a character going unnoticed.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) {
        m_shortName->setText(GetNameInitials(name, kMaxShortNameLength).remove('?'));
    });
    // Setting the text cancels a composition, so only letters typed in lower case are set again.
    connect(m_shortName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const QString upper = text.toUpper(); upper != text) {
            const int cursor = m_shortName->cursorPosition();
            m_shortName->setText(upper);
            m_shortName->setCursorPosition(cursor);
        }
    });

    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow("板块名称:", m_name);
    form->addRow("板块简称:", m_shortName);
    form->addRow(new QLabel("(简称用于键盘精灵选板块和存盘名)"));
    form->addRow(MakeOkCancel(this));
}

SectorNames CBlockNameDlg::Names() const
{
    return {m_name->text().trimmed(), m_shortName->text().trimmed()};
}

void CBlockNameDlg::accept()
{
    const auto [name, shortName] = Names();
    const bool builtIn =
        shortName == GetBlockFileName(BlockId::Own()) || shortName == GetBlockFileName(BlockId::Condition());
    const auto retry = [](const QString& problem) { return problem.isEmpty() ? problem : problem + "!\n请重新输入."; };
    const QString nameProblem = name.isEmpty() ? QString("请输入板块名称!") : retry(NameProblem(name));
    const QString shortNameProblem = shortName.isEmpty() ? QString("请输入板块简称!建议用英文字母")
                                     : builtIn           ? QString("存在相同的板块简称,请重新输入!")
                                                         : retry(ShortNameProblem(shortName));
    if (nameProblem.isEmpty() && shortNameProblem.isEmpty())
        return QDialog::accept();
    ShowMessageBox(nameProblem.isEmpty() ? shortNameProblem : nameProblem);
    (nameProblem.isEmpty() ? m_shortName : m_name)->setFocus();
}

SectorList::SectorList(NameCheck check)
    : m_check(check), m_list(new QListWidget), m_delete(MakeButton("删除板块", this, &SectorList::OnDeleteBlock)),
      m_rename(MakeButton("板块改名", this, &SectorList::OnRenameBlock))
{
    m_list->setObjectName("sectors");
    m_list->setMinimumWidth(110);
    setFocusProxy(m_list);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SectorList::EnableButtons);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &SectorList::CurrentChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SectorList::DoubleClicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->addWidget(m_list);
    row->addLayout(MakeButtonColumn({MakeButton("新建板块", this, &SectorList::OnNewBlock), m_delete, m_rename}));
    Refill();
}

std::optional<BlockId> SectorList::Current() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? std::nullopt : std::optional(BlockId::FromNumber(m_list->row(selected.front())));
}

void SectorList::SetCurrent(BlockId block)
{
    m_list->setCurrentRow(block.Number() < m_list->count() ? block.Number() : 0);
}

void SectorList::Refill()
{
    const QSignalBlocker noSelection(m_list);
    const QIcon folder(":/terminal/controls/folder.svg");
    m_list->clear();
    for (const QString& caption : SectorCaptions())
        new QListWidgetItem(folder, caption, m_list);
    EnableButtons();
}

void SectorList::EnableButtons()
{
    for (QPushButton* button : {m_delete, m_rename})
        button->setEnabled(Current() && Current()->IsUser());
}

void SectorList::OnNewBlock()
{
    if (g_userBlocks.size() >= kMaxUserBlocks) {
        ShowMessageBox("板块股太多，不能再新建！", PromptIcon::None);
        return;
    }
    CBlockNameDlg dialog({}, this);
    if (const auto block = dialog.exec() == QDialog::Accepted ? CreateSector(dialog.Names(), m_check) : std::nullopt) {
        Refill();
        SetCurrent(*block);
    }
}

void SectorList::OnRenameBlock()
{
    const BlockId block = *Current();
    CBlockNameDlg dialog(NamesOfSector(block), this);
    if (dialog.exec() != QDialog::Accepted || !RenameSector(block, dialog.Names(), m_check))
        return;
    m_list->item(block.Number())->setText(dialog.Names().name);
    emit Renamed();
}

void SectorList::OnDeleteBlock()
{
    const BlockId block = *Current();
    const QString question = Format("你确定删除板块\"%s\"吗？", GetBlockCaption(block));
    if (ShowMessageBox(question, PromptIcon::Question, PromptButtons::OkCancel) != Button::Ok || !DeleteSector(block))
        return;
    Refill();
    emit Deleted();
    emit CurrentChanged();
}
