#include "trading/orders/batch_holder_dlg.h"

#include "libs/skin/color_label.h"
#include "platform/format.h"
#include "trading/controls/list/query_list_ctrl.h"
#include "trading/orders/positions.h"
#include "trading/session/trade_session.h"

#include <QBoxLayout>
#include <QLabel>
#include <QShowEvent>

namespace {

// Of every cell.
const QColor kShareColor = Qt::blue;

// What the lending column shows for every shareholder.
constexpr char kLendingLimitText[] = "10000";

QString RatioText(int share, int total)
{
    return Format("%.2f%s", total > 0 ? share * 100.0 / total : 0.0, "%");
}

CColorLabel* RedLabel(const QString& text, const QString& name)
{
    auto* label = new CColorLabel(text);
    label->setObjectName(name);
    label->SetTextColor(Qt::red);
    return label;
}

// The available quantity of the shareholder's first position of the code, or nothing when it holds none.
std::optional<int64_t> HeldBy(const order_security& security, const QString& holderCode)
{
    for (const CStoredAnswers::Row& row : CurrentSession().positions.Rows()) {
        const order_input holding = HoldingOf(row.line);
        if (holding.holderCode == holderCode && holding.code.size() == 6 && holding.code == security.code)
            return security.InOwnUnit(row.line.Int(FieldId::AvailableQuantity));
    }
    return std::nullopt;
}

} // namespace

CBatchHolderSelectDlg::CBatchHolderSelectDlg(const batch_holder_terms& terms, QWidget* parent)
    : CTradeDialog("选择批量操作的股东", parent), m_terms(terms), m_list(new CQueryListCtrl)
{
    m_list->setObjectName("holders");
    m_list->SetTitle("批量下单股东选择");
    // A repo is lent only by a sale; a purchase of one lists the markets as any other does.
    const QString fifth = terms.isBuy ? "市场类别" : terms.isRepo ? "最大融券" : "余股数量";
    m_list->SetColumns({{"股东代码", ColumnMark::Text, FieldAlignment::Left},
                        {"分配数量", ColumnMark::Integer, FieldAlignment::Right, true},
                        {"分配比例", ColumnMark::Number},
                        {"股东姓名", ColumnMark::Text, FieldAlignment::Left},
                        {fifth, terms.isBuy ? ColumnMark::Text : ColumnMark::Integer, FieldAlignment::Right}});
    m_list->setMinimumSize(fontMetrics().horizontalAdvance("股") * 44, fontMetrics().height() * 14);
    connect(m_list, &CQueryListCtrl::CellClicked, this, &CBatchHolderSelectDlg::OnCellClicked);
    connect(m_list, &CQueryListCtrl::CellEdited, this, &CBatchHolderSelectDlg::OnCellEdited);
    connect(m_list, &CQueryListCtrl::CheckChanged, this, [this] {
        if (m_list->CheckedRows().empty())
            CheckAll(false);
        else
            QuickAllocate();
    });

    auto* figures = new QHBoxLayout;
    figures->addWidget(new QLabel("交易股票总量:"));
    figures->addWidget(RedLabel(QString::number(terms.total), "total"));
    figures->addSpacing(24);
    figures->addWidget(new QLabel(terms.isBuy ? "最大可买:" : "最大可卖:"));
    figures->addWidget(RedLabel(terms.maxText, "maximum"));
    figures->addStretch();

    QBoxLayout* column = MakeColumn();
    column->addWidget(m_list);
    column->addLayout(figures);
    column->addWidget(RedLabel("用鼠标点击\"分配数量\"列,可以改变对应股东帐号下的交易股票的数量.", "hint"));
    column->addLayout(MakeButtonRow({MakeButton("快速分配", "allocate", [this] { QuickAllocate(); }),
                                     MakeButton("全选中", "checkAll", [this] { CheckAllUnlessSo(true); }),
                                     MakeButton("全不选", "checkNone", [this] { CheckAllUnlessSo(false); })},
                                    {MakeButton("确  定", "ok", [this] { Accept(); }), MakeCancelButton("取  消")}));
    FillRows();
}

void CBatchHolderSelectDlg::FillRows()
{
    const holder_list& holders = CurrentSession().holders;
    const bool plainSale = !m_terms.isBuy && !m_terms.isRepo;
    std::vector<list_row> rows;
    for (const int index : HoldersOfType(holders.entries, m_terms.security.holderType)) {
        const holder_entry& entry = holders.entries[index];
        QString fifth = m_terms.isBuy ? AccountTypeName(entry.type) : kLendingLimitText;
        if (plainSale) {
            const std::optional<int64_t> held = HeldBy(m_terms.security, entry.code);
            if (!held)
                continue;
            fifth = QString::number(*held);
        }
        const bool main =
            std::ranges::any_of(holders.defaults, [&](const auto& item) { return item.second == entry.code; });
        rows.push_back({.cells = {main ? entry.code + "(主)" : entry.code, "0", RatioText(0, 0), entry.name, fifth},
                        .color = kShareColor,
                        .key = index,
                        .checked = false});
    }
    m_list->SetRows(std::move(rows));
    if (m_list->RowCount() > 0)
        m_list->selectRow(0);
}

void CBatchHolderSelectDlg::showEvent(QShowEvent* event)
{
    CTradeDialog::showEvent(event);
    if (!std::exchange(m_opened, true))
        CheckAll(true);
}

void CBatchHolderSelectDlg::CheckAll(bool checked)
{
    m_list->CheckAllRows(checked);
    if (checked)
        return QuickAllocate();
    for (int row = 0; row < m_list->RowCount(); ++row)
        ShowShare(row, 0);
}

void CBatchHolderSelectDlg::CheckAllUnlessSo(bool checked)
{
    const size_t checkedRows = m_list->CheckedRows().size();
    if (checkedRows != (checked ? size_t(m_list->RowCount()) : 0))
        CheckAll(checked);
}

void CBatchHolderSelectDlg::QuickAllocate()
{
    if (m_list->RowCount() == 0 || m_terms.lot <= 0)
        return;
    const std::vector<int> checked = m_list->CheckedRows();
    if (checked.empty()) {
        CheckAll(false);
        return TradeMessageBox("请选择要分配交易数量的股东!");
    }
    std::vector<std::optional<int>> caps;
    caps.reserve(checked.size());
    for (const int row : checked)
        caps.push_back(CapOf(row));
    const std::vector<int> shares = AllocateByLots(m_terms.total, m_terms.lot, caps);
    for (int row = 0; row < m_list->RowCount(); ++row)
        ShowShare(row, 0);
    for (size_t i = 0; i < checked.size(); ++i) {
        ShowShare(checked[i], shares[i]);
        if (shares[i] == 0)
            m_list->SetRowCheck(checked[i], false);
    }
}

void CBatchHolderSelectDlg::OnCellClicked(int row, int column)
{
    m_list->setFocus();
    if (column == Share && PoolFor(row) > 0)
        m_list->EditCell(row, column, InputClass::Digits);
}

void CBatchHolderSelectDlg::OnCellEdited(qint64 key, int column, const QString& text)
{
    const int row = m_list->RowOfKey(key);
    if (row < 0 || column != Share)
        return;
    int share = std::min(text.trimmed().toInt(), PoolFor(row));
    if (const std::optional<int> cap = CapOf(row))
        share = std::min(share, *cap);
    ShowShare(row, std::max(share, 0));
}

void CBatchHolderSelectDlg::Accept()
{
    m_selection.clear();
    m_allotted = 0;
    for (int row = 0; row < m_list->RowCount() && int(m_selection.size()) < kMaxBatchSelection; ++row) {
        const int share = ShareOf(row);
        if (m_list->Row(row).checked.value_or(false) && share > 0) {
            m_selection.push_back({int(m_list->Row(row).key), share});
            m_allotted += share;
        }
    }
    if (m_selection.empty())
        reject();
    else
        accept();
}

int CBatchHolderSelectDlg::ShareOf(int row) const
{
    return m_list->GetCellText(row, Share).toInt();
}

std::optional<int> CBatchHolderSelectDlg::CapOf(int row) const
{
    if (m_terms.isBuy)
        return std::nullopt;
    return m_list->GetCellText(row, Fifth).trimmed().toInt();
}

int CBatchHolderSelectDlg::PoolFor(int row) const
{
    int64_t pool = m_terms.total;
    for (int other = 0; other < m_list->RowCount(); ++other)
        if (other != row)
            pool -= ShareOf(other);
    return int(std::max<int64_t>(pool, 0));
}

void CBatchHolderSelectDlg::ShowShare(int row, int share)
{
    m_list->SetCellText(row, Share, QString::number(share), kShareColor);
    m_list->SetCellText(row, Ratio, RatioText(share, m_terms.total), kShareColor);
}
