#include "terminal/quote_units/rankings/zh_sort_unit.h"

#include "platform/profile.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/tips/mark_tips.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/quote_session/transport/session_state.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

namespace {

constexpr int kRankingsRequest = 8;
constexpr int kCaptionHeight = 24;

QString SettingsName(RankingType type)
{
    return type == RankingType::OrdersTop      ? "今日委比前六名"
           : type == RankingType::OrdersBottom ? "今日委比后六名"
                                               : RankingTitle(type);
}

} // namespace

CZhSortUnit::CZhSortUnit(const new_unit_info& info) : CUnit(info)
{
    SetCells({});
}

void CZhSortUnit::SetCells(const RankingCells& cells)
{
    m_cells = cells;
    m_board.SetCells(cells.Shown(), cells.side);
}

void CZhSortUnit::LoadOptions(const Profile& profile, const QString& section)
{
    RankingCells cells{.side = profile.Int(section, "SortNum", 2) == 3 ? 3 : 2};
    const QString order = profile.Text(section, "SortOpt");
    if (std::ranges::is_permutation(order, QString("012345678")))
        std::ranges::transform(order, cells.order.begin(), [](QChar digit) { return RankingType(digit.digitValue()); });
    SetCells(cells);
    const int category = profile.Int(section, "GPType", kCategoryAShares);
    m_board.category = category >= 0 && category <= kCategoryWarrants ? category : kCategoryAShares;
}

void CZhSortUnit::SaveOptions(Profile& profile, const QString& section) const
{
    QString order;
    for (const RankingType type : m_cells.order)
        order += QString::number(int(type));
    profile.SetInt(section, "SortNum", m_cells.side);
    profile.SetInt(section, "GPType", m_board.category);
    profile.SetText(section, "SortOpt", order);
}

void CZhSortUnit::RequestData()
{
    if (g_isOnline) {
        StampRequest(kRankingsRequest);
        g_quoteProtocol->RequestRankings(m_board.category, m_board.RowsPerList());
    } else {
        m_board.SetLists(RankLocally(m_board.category));
        Invalidate();
    }
}

void CZhSortUnit::OnAnswer(int)
{
    m_board.SetLists(g_quoteProtocol->ReadRankings());
    Invalidate();
}

void CZhSortUnit::OnHostTimer(HostTimer timer)
{
    if (timer != HostTimer::TwoRefreshes || g_downloadingData || !g_isOnline)
        return;
    const GatedRequests gated;
    RequestData();
}

void CZhSortUnit::Layout()
{
    const QSize smallest = m_cells.side == 3 ? QSize(420, 425) : QSize(300, 300);
    const bool fits = width() > smallest.width() && height() > smallest.height();
    m_board.SetArea(fits ? rect().adjusted(0, kCaptionHeight, 0, 0) : QRect());
}

void CZhSortUnit::Draw(Canvas& canvas)
{
    canvas.SelectFont(KitFont::Message);
    canvas.PrintTextInRect({0, 0, width(), kCaptionHeight}, SchemeColor(ColorSlot::Title), Qt::AlignCenter,
                           m_board.Caption());
    canvas.DrawArt(OptionsIcon(), ":/terminal/icons/options.svg", SchemeColor(ColorSlot::ChartText));
    canvas.DrawLine(0, kCaptionHeight, width(), kCaptionHeight);
    m_board.Draw(canvas, this);
}

void CZhSortUnit::Announce(void (CUnit::*signal)(StockIndex))
{
    Invalidate();
    if (const StockIndex stock = SelectedStock(); stock != kNoStock)
        emit(this->*signal)(stock);
}

void CZhSortUnit::keyPressEvent(QKeyEvent* event)
{
    if (m_board.MoveSelection(event->key()))
        Announce(&CUnit::StockSelected);
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Announce(&CUnit::StockOpened);
    else
        CUnit::keyPressEvent(event);
}

void CZhSortUnit::mouseMoveEvent(QMouseEvent* event)
{
    g_markTips.OnMouseMove(event->pos(), this);
}

void CZhSortUnit::mousePressEvent(QMouseEvent* event)
{
    if (m_board.SelectAt(event->pos()))
        Announce(&CUnit::StockSelected);
    else if (event->button() == Qt::LeftButton && OptionsIcon().contains(event->pos()))
        ShowOptionsMenu(event->globalPosition().toPoint());
}

void CZhSortUnit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_board.SelectAt(event->pos()))
        Announce(&CUnit::StockOpened);
}

void CZhSortUnit::ShowOptionsMenu(QPoint globalPosition)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction("选项"), &QAction::triggered, this, &CZhSortUnit::EditCells, Qt::QueuedConnection);
    QMenu* markets = menu->addMenu("市场");
    for (const int category : kRankingCategories) {
        QAction* action = markets->addAction(CategoryNames().at(category), this, [this, category] {
            m_board.category = category;
            m_board.SetLists({});
            Reload();
        });
        action->setCheckable(true);
        action->setChecked(category == m_board.category);
    }
    menu->popup(globalPosition);
}

void CZhSortUnit::EditCells()
{
    const QPointer<CZhSortUnit> alive(this);
    CZhSortSetDlg dialog(m_cells, window());
    if (dialog.exec() != QDialog::Accepted || !alive)
        return;
    SetCells(dialog.Cells());
    Layout();
    Reload();
}

CZhSortSetDlg::CZhSortSetDlg(const RankingCells& cells, QWidget* parent)
    : QDialog(parent), m_cells(cells), m_types(new QListWidget), m_shown(new QListWidget)
{
    setWindowTitle("综合排名设置");
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_types, 0, 0);
    grid->addWidget(MakeButton("=>", this, &CZhSortSetDlg::PutIntoCell), 0, 1);
    grid->addWidget(m_shown, 0, 2);
    auto* sizes = new QHBoxLayout;
    for (const int side : {3, 2}) {
        auto* choice = new QRadioButton(side == 3 ? "九项排名" : "四项排名");
        choice->setChecked(side == cells.side);
        connect(choice, &QRadioButton::clicked, this, [this, side] {
            m_cells.side = side;
            FillLists();
        });
        sizes->addWidget(choice);
    }
    sizes->addWidget(MakeOkCancel(this), 1);
    grid->addLayout(sizes, 1, 0, 1, 3);
    for (const RankingType type : RankingCells().order)
        m_types->addItem(SettingsName(type));
    m_types->setMinimumHeight((kRankingTypeCount + 1) * m_types->sizeHintForRow(0));
    FillLists();
}

void CZhSortSetDlg::FillLists()
{
    m_shown->clear();
    for (const RankingType type : m_cells.Shown())
        m_shown->addItem(SettingsName(type));
    m_types->setCurrentRow(0);
    m_shown->setCurrentRow(0);
}

void CZhSortSetDlg::PutIntoCell()
{
    if (m_types->currentRow() < 0 || m_shown->currentRow() < 0)
        return;
    std::swap(*std::ranges::find(m_cells.order, RankingType(m_types->currentRow())),
              m_cells.order[m_shown->currentRow()]);
    FillLists();
}
