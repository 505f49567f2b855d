#include "terminal/info/jbfx_view.h"

#include "libs/skin/colors.h"
#include "libs/skin/gdi_util.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/tabs/tab_strip.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"

#include <QPainter>

namespace {

constexpr int kFirstMainTabId = 9700;
constexpr int kFirstSubTabId = 9740;
constexpr int kStripWidth = 80;
constexpr int kStripHeight = 20;
constexpr int kShade = 50;

} // namespace

CJbfxView::CJbfxView(CFinanceDataModule& data)
    : CInfoView({&g_jbfxStockCode, &g_jbfxStockMarket}, ToolbarSet::Plain), m_data(data),
      m_mainTabs(new CSkinTabStrip(CSkinTabStrip::Side::Top, {kStripWidth, 0}, this)),
      m_subTabs(new CSkinTabStrip(CSkinTabStrip::Side::Left, {}, this))
{
    setWindowTitle("基本分析");
    LoadFunctionConfig();

    m_mainTabs->setObjectName("mainTabs");
    m_mainTabs->SetTabOverlap(10);
    const QColor strip = g_financeColours.strip;
    m_mainTabs->SetStripColors(CGdiUtil::LightenColor(kShade, strip), CGdiUtil::DarkenColor(kShade, strip));
    m_subTabs->setObjectName("subTabs");
    m_subTabs->SetTabOverlap(1);
    m_subTabs->SetTabShrink(6);
    m_subTabs->SetStripColors(CGdiUtil::DarkenColor(kShade, strip), CGdiUtil::LightenColor(kShade, strip));
    connect(m_mainTabs, &CSkinTabStrip::TabChanged, this, &CJbfxView::OnMainTabChanged);
    connect(m_subTabs, &CSkinTabStrip::TabChanged, this, [this] { ShowSelected(); });
    FillMainTabs();
}

void CJbfxView::FillMainTabs()
{
    m_mainTabs->RemoveAllTabs();
    for (int i = 0; i < int(g_financeFunctions.size()); ++i) {
        const main_finance_function& main = g_financeFunctions[size_t(i)];
        m_mainTabs->AddTab(-1, kFirstMainTabId + i, main.name, main.description);
        const QColor colour = FromColorRef(main.colour);
        m_mainTabs->SetTabColors(colour, Qt::white, colour, i);
    }
    m_currentMain = 0;
    FillSubTabs(0);
    ShowSelected();
}

void CJbfxView::FillSubTabs(int main)
{
    if (main < 0 || main >= int(g_financeFunctions.size()))
        return;
    m_subTabs->RemoveAllTabs();
    const auto& functions = g_financeFunctions[size_t(main)].functions;
    for (int i = 0; functions && i < int(functions->size()); ++i) {
        const finance_function& function = (*functions)[size_t(i)];
        m_subTabs->AddTab(-1, kFirstSubTabId + i, function.name, function.description, function.indent != 0);
        const QColor colour = FromColorRef(function.tabColor);
        m_subTabs->SetTabColors(colour, Qt::white, colour, i);
    }
}

void CJbfxView::OnMainTabChanged(const strip_tab_change& change)
{
    const int count = int(g_financeFunctions.size());
    m_currentMain = change.index >= 0 && change.index < count ? change.index : 0;
    m_mainTabs->SetTabData(change.previousIndex, m_subTabs->GetCurId());
    FillSubTabs(m_currentMain);
    if (const int stored = m_mainTabs->GetTabData(m_currentMain); stored != 0)
        m_subTabs->SetCurTab(m_subTabs->IndexOf(stored));
    ShowSelected();
}

void CJbfxView::SelectMainFunction(int index)
{
    const int previous = m_mainTabs->GetCurTab();
    if (index == previous || !m_mainTabs->SetCurTab(index))
        return;
    OnMainTabChanged({previous, kFirstMainTabId + previous, index, kFirstMainTabId + index});
}

void CJbfxView::SelectFunction(int index)
{
    if (m_subTabs->SetCurTab(index))
        ShowSelected();
}

void CJbfxView::ShowSelected()
{
    const int count = int(g_financeFunctions.size());
    if (m_currentMain < 0 || m_currentMain >= count) {
        m_currentMain = 0;
        if (count == 0) {
            m_noSetting = true;
            update();
            return;
        }
    }
    const auto& functions = g_financeFunctions[size_t(m_currentMain)].functions;
    m_currentFunction = m_subTabs->GetCurId() - kFirstSubTabId;
    if (!functions || m_currentFunction < 0 || m_currentFunction >= int(functions->size()))
        m_currentFunction = 0;
    m_noSetting = !functions;
    if (m_noSetting) {
        ShowOnlyCurrent();
        update();
        ShowMessageBox("没有找到相应设置!", PromptIcon::Error);
        return;
    }
    const int key = m_currentMain * kMaxFinanceFunctions + m_currentFunction;
    if (!m_lists.contains(key)) {
        auto* list = new CFinanceListWnd((*functions)[size_t(m_currentFunction)], m_data, this);
        list->setObjectName(QString("list%1").arg(key));
        m_lists[key] = list;
    }
    ShowOnlyCurrent();
}

CFinanceListWnd* CJbfxView::CurrentList() const
{
    if (m_noSetting)
        return nullptr;
    const auto found = m_lists.find(m_currentMain * kMaxFinanceFunctions + m_currentFunction);
    return found == m_lists.end() ? nullptr : found->second;
}

void CJbfxView::ShowOnlyCurrent()
{
    CFinanceListWnd* current = CurrentList();
    for (const auto& [key, list] : m_lists)
        if (list != current)
            list->hide();
    if (!current)
        return;
    current->setGeometry(ListArea());
    current->show();
    current->SetStockIfChanged(g_jbfxStockMarket, g_jbfxStockCode);
}

void CJbfxView::ShowStoredStock()
{
    if (CFinanceListWnd* list = CurrentList())
        list->SetStockIfChanged(g_jbfxStockMarket, g_jbfxStockCode);
}

MsgResult CJbfxView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    if (message != UM_JBFX_SHOW_STOCK)
        return CInfoView::ProcessMsg(message, wParam, lParam);
    ShowStoredStock();
    return 1;
}

QRect CJbfxView::ListArea() const
{
    return {kStripWidth, kStripHeight, std::max(width() - kStripWidth, 0), std::max(height() - kStripHeight, 0)};
}

void CJbfxView::resizeEvent(QResizeEvent*)
{
    m_mainTabs->setGeometry(0, 0, width(), kStripHeight);
    m_subTabs->setGeometry(0, kStripHeight, kStripWidth, std::max(height() - kStripHeight, 0));
    if (CFinanceListWnd* list = CurrentList())
        list->setGeometry(ListArea());
}

void CJbfxView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), SchemeColor(ColorSlot::Background));
}
