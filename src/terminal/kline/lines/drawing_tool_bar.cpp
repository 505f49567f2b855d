#include "terminal/kline/lines/drawing_tool_bar.h"

#include "terminal/core/files/drawn_lines.h"
#include "terminal/workspace/main_window.h"
#include "terminal/workspace/menus.h"
#include "terminal/workspace/view_registry.h"

#include <QGridLayout>
#include <QTimer>
#include <QToolButton>

namespace {

struct ToolButton {
    DrawTool tool;
    const char* icon;
};

// clang-format off
constexpr ToolButton kButtons[] = {
    {DT_SELECT, "select"}, {DT_SEGMENT, "segment"}, {DT_LINE, "line"}, {DT_CHANNEL, "channel"},
    {DT_PARALLEL, "parallel"}, {DT_ARC, "arc"}, {DT_GOLDEN_SECTION, "golden_section"}, {DT_PERCENT, "percent"},
    {DT_WAVE, "wave"}, {DT_GOLDEN_PRICE, "golden_price"}, {DT_GOLDEN_TARGET, "golden_target"}, {DT_RECT, "rectangle"},
    {DT_REG_BAND, "band"}, {DT_REG_BAND_EXT, "long_band"}, {DT_REG_LINE, "regression"}, {DT_CYCLE, "cycle"},
    {DT_FIBONACCI, "fibonacci"}, {DT_SPEED_RESIST, "speed"}, {DT_GANN, "gann"}, {DT_UP_MARK, "up_mark"},
    {DT_DOWN_MARK, "down_mark"}, {DT_TEXT, "text"}, {DT_DELETE, "delete"}};
// clang-format on

constexpr char kBarTitle[] = "画线工具";

// It never takes the keyboard, which stays with the chart. Opened by the user, it stands only over a chart that
// takes drawings, and comes back with one.
class CDrawingToolBar : public QWidget {
public:
    explicit CDrawingToolBar(QWidget* frame);

    bool IsWanted() const { return m_wanted; }
    void SetWanted(bool wanted);

protected:
    void closeEvent(QCloseEvent*) override { SetWanted(false); }

private:
    void FollowCommands();

    std::map<DrawTool, QToolButton*> m_buttons;
    QTimer m_refresh;
    bool m_wanted = false;
};

CDrawingToolBar::CDrawingToolBar(QWidget* frame) : QWidget(frame, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    constexpr int kColumns = 12;
    setObjectName("drawingTools");
    setWindowTitle(kBarTitle);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(1);
    for (const ToolButton& entry : kButtons) {
        const Command& command = *g_commands.Find(entry.tool);
        auto* button = m_buttons[entry.tool] = new QToolButton;
        button->setText(command.text);
        button->setToolTip(command.text);
        button->setIcon(CommandIcon(command));
        button->setIconSize({20, 20});
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, tool = entry.tool] {
            g_commands.Run(tool);
            FollowCommands();
        });
        grid->addWidget(button, grid->count() / kColumns, grid->count() % kColumns);
    }

    m_refresh.setInterval(std::chrono::milliseconds(150));
    connect(&m_refresh, &QTimer::timeout, this, &CDrawingToolBar::FollowCommands);
    // Below the chart's title, where it hides no figures.
    constexpr QPoint kPlaceInView(120, 44);
    if (const QWidget* view = g_viewRegistry.ActiveView())
        move(view->mapToGlobal(kPlaceInView));
}

void CDrawingToolBar::SetWanted(bool wanted)
{
    m_wanted = wanted;
    if (wanted)
        m_refresh.start();
    else
        m_refresh.stop();
    FollowCommands();
}

void CDrawingToolBar::FollowCommands()
{
    for (const auto& [tool, button] : m_buttons) {
        button->setEnabled(g_commands.IsEnabled(tool));
        button->setChecked(g_commands.IsChecked(tool));
    }
    setVisible(m_wanted && g_commands.IsEnabled(DT_SELECT));
}

QPointer<CDrawingToolBar> g_toolBar;

bool IsToolBarShown()
{
    return g_toolBar && g_toolBar->IsWanted();
}

void ToggleToolBar()
{
    if (!g_toolBar)
        g_toolBar = new CDrawingToolBar(g_mainWindow);
    g_toolBar->SetWanted(!IsToolBarShown());
}

} // namespace

void AddDrawingCommands(CommandRegistry& commands)
{
    for (const auto& [tool, icon] : kButtons)
        commands.Add({.id = tool, .text = DrawToolName(tool), .icon = QString("draw_") + icon});
    commands.Add({.id = CMD_DRAWING_TOOLS,
                  .text = kBarTitle,
                  .key = QKeySequence("Alt+F12"),
                  .icon = "drawing_tools",
                  .action = {ToggleToolBar, [] { return IsToolBarShown() || g_commands.IsEnabled(DT_SELECT); },
                             IsToolBarShown}});
}
