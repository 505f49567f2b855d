#include "trading/controls/list/query_list_ctrl.h"

#include "libs/skin/gdi_util.h"
#include "platform/field_caption.h"
#include "trading/controls/edit_helpers.h"
#include "trading/controls/list/export_dlg.h"
#include "trading/session/message_box.h"
#include "trading/session/settings/trade_settings.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <numeric>

namespace {

constexpr QColor kGridColor(0x9C, 0x9C, 0x9C);
constexpr QColor kSelectedColor(0xBC, 0xBC, 0xBC);
constexpr QColor kHighlightedColor(0x1D, 0xBE, 0xC7);
constexpr int kTextMargin = 5;
constexpr int kColumnPadding = 20;     // also leaves a title room for the sort mark
constexpr int kLeastColumnPadding = 6; // a narrow list's, which shows its last column whole
constexpr int kBoxSide = 12;
constexpr int kBoxRoom = kBoxSide + kTextMargin;
constexpr int kMaxEditedLength = 9;

bool IsEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

Qt::Alignment AlignmentOf(FieldAlignment alignment)
{
    return alignment == FieldAlignment::Left     ? Qt::AlignLeft
           : alignment == FieldAlignment::Centre ? Qt::AlignHCenter
                                                 : Qt::AlignRight;
}

void DrawCheckBox(QPainter& painter, const QRect& cell, bool checked)
{
    const QRect box(cell.left() + kTextMargin, cell.center().y() - kBoxSide / 2, kBoxSide, kBoxSide);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(box);
    if (!checked)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawPolyline(QPolygon({{3, 7}, {6, 10}, {10, 3}}).translated(box.topLeft()));
}

} // namespace

class CQueryListCtrl::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& = {}) const override { return int(m_order.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(contents.columns.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const list_row& row = Row(index.row());
        if (role == Qt::DisplayRole)
            return row.cells.value(index.column());
        // The tick that the painter draws, told as every view of Qt tells one, to assistive tools among others.
        if (role == Qt::CheckStateRole && index.column() == 0 && row.checked)
            return *row.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    // A disabled row can be neither selected nor edited, by mouse or by keys.
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return Row(index.row()).enabled ? QAbstractTableModel::flags(index) : Qt::NoItemFlags;
    }
    QVariant headerData(int column, Qt::Orientation orientation, int role) const override
    {
        const bool isTitle = role == Qt::DisplayRole && orientation == Qt::Horizontal && column < columnCount();
        return isTitle ? contents.columns[column].title : QVariant();
    }

    list_row& Row(int row) { return contents.rows[m_order.at(row)]; }
    const list_row& Row(int row) const { return contents.rows[m_order.at(row)]; }

    // Makes a change of the columns or rows, and orders the rows anew.
    void Reset(std::optional<list_sort_state> sort, const std::function<void()>& change)
    {
        beginResetModel();
        change();
        m_order.resize(contents.rows.size());
        std::iota(m_order.begin(), m_order.end(), 0);
        if (sort && sort->column < columnCount()) {
            const auto cell = [&](int row) { return contents.rows[row].cells.value(sort->column); };
            std::ranges::stable_sort(m_order, [&](int a, int b) {
                return CompareListCells(cell(a), cell(b), sort->order, contents.columns[sort->column].mark) < 0;
            });
        }
        endResetModel();
    }

    list_contents contents; // the rows as they were given

private:
    std::vector<int> m_order;
};

class CQueryListCtrl::Painter : public QStyledItemDelegate {
public:
    explicit Painter(Model& model) : QStyledItemDelegate(&model), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const list_row& row = m_model.Row(index.row());
        const list_column& column = m_model.contents.columns[index.column()];
        const auto own = row.cellColors.find(index.column());
        const QColor shade = row.mark == RowMark::Highlighted        ? kHighlightedColor
                             : row.mark == RowMark::Done             ? option.palette.color(QPalette::Button)
                             : option.state & QStyle::State_Selected ? kSelectedColor
                                                                     : QColor();
        painter->save();
        if (shade.isValid())
            painter->fillRect(option.rect, shade);
        painter->setPen(kGridColor);
        painter->drawPolyline(QPolygon({option.rect.bottomLeft(), option.rect.bottomRight(), option.rect.topRight()}));

        const QString text = index.data().toString();
        const int box = index.column() == 0 && row.checked ? kBoxRoom : 0;
        // A column closed up in a narrow list leaves its widest text less than the usual margin.
        const int margin = std::clamp((option.rect.width() - box - CGdiUtil::TextWidth(option.font, text)) / 2,
                                      kLeastColumnPadding / 2, kTextMargin);
        QRect room = option.rect.adjusted(margin + box, 0, -margin, 0);
        if (box > 0)
            DrawCheckBox(*painter, option.rect, *row.checked);
        painter->setPen(!row.enabled                  ? option.palette.color(QPalette::Disabled, QPalette::Text)
                        : shade.isValid()             ? Qt::black
                        : own != row.cellColors.end() ? own->second
                                                      : row.color);
        const Qt::Alignment alignment = AlignmentOf(column.alignment);
        painter->drawText(room, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, room.width()));
        painter->restore();
    }

private:
    Model& m_model;
};

CQueryListCtrl::CQueryListCtrl(QWidget* parent)
    : QTableView(parent), m_model(new Model(this)), m_header(new CXHeaderCtrl(this)),
      m_editor(new QLineEdit(viewport()))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(new Painter(*m_model));
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    setShowGrid(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QPalette colors = palette();
    colors.setColor(QPalette::Base, g_tradeColors.listBackground);
    setPalette(colors);
    if (g_tradeColors.headerBackground.isValid())
        m_header->SetBkColor(g_tradeColors.headerBackground);
    m_header->SetTextColor(g_tradeColors.headerText);

    m_editor->setObjectName("cellEdit");
    m_editor->setMaxLength(kMaxEditedLength);
    m_editor->setContextMenuPolicy(Qt::PreventContextMenu);
    m_editor->hide();
    m_editor->installEventFilter(this);
    SwitchImeOff(*m_editor);
    connect(m_header, &CXHeaderCtrl::SortChanged, this, &CQueryListCtrl::Resort);
}

void CQueryListCtrl::SetTitle(const QString& title)
{
    m_model->contents.title = title;
}

void CQueryListCtrl::SetCurrencyTotals(std::vector<money_line> lines, bool printed)
{
    m_model->contents.money = std::move(lines);
    m_model->contents.printsMoney = printed;
}

void CQueryListCtrl::DisableSorting(bool disable)
{
    m_sortingDisabled = disable;
    // The titles then take no clicks, and show no sort that the rows do not have.
    m_header->SetBusy(disable);
}

void CQueryListCtrl::SetColumns(std::vector<list_column> columns)
{
    m_model->Reset({}, [&] { m_model->contents.columns = std::move(columns); });
    m_textWidths.clear();
    DeleteAllRows();
}

void CQueryListCtrl::SetRows(std::vector<list_row> rows)
{
    CloseEditor(false);
    const auto sort = m_sortingDisabled ? std::nullopt : m_header->Sort();
    m_model->Reset(sort, [&] { m_model->contents.rows = std::move(rows); });
    for (int column = 0; column < m_model->columnCount(); ++column)
        FitColumn(column);
}

void CQueryListCtrl::Resort()
{
    if (m_sortingDisabled)
        return;
    CloseEditor(false);
    const int selected = GetSelectedRow();
    const int64_t key = selected < 0 ? 0 : Row(selected).key;
    m_model->Reset(m_header->Sort(), [] {});
    if (selected >= 0)
        selectRow(RowOfKey(key));
    m_header->SetBusy(false);
}

void CQueryListCtrl::FitColumn(int column)
{
    const int height = fontMetrics().height();
    int width = 0;
    for (const list_row& row : m_model->contents.rows) {
        const QString text = row.cells.value(column);
        const int box = column == 0 && row.checked ? kBoxRoom : 0;
        // Measuring is slow, and a long list has many texts that cannot be the widest.
        if (box + text.size() * height > width)
            width = std::max(width, box + CGdiUtil::TextWidth(font(), text));
    }
    m_textWidths.resize(m_model->columnCount());
    column_texts& texts = m_textWidths[column];
    texts.cells = m_widthsKept ? std::max(width, texts.cells) : width;
    const QString& title = m_model->contents.columns[column].title;
    texts.oneLine = std::max(texts.cells, m_header->TitleWidth(title, false));
    texts.twoLines = std::max(texts.cells, m_header->TitleWidth(title, true));
    SpreadColumns();
}

int CQueryListCtrl::WidestTexts(int column_texts::*lines) const
{
    return std::accumulate(m_textWidths.begin(), m_textWidths.end(), 0,
                           [lines](int sum, const column_texts& texts) { return sum + texts.*lines; });
}

int CQueryListCtrl::WidthShowingEveryColumn() const
{
    const int columns = int(m_textWidths.size());
    const int texts = WidestTexts(&column_texts::twoLines); // never wider than on one line
    return texts + columns * kLeastColumnPadding + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

void CQueryListCtrl::SpreadColumns()
{
    const int columns = int(m_textWidths.size());
    if (columns == 0)
        return;
    int room = viewport()->width();
    int column_texts::*lines = &column_texts::oneLine;
    int padding = kColumnPadding;
    if (const int texts = WidestTexts(lines); texts + columns * kColumnPadding > room) {
        if (texts + columns * kLeastColumnPadding <= room) {
            padding = (room - texts) / columns;
        } else {
            // Two lines of titles make the rows fewer, which can bring the scroll bar: they are chosen only where
            // they fit beside it, so that it cannot take them away again.
            if (!verticalScrollBar()->isVisible())
                room -= verticalScrollBar()->sizeHint().width();
            const int broken = WidestTexts(&column_texts::twoLines);
            if (broken + columns * kLeastColumnPadding <= room) {
                lines = &column_texts::twoLines;
                padding = std::min(kColumnPadding, (room - broken) / columns);
            }
        }
    }
    const bool brokenChanged = m_header->SetTwoLineTitles(lines == &column_texts::twoLines);
    for (int column = 0; column < columns; ++column)
        setColumnWidth(column, m_textWidths[column].*lines + padding);
    if (brokenChanged)
        updateGeometries();
}

bool CQueryListCtrl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize)
        SpreadColumns();
    return QTableView::viewportEvent(event);
}

int CQueryListCtrl::RowCount() const
{
    return m_model->rowCount();
}

const list_row& CQueryListCtrl::Row(int row) const
{
    return m_model->Row(row);
}

int CQueryListCtrl::RowOfKey(int64_t key) const
{
    for (int row = 0; row < RowCount(); ++row)
        if (Row(row).key == key)
            return row;
    return -1;
}

int CQueryListCtrl::GetSelectedRow() const
{
    return selectedIndexes().value(0).row();
}

std::vector<int> CQueryListCtrl::CheckedRows() const
{
    std::vector<int> rows;
    for (int row = 0; row < RowCount(); ++row)
        if (Row(row).checked == true)
            rows.push_back(row);
    return rows;
}

list_contents CQueryListCtrl::Contents() const
{
    list_contents contents = m_model->contents;
    for (int row = 0; row < RowCount(); ++row)
        contents.rows[row] = Row(row);
    return contents;
}

void CQueryListCtrl::SetCellText(int row, int column, const QString& text, const QColor& color)
{
    if (row < 0 || column >= Row(row).cells.size())
        return;
    m_model->Row(row).cells[column] = text;
    m_model->Row(row).cellColors[column] = color;
    FitColumn(column);
    viewport()->update();
}

void CQueryListCtrl::MarkRow(int row, RowMark mark)
{
    if (row >= 0)
        m_model->Row(row).mark = mark;
    viewport()->update();
}

void CQueryListCtrl::SetRowCheck(int row, bool checked)
{
    if (row >= 0 && Row(row).checked)
        m_model->Row(row).checked = checked;
    viewport()->update();
}

void CQueryListCtrl::CheckAllRows(bool checked)
{
    for (int row = 0; row < RowCount(); ++row)
        SetRowCheck(row, checked);
}

void CQueryListCtrl::ToggleCheck(int row)
{
    if (row < 0 || !Row(row).checked || !Row(row).enabled)
        return;
    SetRowCheck(row, !*Row(row).checked);
    emit CheckChanged(row);
}

void CQueryListCtrl::EditCell(int row, int column, InputClass inputClass, int decimals)
{
    CloseEditor(true);
    const QModelIndex cell = m_model->index(row, column);
    scrollTo(cell);
    m_edited = cell;
    m_editedClass = inputClass;
    m_editedDecimals = decimals;
    if (inputClass == InputClass::Decimal && decimals > 0)
        ValidateFixedDecimalInput(*m_editor, decimals);
    else
        ValidateEditInput(*m_editor, inputClass, 0, Misfit::Kept);
    m_editor->setGeometry(visualRect(cell));
    m_editor->setText(GetCellText(row, column));
    m_editor->show();
    m_editor->setFocus();
    m_editor->selectAll();
}

void CQueryListCtrl::CloseEditor(bool commit)
{
    const QModelIndex cell = std::exchange(m_edited, {});
    if (!cell.isValid())
        return;
    if (m_editor->hasFocus())
        setFocus();
    m_editor->hide();
    if (!commit || !m_editor->isModified() || m_editor->text() == cell.data().toString())
        return;
    if (!FitsInput(*m_editor)) {
        QMetaObject::invokeMethod(
            this,
            [=, this, key = Row(cell.row()).key, text = m_editor->text()] { RefuseEdited(key, cell.column(), text); },
            Qt::QueuedConnection);
        return;
    }
    // Later, since the page may open a dialog, and the focus is on the move.
    QMetaObject::invokeMethod(
        this,
        [=, this, key = Row(cell.row()).key, text = m_editor->text()] { emit CellEdited(key, cell.column(), text); },
        Qt::QueuedConnection);
}

void CQueryListCtrl::RefuseEdited(int64_t key, int column, const QString& text)
{
    const QPointer self(this);
    // The edit stands in the cell: its column's title is its caption.
    TradeMessageBox(NamedRefusal(m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                                 MisfitText(m_editedClass)),
                    PromptIcon::Warning);
    const int row = self ? RowOfKey(key) : -1;
    if (row < 0 || m_edited.isValid())
        return;
    EditCell(row, column, m_editedClass, m_editedDecimals);
    m_editor->setText(text);
    m_editor->setModified(true);
    m_editor->selectAll();
}

bool CQueryListCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut)
        CloseEditor(true);
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<QKeyEvent&>(*event);
        if (IsEnter(key) || key.key() == Qt::Key_Escape) {
            CloseEditor(IsEnter(key));
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void CQueryListCtrl::scrollContentsBy(int dx, int dy)
{
    CloseEditor(true);
    QTableView::scrollContentsBy(dx, dy);
}

void CQueryListCtrl::Output(const QString& name)
{
    const QPointer self(this);
    if (RowCount() > 0)
        OutputList(Contents(), name, this);
    if (self)
        setFocus();
}

void CQueryListCtrl::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex cell = indexAt(event->pos());
    if (cell.isValid() && !Row(cell.row()).enabled)
        return;
    if (cell.isValid() && event->button() == Qt::LeftButton) {
        const list_column& column = m_model->contents.columns[cell.column()];
        if (column.clickable)
            return emit CellClicked(cell.row(), cell.column());
        if (column.link)
            return emit LinkClicked(cell.row(), cell.column());
        if (cell.column() == 0)
            ToggleCheck(cell.row());
    }
    QTableView::mousePressEvent(event);
}

void CQueryListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int row = indexAt(event->pos()).row();
    if (row < 0 || event->button() != Qt::LeftButton || !Row(row).enabled)
        return;
    selectRow(row);
    emit RowDoubleClicked(row);
}

void CQueryListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(*event))
        emit EnterPressed();
    else if (event->key() == Qt::Key_Space)
        ToggleCheck(GetSelectedRow());
    else
        QTableView::keyPressEvent(event);
}

void CQueryListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (receivers(SIGNAL(OutputRequested())) == 0)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName("listMenu");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions(actions());
    const auto add = [&](const char* text, void (CQueryListCtrl::*request)(), bool enabled) {
        menu->addSeparator();
        QAction* action = menu->addAction(text);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, request, Qt::QueuedConnection);
    };
    add("输出(&P)", &CQueryListCtrl::OutputRequested, RowCount() > 0);
    add("汇总(&H)", &CQueryListCtrl::SummaryRequested, m_summaryAllowed && RowCount() > 0);
    add("刷新(&R)", &CQueryListCtrl::RefreshRequested, true);
    menu->popup(event->globalPos());
}
