#include "terminal/sectors/sector_page.h"

#include "libs/skin/color_label.h"
#include "platform/files.h"
#include "platform/format.h"
#include "terminal/controls/lists/plain_list.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/securities/name_index.h"
#include "terminal/sectors/sector_list.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

constexpr char kFileFilter[] = "导出板块文件(*.EBK *.ebk)";

void Inform(const QString& text)
{
    ShowMessageBox(text, PromptIcon::Information);
}

class CImportTextDlg : public QDialog {
public:
    explicit CImportTextDlg(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("从文本中导入");
        m_text->setObjectName("text");
        QDialogButtonBox* buttons = MakeOkCancel(this);
        buttons->addButton(MakeButton("取文本文件..", this, &CImportTextDlg::ReadTextFile),
                           QDialogButtonBox::ResetRole);
        auto* column = new QVBoxLayout(this);
        column->addWidget(m_text);
        column->addWidget(new QLabel("内容可复制到剪贴板,然后粘贴到上面框中."));
        column->addWidget(buttons);
        resize(460, 340);
    }

    QString Text() const { return m_text->toPlainText(); }

private:
    void ReadTextFile()
    {
        const auto bytes = ReadFile(QFileDialog::getOpenFileName(this, {}, {}, "文本文件(*.txt);;所有文件(*)"));
        // Such a file may come from anywhere, and GBK is hardly ever valid UTF-8.
        if (bytes)
            m_text->setPlainText(bytes->isValidUtf8() ? QString::fromUtf8(*bytes) : FromGbk(*bytes));
    }

    QPlainTextEdit* m_text = new QPlainTextEdit;
};

} // namespace

CBlockPage::CBlockPage()
    : m_sectors(new SectorList(NameCheck::AllSectors)), m_memberPane(new QWidget),
      m_nameLabel(&(new CColorLabel)->SetBold(true)), m_memberList(MakeStockList())
{
    setWindowTitle("板块");
    setObjectName(kName);
    m_nameLabel->setObjectName("sectorName");
    m_memberList->setObjectName("members");
    m_memberList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_memberList->installEventFilter(this);
    m_sectors->focusProxy()->installEventFilter(this);
    installEventFilter(this);
    connect(m_sectors, &SectorList::CurrentChanged, this, &CBlockPage::SwitchBlock);
    connect(m_sectors, &SectorList::Renamed, this, &CBlockPage::FillMemberList);
    connect(m_sectors, &SectorList::Deleted, this, [this] { m_modified = false; });

    auto* grid = new QGridLayout(m_memberPane);
    grid->setContentsMargins({});
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_memberList, 1, 0);
    grid->addLayout(
        MakeButtonColumn({MakeButton("添加", this, [this] { AddStockBySpirit({}); }),
                          MakeButton("删除", this, &CBlockPage::OnDeleteStocks),
                          MakeButton("清空", this, &CBlockPage::OnClearStocks),
                          MakeButton("上移", this, [this] { Move(-1); }), MakeButton("下移", this, [this] { Move(1); }),
                          MakeButton("导出", this, &CBlockPage::OnExportBlock),
                          MakeButton("导入", this, &CBlockPage::OnImportBlock),
                          MakeButton("从文本中导入", this, &CBlockPage::OnImportText)}),
        1, 1);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(16);
    row->addWidget(m_sectors, 2);
    row->addWidget(m_memberPane, 3);
    SwitchBlock();
}

void CBlockPage::SwitchBlock()
{
    SaveMembers();
    m_shown = m_sectors->Current();
    m_members = m_shown ? ReadBlockFile(*m_shown) : StockList();
    m_modified = false;
    m_memberPane->setEnabled(bool(m_shown));
    FillMemberList();
}

bool CBlockPage::SaveMembers()
{
    if (!m_modified)
        return true;
    if (!SetBlockMembers(*m_shown, m_members))
        return false;
    m_modified = false;
    AnnounceSectorContents();
    return true;
}

void CBlockPage::SetMembers(StockList members)
{
    m_modified |= members != m_members;
    m_members = std::move(members);
    FillMemberList();
}

int CBlockPage::Append(const StockList& stocks)
{
    StockList members = m_members;
    QSet<StockIndex> listed(members.begin(), members.end());
    for (const StockIndex stock : stocks) {
        if (stock != kNoStock && members.size() < kMaxBlockStocks && !listed.contains(stock)) {
            listed << stock;
            members.push_back(stock);
        }
    }
    const int added = int(members.size() - m_members.size());
    SetMembers(std::move(members));
    return added;
}

void CBlockPage::FillMemberList()
{
    m_memberList->clear();
    for (const StockIndex stock : m_members)
        AddStockRow(*m_memberList, stock);
    m_nameLabel->setText(m_shown ? Format("%s(%d)", NamesOfSector(*m_shown).name, m_members.size()) : QString());
}

bool CBlockPage::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_shown || !IsSpiritKey(*static_cast<QKeyEvent*>(event)))
        return false;
    AddStockBySpirit(static_cast<QKeyEvent*>(event)->text());
    return true;
}

void CBlockPage::AddStockBySpirit(const QString& typed)
{
    if (Append({g_keyboardSpirit.pickStock(typed, this)}) > 0)
        m_memberList->scrollToBottom();
}

void CBlockPage::OnDeleteStocks()
{
    SetMembers(RowValues(*m_memberList, QTreeWidgetItemIterator::Unselected));
}

void CBlockPage::OnClearStocks()
{
    if (ShowMessageBox("你确定删除该板块中的全部股票吗?", PromptIcon::Question, PromptButtons::OkCancel) == Button::Ok)
        SetMembers({});
}

void CBlockPage::Move(int step)
{
    if (m_memberList->selectedItems().isEmpty())
        return Inform("请选中股票");
    m_memberList->setFocus();
    const int from = m_memberList->indexOfTopLevelItem(m_memberList->selectedItems().front());
    if (from + step < 0 || from + step >= int(m_members.size()))
        return;
    StockList members = m_members;
    std::swap(members[from], members[from + step]);
    SetMembers(std::move(members));
    m_memberList->setCurrentItem(m_memberList->topLevelItem(from + step));
}

void CBlockPage::OnExportBlock()
{
    const QString path = QFileDialog::getSaveFileName(this, {}, NamesOfSector(*m_shown).name + ".EBK", kFileFilter);
    if (!path.isEmpty())
        ExportTo(path);
}

void CBlockPage::ExportTo(const QString& path)
{
    if (!SaveMembers())
        return;
    const QString source = BlockFilePath(GetBlockFileName(*m_shown));
    const auto bytes = FileExists(source) ? ReadFile(source) : QByteArray();
    if (bytes && SaveFile(path, *bytes))
        return Inform("导出板块成功!");
    Inform("导出失败!请检查文件路径和权限\n" + FileErrorText());
}

void CBlockPage::OnImportBlock()
{
    if (const QString path = QFileDialog::getOpenFileName(this, {}, {}, kFileFilter); !path.isEmpty())
        ImportFrom(path);
}

void CBlockPage::ImportFrom(const QString& path)
{
    const bool keep = !m_members.empty() && ShowMessageBox("是否保留原板块中已经存在的股票？", PromptIcon::Information,
                                                           PromptButtons::YesNo) == Button::Yes;
    const auto bytes = ReadFile(path);
    if (!bytes) {
        const QString problem = "\n" + FileErrorText();
        keep ? void(ShowMessageBox("不能打开此导入文件!" + problem))
             : Inform("导入失败!请检查文件路径和权限" + problem);
        return;
    }
    if (!keep)
        SetMembers({});
    Append(ParseBlockFile(*bytes));
    Inform("导入板块成功!");
}

void CBlockPage::OnImportText()
{
    if (CImportTextDlg dialog(this); dialog.exec() == QDialog::Accepted && !dialog.Text().isEmpty())
        ImportText(dialog.Text());
}

void CBlockPage::ImportText(const QString& text)
{
    const int added = Append(g_stockNameIndex.FindInText(text));
    Inform(added == 0 ? "从文本中没有导入股票" : Format("从文本中导入了%d只股票", added));
}
