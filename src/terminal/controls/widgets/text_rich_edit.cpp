#include "terminal/controls/widgets/text_rich_edit.h"

#include "libs/skin/look.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/settings/user_settings.h"

#include <QContextMenuEvent>
#include <QMenu>

CTextRichEdit::CTextRichEdit(Colors colors, QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Nothing can be typed here: a caret would say otherwise, also where the keys select.
    setCursorWidth(0);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    g_drawKit.FollowScheme(this, [this, colors] { ApplyScheme(colors); });
}

void CTextRichEdit::ApplyScheme(Colors colors)
{
    const font_setting& info = g_settings.infoFont;
    setFont(MakeFont(info.name, info.size, info.weight));

    const bool chart = colors == Colors::Chart;
    QPalette scheme = palette();
    scheme.setColor(QPalette::Text, SchemeColor(chart ? ColorSlot::Volume : ColorSlot::InfoText));
    scheme.setColor(QPalette::Base, SchemeColor(chart ? ColorSlot::Background : ColorSlot::InfoBackground));
    setPalette(scheme);
}

void CTextRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_fillMenu)
        return;
    auto* menu = new QMenu(window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_fillMenu(*menu);
    menu->popup(event->globalPos());
}
