#include "terminal/grid/reports/period_rank_dialog.h"

#include "libs/skin/color_label.h"
#include "libs/skin/colors.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/controls/tabs/list_menus.h"
#include "terminal/controls/widgets/date_picker.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/settings/grid_tabs.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/grid/engine/stock_lists.h"
#include "terminal/grid/reports/his_view.h"
#include "terminal/grid/reports/interval_report.h"
#include "terminal/grid/reports/report_dialogs.h"
#include "terminal/workspace/view_registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr const char* kRankNames[kIntervalKindCount] = {"涨跌幅度", "换手率排名", "量变幅度", "振荡幅度"};
constexpr int kDefaultDays = 15;
constexpr uint32_t kNoticeColor = 0x0000F0; // 0x00BBGGRR

QGroupBox* MakeChoices(const QString& title, QButtonGroup* group, std::initializer_list<const char*> captions,
                       const char* name)
{
    auto* box = new QGroupBox(title);
    auto* column = new QVBoxLayout(box);
    int id = 0;
    for (const char* caption : captions) {
        auto* button = new QRadioButton(caption);
        button->setObjectName(QString("%1%2").arg(name).arg(id));
        group->addButton(button, id++);
        column->addWidget(button);
    }
    return box;
}

} // namespace

CPeriodRankDlg::CPeriodRankDlg(QWidget* parent)
    : QDialog(parent), m_rankKinds(new QButtonGroup(this)), m_rangeKinds(new QButtonGroup(this)), m_list(new QComboBox),
      m_exactAdjust(new QCheckBox("精确复权"))
{
    setWindowTitle("阶段排行");
    if (!g_intervalEndDate)
        g_intervalEndDate = g_localDataDate > 0 ? g_localDataDate : Clock::Today();
    if (!g_intervalStartDate)
        g_intervalStartDate = DateNumber(DateOf(g_intervalEndDate).addDays(-kDefaultDays));
    m_start = MakeDatePicker("startDate", g_intervalStartDate);
    m_end = MakeDatePicker("endDate", g_intervalEndDate);
    for (QDateEdit* picker : {m_start, m_end})
        picker->setMaximumDate(Clock::Now().date());
    m_list->setObjectName("range");
    m_exactAdjust->setObjectName("exactAdjust");
    m_exactAdjust->setChecked(g_settings.hisViewTq);

    auto* dates = new QFormLayout;
    dates->addRow("起始日期:", m_start);
    dates->addRow("终止日期:", m_end);
    QGroupBox* ranks =
        MakeChoices("排行类型", m_rankKinds, {kRankNames[0], kRankNames[1], kRankNames[2], kRankNames[3]}, "rank");
    QGroupBox* ranges = MakeChoices("排行范围", m_rangeKinds, {"常见分类", "常见板块"}, "rangeKind");
    ranges->layout()->addWidget(m_list);
    m_rankKinds->button(std::clamp(g_intervalKind, 0, kIntervalKindCount - 1))->setChecked(true);
    m_rangeKinds->button(0)->setChecked(true);
    connect(m_rangeKinds, &QButtonGroup::idClicked, this, &CPeriodRankDlg::FillList);

    auto* notice = new CColorLabel("阶段排行功能在下载的日线数据中进行,请确保数据完整.");
    notice->SetTextColor(FromColorRef(kNoticeColor));

    auto* choices = new QHBoxLayout;
    choices->addWidget(ranks);
    choices->addWidget(ranges, 1);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addLayout(dates);
    column->addLayout(choices);
    column->addWidget(m_exactAdjust);
    column->addWidget(notice);
    column->addWidget(MakeOkCancel(this));
    FillList();
    m_start->setFocus();
}

void CPeriodRankDlg::FillList()
{
    m_list->clear();
    m_lists.clear();
    if (m_rangeKinds->checkedId() == 0) {
        for (int kind = 0; kind < kCategoryCount; ++kind) {
            m_lists.push_back({kind});
            m_list->addItem(GetListTitle({kind}));
        }
        m_list->setCurrentIndex(kCategoryAShares);
        return;
    }
    using Tab = grid_tab_entry;
    for (const int menuKind :
         {Tab::kRegionMenu, Tab::kIndustryMenu, Tab::kConceptMenu, kCombinationMenu, Tab::kUserBlockMenu})
        for (const ListEntry& entry : GetListEntries(menuKind))
            if (const auto list = ListOfCommand(entry.command)) {
                m_lists.push_back(*list);
                m_list->addItem(entry.text);
            }
    m_list->setCurrentIndex(0);
}

void CPeriodRankDlg::accept()
{
    const int entry = m_list->currentIndex();
    if (entry < 0 || entry >= std::ssize(m_lists))
        return;
    const int start = DateNumber(m_start->date());
    const int end = DateNumber(m_end->date());
    if (!IsReasonableDatePair(start, end)) {
        WarnOfUnreasonableDates();
        m_start->setFocus();
        return;
    }
    // The view that closes hands on its interval and list; these take their place.
    CloseViewByType(kHisView);
    g_settings.hisViewTq = m_exactAdjust->isChecked();
    g_intervalStartDate = start;
    g_intervalEndDate = end;
    g_startReport = kIntervalReport;
    g_intervalKind = m_rankKinds->checkedId();
    const ListId list = m_lists[entry];
    g_settings.firstHisGpType = list.kind;
    g_settings.firstHisBlockFlag = list.IsSector() ? list.argument : 0;
    QDialog::accept();
    OpenViewByName(kHisView);
}
