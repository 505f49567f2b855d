#include "terminal/views/com_view2.h"

#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/controls/pickers/note_dialogs.h"
#include "terminal/core/common/message_box.h"
#include "terminal/core/common/program_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/custom_layouts.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/views/chart_functions.h"
#include "terminal/views/layout_designer.h"
#include "terminal/workspace/navigation.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr char kHead[] = "DEAFULTGP";
constexpr int kMaxNameWidth = 37;

// The others show the security that is chosen in these.
bool ListsSecurities(const CUnit* unit)
{
    using enum UnitType;
    const UnitType type = unit->Type();
    return type == HQGRID_UNIT || type == ZHSORT_UNIT || type == RADAR_UNIT || type == RMWARN_UNIT;
}

const custom_layout_entry* LayoutOfTitle(const QString& fileTitle)
{
    const auto found = std::ranges::find(g_customLayouts, fileTitle, &custom_layout_entry::fileTitle);
    return found == g_customLayouts.end() ? nullptr : &*found;
}

QString FreeFileTitle()
{
    for (int number = 1;; ++number)
        if (QString title = Format("PAD%03d", number); !FileExists(CustomLayoutPath(title)))
            return title;
}

bool Confirm(const QString& question)
{
    return ShowMessageBox(question, PromptIcon::Question, PromptButtons::OkCancel) == Button::Ok;
}

} // namespace

CComView2::CComView2()
    : CUnitView(UnitHostKind::CustomLayout, SerialOwner::ComView2), m_security{g_currentMarket, g_currentCode}
{
    setMouseTracking(true);
    connect(&Units(), &CUnitTable::UnitCreated, this, &CComView2::OnUnitCreated);
    BindCommands();
}

void CComView2::BindCommands()
{
    const auto isSaved = [this] { return !m_fileTitle.isEmpty(); };
    const auto isStart = [=, this] { return isSaved() && g_settings.userDefCudPad == m_name; };
    Bind(CMD_DESIGN_LAYOUT,
         {.run = [this] { SetDesigning(!m_designer); }, .checked = [this] { return bool(m_designer); }});
    Bind(CMD_SAVE_LAYOUT, {[this] { Save(); }});
    Bind(CMD_SAVE_LAYOUT_AS, {[this] { AskNameAndSave(); }});
    Bind(CMD_DELETE_LAYOUT, {[this] { Delete(); }, isSaved});
    Bind(CMD_START_WITH_LAYOUT,
         {[=, this] { g_settings.userDefCudPad = isStart() ? QString() : m_name; }, isSaved, isStart});
}

void CComView2::OnUnitCreated(CUnit* unit)
{
    unit->setCursor(Qt::ArrowCursor); // not the view's, which follows the dividers
    // Queued: the unit is in the middle of its own handler, and is about to be reloaded.
    connect(unit, &CUnit::StockSelected, this, &CComView2::ShowStock, Qt::QueuedConnection);
    connect(
        unit, &CUnit::StockOpened, this, [](StockIndex stock) { ShowInAnalysisView(stock); }, Qt::QueuedConnection);
}

void CComView2::Load(const QString& fileTitle)
{
    const Profile file = fileTitle.isEmpty() ? Profile() : Profile(CustomLayoutPath(fileTitle));
    const custom_layout_entry* entry = LayoutOfTitle(fileTitle);
    m_fileTitle = fileTitle;
    m_name = entry ? entry->displayName : "新版面";
    m_dragged.reset();
    m_tree = LayoutTree::Read(file);
    m_unknownTypes.clear();
    m_edited = false;

    Units().RemoveAll();
    for (const int slot : m_tree.Slots()) {
        const QString section = LayoutTree::SectionOf(slot);
        const QString typeName = file.Text(section, "UnitType");
        const auto type = UnitTypeByName(typeName);
        if (!type || !g_unitTypes.contains(*type) || g_unitTypes[*type].caption.isEmpty()) {
            m_unknownTypes[slot] = typeName;
            continue;
        }
        CUnit* unit = Units().CreateUnit(slot, *type, g_unitTypes[*type].layoutStyle);
        unit->LoadOptions(file, section);
        if (!ListsSecurities(unit))
            SetUnitStock(*unit, FollowedStock());
    }
    setWindowTitle("定制版面-" + m_name);
    SetDesigning(fileTitle.isEmpty());
    ReloadUnits();
}

bool CComView2::SaveAs(const QString& name)
{
    const auto position = FindCustomLayout(name);
    const QString title = position ? g_customLayouts[*position].fileTitle : FreeFileTitle();
    const int number = position ? g_customLayouts[*position].commandNumber : NextFreeLayoutCmdNum();

    Profile file;
    file.SetText(kHead, "Name", name);
    file.SetInt(kHead, "CmdNum", number);
    m_tree.Write(file);
    for (const int slot : m_tree.Slots()) {
        const CUnit* unit = Units().At(slot);
        file.SetText(LayoutTree::SectionOf(slot), "UnitType", unit ? UnitTypeName(unit->Type()) : m_unknownTypes[slot]);
        if (unit)
            unit->SaveOptions(file, LayoutTree::SectionOf(slot));
    }
    if (!SaveFile(CustomLayoutPath(title), file.ToBytes())) {
        ShowMessageBox("版面保存失败!", PromptIcon::Error);
        return false;
    }
    LoadCustomLayouts();
    m_fileTitle = title;
    m_name = name;
    m_edited = false;
    setWindowTitle("定制版面-" + m_name);
    SetDesigning(false);
    return true;
}

bool CComView2::Save()
{
    return m_fileTitle.isEmpty() ? AskNameAndSave() : SaveAs(m_name);
}

bool CComView2::AskNameAndSave()
{
    CInputLineDlg ask("保存版面", "版面名称:", m_name, this);
    ask.LimitWidth(kMaxNameWidth);
    if (ask.exec() != QDialog::Accepted)
        return false;
    const QString name = LeftGbk(ask.Text().trimmed(), kMaxNameWidth);
    if (name.isEmpty() || (FindCustomLayout(name) && !Confirm(Format("版面\"%s\"已经存在,是否覆盖?", name))))
        return false;
    return SaveAs(name);
}

bool CComView2::ConfirmClose()
{
    if (!m_edited)
        return true;
    const Button answer = ShowMessageBox("版面已经修改,是否保存?", PromptIcon::Question, PromptButtons::YesNoCancel);
    return answer == Button::No || (answer == Button::Yes && Save());
}

void CComView2::Delete()
{
    if (!Confirm(Format("确定删除版面\"%s\"吗?", m_name)))
        return;
    if (!RemoveFile(CustomLayoutPath(m_fileTitle))) {
        ShowMessageBox("版面删除失败!", PromptIcon::Error);
        return;
    }
    if (g_settings.userDefCudPad == m_name)
        g_settings.userDefCudPad.clear();
    LoadCustomLayouts();
    Load(g_customLayouts.empty() ? QString() : g_customLayouts.front().fileTitle);
}

void CComView2::SetDesigning(bool designing)
{
    delete m_designer;
    if (!designing)
        return;
    m_designer = new LayoutDesigner(*this);
    m_designer->setGeometry(rect());
    m_designer->show();
}

void CComView2::SetCellUnit(int slot, UnitType type)
{
    if (CUnit* unit = Units().CreateUnit(slot, type, g_unitTypes.at(type).layoutStyle); !ListsSecurities(unit))
        SetUnitStock(*unit, FollowedStock());
    OnEdited();
}

void CComView2::SplitCell(int slot, Qt::Orientation orientation)
{
    m_unknownTypes.erase(m_tree.Split(slot, orientation));
    OnEdited();
}

void CComView2::RemoveCell(int slot)
{
    if (m_tree.Remove(slot))
        Units().RemoveUnit(slot);
    OnEdited();
}

void CComView2::OnEdited()
{
    m_edited = true;
    m_dragged.reset();
    ReloadUnits();
}

StockIndex CComView2::FollowedStock() const
{
    return g_stockTable->FindIndex(m_security.code, m_security.market);
}

// What the panes show, typed or chosen in a list; a layout of lists alone has only their choice.
StockIndex CComView2::GetCurrentStock() const
{
    const bool follows = !std::ranges::all_of(Units().Units(), ListsSecurities);
    const StockIndex followed = follows ? FollowedStock() : kNoStock;
    return followed != kNoStock ? followed : CUnitView::GetCurrentStock();
}

bool CComView2::ShowStock(StockIndex stock)
{
    const stock_code_record* record = g_stockTable->GetRecord(stock);
    std::vector<CUnit*> followers = Units().Units();
    std::erase_if(followers, ListsSecurities);
    if (!record || followers.empty())
        return false;
    if (std::exchange(m_security, record->Id()) != record->Id()) {
        for (CUnit* unit : followers)
            SetUnitStock(*unit, stock);
        ReloadUnits();
    }
    return true;
}

void CComView2::ExecFunction(int function)
{
    const auto layout = std::ranges::find(g_customLayouts, function, &custom_layout_entry::itemId);
    if (layout != g_customLayouts.end() || function == kNewLayout) {
        // Saving makes the list anew.
        if (const QString title = function == kNewLayout ? QString() : layout->fileTitle; ConfirmClose())
            Load(title);
        return;
    }
    for (CUnit* unit : Units().Units())
        RunKLineFunction(*unit, function);
}

MsgResult CComView2::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_EXEC_FUNCTION: ExecFunction(int(wParam)); return 1;
    case UM_BLOCK_CONTENTS_CHANGED:
        if (std::exchange(g_blockContentsChanged, false))
            Units().SendToAll(message);
        return 1;
    case UM_GRID_TABS_CHANGED: Units().SendToAll(message); return 1;
    case UM_KLINE_STEP_DAY: return SendMsg(Units().ActiveUnit(), message, wParam, lParam);
    default: return CUnitView::ProcessMsg(message, wParam, lParam);
    }
}

void CComView2::LayoutUnits()
{
    for (const auto& [slot, area] : Geometry().cells)
        if (CUnit* unit = Units().At(slot))
            unit->Place(area);
    if (m_designer) {
        m_designer->setGeometry(rect());
        m_designer->raise();
    }
    update();
}

void CComView2::paintEvent(QPaintEvent* event)
{
    CUnitView::paintEvent(event);
    QPainter painter(this);
    for (const LayoutTree::Divider& divider : Geometry().dividers)
        painter.fillRect(divider.area, g_drawKit.GetFill(KitFill::Gray).darker());
}

void CComView2::keyPressEvent(QKeyEvent* event)
{
    if (const int step = StockPager::StepOf(*event))
        ShowStock(m_pager.Step(FollowedStock(), step));
    else if (event->key() == Qt::Key_Escape && m_designer)
        SetDesigning(false);
    else
        event->ignore();
}

std::optional<LayoutTree::Divider> CComView2::DividerAt(QPoint point) const
{
    for (const LayoutTree::Divider& divider : Geometry().dividers)
        if (divider.area.contains(point))
            return divider;
    return std::nullopt;
}

void CComView2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragged = DividerAt(event->pos());
}

void CComView2::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged) {
        m_dragged->MoveTo(event->pos());
        m_edited |= bool(m_designer);
        LayoutUnits();
    } else if (const auto divider = DividerAt(event->pos())) {
        setCursor(divider->split->orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    } else {
        unsetCursor();
    }
}

void CComView2::mouseReleaseEvent(QMouseEvent*)
{
    m_dragged.reset();
}
