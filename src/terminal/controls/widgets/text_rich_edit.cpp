#include "terminal/controls/widgets/text_rich_edit.h"

#include "libs/skin/look.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/settings/user_settings.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

CTextRichEdit::CTextRichEdit(Colors colors, QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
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

// As the text edit paints, but without its caret: nothing can be typed here, and a caret would say otherwise, also
// where the keys select. A caret of no width is no way out, since at a fractional scale it is drawn a pixel wide.
void CTextRichEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    painter.translate(-scrolled);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = event->rect().translated(scrolled);
    painter.setClipRect(context.clip);
    if (const QTextCursor cursor = textCursor(); cursor.hasSelection()) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QAbstractTextDocumentLayout::Selection selection{cursor, {}};
        selection.format.setBackground(palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
        context.selections.append(selection);
    }
    for (const ExtraSelection& extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    document()->documentLayout()->draw(&painter, context);
}
