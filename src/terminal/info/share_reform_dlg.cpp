#include "terminal/info/share_reform_dlg.h"

#include "libs/skin/colors.h"
#include "platform/files.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/lists/spirit_keys.h"
#include "terminal/controls/widgets/text_rich_edit.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/files/share_reform.h"
#include "terminal/core/securities/quote_refresh.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/color_scheme.h"
#include "terminal/info/info_list.h"
#include "terminal/info/share_reform_figures.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/transfer/package_update.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/navigation.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace {

constexpr int kBandHeight = 24;
constexpr double kListShare = 0.56;
constexpr int kQuotesFreshFor = 600; // seconds

} // namespace

CShareReformDlg::CShareReformDlg(QWidget* parent)
    : QDialog(parent), m_title(new QLabel(this)), m_filterButton(new QPushButton(">>", this)),
      m_list(new CInfoList(this)), m_text(new CTextRichEdit(CTextRichEdit::Colors::Chart, this))
{
    setWindowTitle("股改收益分析");
    StartQuoteRefreshIfDue(kQuotesFreshFor);
    m_title->setObjectName("title");
    m_title->setStyleSheet(QString("color: %1;").arg(SchemeColor(ColorSlot::Up).name()));
    m_filterButton->setObjectName("filter");
    m_filterButton->setAutoDefault(false);
    connect(m_filterButton, &QPushButton::clicked, this, &CShareReformDlg::ShowFilterMenu);
    m_list->SetColumns(ShareReformColumns());
    connect(m_list, &CInfoList::RowSelected, this, &CShareReformDlg::ShowDetails);
    connect(m_list, &CInfoList::RowActivated, this, &CShareReformDlg::Activate);
    m_text->setObjectName("details");
    QPalette colours = m_list->palette();
    const auto scheme = SchemeColor;
    colours.setColor(QPalette::Base, scheme(ColorSlot::Background));
    colours.setColor(QPalette::Text, scheme(ColorSlot::ChartText));
    colours.setColor(QPalette::Highlight, scheme(ColorSlot::GridSelection));
    colours.setColor(QPalette::HighlightedText, scheme(ColorSlot::ChartText));
    m_list->setPalette(colours);
    m_list->setStyleSheet(QString("QTableView { gridline-color: %1; }").arg(scheme(ColorSlot::Axis).name()));
    FillRows();
    // Room for every column, as far as the screen allows.
    const int width = m_list->horizontalHeader()->length() + m_list->verticalScrollBar()->sizeHint().width() + 8;
    resize(std::min(width, 1200), 520);
}

QString CShareReformDlg::Title() const
{
    return QString("股权改革方案一览表 (%1:%2)").arg(ShareReformStateNames()[m_filter]).arg(m_list->RowCount());
}

void CShareReformDlg::SetFilter(int filter)
{
    m_filter = std::clamp(filter, 0, int(ShareReformStateNames().size()) - 1);
    FillRows();
}

void CShareReformDlg::FillRows()
{
    std::vector<std::vector<info_list_cell>> rows;
    std::vector<int> plans;
    for (int i = 0; i < int(g_shareReformTable.size()); ++i) {
        if (PassesShareReformFilter(g_shareReformTable[size_t(i)], m_filter)) {
            rows.push_back(ShareReformRow(g_shareReformTable[size_t(i)]));
            plans.push_back(i);
        }
    }
    // The row selected before stays selected by its place, as far as the new rows reach.
    int selected = m_list->SelectedRow();
    if (selected < 0 || selected > int(g_shareReformTable.size()))
        selected = 0;
    m_list->SetRows(std::move(rows), std::move(plans));
    m_list->SelectRow(selected);
    m_title->setText(Title());
}

void CShareReformDlg::ShowDetails()
{
    m_text->clear();
    if (const std::optional<int> plan = m_list->SelectedRowData(); plan && *plan < int(g_shareReformTable.size()))
        m_text->setPlainText(ShareReformDetails(g_shareReformTable[size_t(*plan)], g_shareReformText));
}

void CShareReformDlg::Activate()
{
    const std::optional<int> plan = m_list->SelectedRowData();
    if (!plan || *plan >= int(g_shareReformTable.size()))
        return;
    const share_reform_record& record = g_shareReformTable[size_t(*plan)];
    if (const stock_code_record* security = g_stockTable->FindRecord(record.code.Text(), record.market))
        JumpToStock(g_stockTable->GetIndex(security));
}

void CShareReformDlg::ShowFilterMenu()
{
    QMenu menu(this);
    for (int filter = 0; filter < int(ShareReformStateNames().size()); ++filter) {
        QAction* item = menu.addAction(ShareReformStateNames()[filter], this, [this, filter] { SetFilter(filter); });
        item->setCheckable(true);
        item->setChecked(filter == m_filter);
    }
    menu.exec(m_filterButton->mapToGlobal(m_filterButton->rect().bottomLeft()));
}

void CShareReformDlg::resizeEvent(QResizeEvent*)
{
    const QRect client = rect();
    m_title->setGeometry(3, 5, client.width() - 56, kBandHeight - 5);
    m_filterButton->setGeometry(client.width() - 47, 1, 44, kBandHeight - 2);
    const int listBottom = kBandHeight + int(client.height() * kListShare);
    m_list->setGeometry(0, kBandHeight, client.width(), listBottom - kBandHeight);
    m_text->setGeometry(0, listBottom, client.width(), client.height() - listBottom);
}

// Escape goes to the list and does not close the window; typing goes to the view in front.
void CShareReformDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    if (!IsSpiritKey(*event) || !ForwardKeyToActiveView(*event))
        QDialog::keyPressEvent(event);
}

bool CanShowShareReform()
{
    return g_isOnline || !g_shareReformTable.empty() || FileExists(HqCachePath("gqgg.dat"));
}

void ShowShareReform()
{
    if (g_shareReformTable.empty()) {
        if (g_isOnline && !g_connectConfig.littleFluxVersion)
            UpdateDataPackage(DataPackage::ShareReform, g_mainWindow);
        LoadShareReformData();
    }
    if (!g_shareReformTable.empty())
        ShowToolWindow<CShareReformDlg>();
}
