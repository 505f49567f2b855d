#include "terminal/info/cjzx_view.h"

#include "terminal/core/common/program_state.h"
#include "terminal/core/common/ui_messages.h"
#include "terminal/info/commands.h"
#include "terminal/info/info_area.h"
#include "terminal/info/text_pane.h"
#include "terminal/workspace/view_registry.h"

#include <QVBoxLayout>

CCjzxView::CCjzxView()
    : CInfoView({&g_cjzxStockCode, &g_cjzxStockMarket}, ToolbarSet::Plain), m_area(new CInfoArea(0, this))
{
    setWindowTitle("财经资讯");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_area);
    m_area->spiritAnchor = [this] { return static_cast<QWidget*>(this); };
    connect(m_area, &CInfoArea::TitlesShown, this, [this] { g_cjzxTitles = m_area->Titles(); });
    m_area->ShowFunction(kInfoStartFunction);
}

void CCjzxView::ApplyColors()
{
    m_area->ApplyColors();
}

QWidget* CCjzxView::FocusWidget() const
{
    return &m_area->Text();
}

void CCjzxView::OnCjzxShow(MsgParam code)
{
    if (code >= kFirstCjzxNewsShortcut && code < kFirstCjzxNewsShortcut + kCjzxNewsShortcuts)
        ShowNewsFunction(int(code) - kCjzxNewsOffset);
    else if (code >= 0 && code < kFirstCjzxTitle)
        m_area->ShowFunction(int(code));
    else if (code >= kFirstCjzxTitle &&
             code - kFirstCjzxTitle < std::min<MsgParam>(kMaxInfoTitles, std::ssize(g_cjzxTitles)))
        m_area->ShowTitle(g_cjzxTitles[size_t(code - kFirstCjzxTitle)]);
}

MsgResult CCjzxView::ProcessMsg(int message, MsgParam wParam, MsgParam lParam)
{
    switch (message) {
    case UM_CJZX_SHOW: OnCjzxShow(wParam); return 1;
    case UM_FRAME_COMMAND:
        if (wParam != kInfoFunctionCommand)
            return 0;
        m_area->ShowFunction(int(lParam));
        return 1;
    case UM_EXEC_FUNCTION: return 1;
    default: return CInfoView::ProcessMsg(message, wParam, lParam);
    }
}

void ShowCjzxFunction(int function)
{
    if (CTerminalView* view = ShowViewByType(kCjzxView))
        SendMsg(view, UM_CJZX_SHOW, function);
}
