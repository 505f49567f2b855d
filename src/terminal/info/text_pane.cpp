#include "terminal/info/text_pane.h"

#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "terminal/controls/draw/draw_kit.h"
#include "terminal/core/common/directories.h"
#include "terminal/core/settings/color_scheme.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Server texts and the finance page line their columns up with blanks, a Chinese character counting as two: the
// first Chinese family whose digits, letters and blanks are of one width. The pane then widens each other character
// to twice that width.
QString EvenWidthFamily()
{
    static const QString family = [] {
        for (const QString& name : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
            QFont font(name);
            font.setPixelSize(16);
            const QFontMetricsF metrics(font);
            const qreal narrow = metrics.horizontalAdvance(u'0');
            if (metrics.horizontalAdvance(u'i') == narrow && metrics.horizontalAdvance(u' ') == narrow)
                return name;
        }
        return QString();
    }();
    return family;
}

// Runs of characters that are two bytes wide in GBK, each run of one advance.
void WidenDoubleWidthCharacters(QTextDocument& document, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal wide = 2 * metrics.horizontalAdvance(u'0');
    const QString text = document.toPlainText();
    QTextCursor cursor(&document);
    for (qsizetype at = 0; at < text.size();) {
        const QChar first = text[at];
        if (first.unicode() < 0x80 || first == QChar::ParagraphSeparator || first.isSurrogate()) {
            ++at;
            continue;
        }
        const qreal advance = metrics.horizontalAdvance(first);
        qsizetype end = at + 1;
        while (end < text.size() && text[end].unicode() >= 0x80 && !text[end].isSurrogate() &&
               text[end] != QChar::ParagraphSeparator && metrics.horizontalAdvance(text[end]) == advance)
            ++end;
        if (advance != wide) {
            QTextCharFormat spaced;
            spaced.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            spaced.setFontLetterSpacing(wide - advance);
            cursor.setPosition(int(at));
            cursor.setPosition(int(end), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(spaced);
        }
        at = end;
    }
}

constexpr QRgb kKeywordColor = qRgb(255, 0, 0);
constexpr int kMemoRuleLength = 71;
// The contrast, by the ratio of relative luminances, that a small underlined text needs to be read with ease.
constexpr double kLeastLinkContrast = 4.5;

double RelativeLuminance(const QColor& color)
{
    const auto linear = [](float channel) {
        return channel <= 0.04045F ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& one, const QColor& other)
{
    // std::minmax of two values would hand back references to them, gone at the end of the line.
    const double first = RelativeLuminance(one);
    const double second = RelativeLuminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor LinkColor(const QColor& background, const QColor& text, const QColor& lines)
{
    return ContrastRatio(lines, background) >= kLeastLinkContrast ? lines : text;
}

CTextPane::CTextPane(QWidget* parent) : CTextRichEdit(Colors::Information, parent)
{
    setObjectName("text");
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    viewport()->setMouseTracking(true);
    g_drawKit.FollowScheme(this, [this] {
        RecolorLinks();
        if (EvenWidthFamily().isEmpty())
            return;
        QFont even = font();
        even.setFamilies(QStringList{EvenWidthFamily()} + font().families());
        setFont(even);
    });
}

void CTextPane::ShowText(const QString& text, const QStringList& keywords)
{
    setUpdatesEnabled(false);
    setCurrentCharFormat({});
    setPlainText(text);
    if (font().family() == EvenWidthFamily())
        WidenDoubleWidthCharacters(*document(), font());
    if (m_detectsLinks)
        MarkLinks();
    const int first = HighlightKeywords(keywords);
    QTextCursor caret(document());
    caret.setPosition(std::max(first, 0));
    setTextCursor(caret);
    setUpdatesEnabled(true);
}

int CTextPane::HighlightKeywords(const QStringList& keywords)
{
    QTextCharFormat red;
    red.setForeground(QColor(kKeywordColor));
    const QString text = document()->toPlainText();
    int first = -1;
    for (const QString& keyword : keywords) {
        if (keyword.isEmpty())
            continue;
        for (qsizetype at = text.indexOf(keyword); at >= 0; at = text.indexOf(keyword, at + keyword.size())) {
            QTextCursor cursor(document());
            cursor.setPosition(int(at));
            cursor.setPosition(int(at + keyword.size()), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(red);
            if (first < 0)
                first = int(at);
        }
    }
    return first;
}

void CTextPane::ScrollToPosition(int position)
{
    if (position < 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(std::min(position, document()->characterCount() - 1));
    setTextCursor(cursor);
    const QRect line = cursorRect(cursor);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + line.top());
}

void CTextPane::ScrollToLine(int line)
{
    // A text is laid out bit by bit, after it is shown; the scroll needs the whole. Only for a short text.
    document()->documentLayout()->documentSize();
    const QTextBlock block = document()->findBlockByLineNumber(line);
    if (!block.isValid())
        return;
    const int within = line - block.firstLineNumber();
    const QTextLayout* layout = block.layout();
    ScrollToPosition(block.position() +
                     (layout && within < layout->lineCount() ? layout->lineAt(within).textStart() : 0));
}

QColor CTextPane::CurrentLinkColor() const
{
    return LinkColor(palette().color(QPalette::Base), palette().color(QPalette::Text),
                     SchemeColor(ColorSlot::OtherLine));
}

// The links already shown take the new colour; a keyword's red within a link stays.
void CTextPane::RecolorLinks()
{
    const QColor color = CurrentLinkColor();
    if (color == m_linkColor)
        return;
    const QColor old = std::exchange(m_linkColor, color);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.charFormat().isAnchor() || piece.charFormat().foreground().color() != old)
                continue;
            QTextCharFormat recolored;
            recolored.setForeground(color);
            QTextCursor cursor(document());
            cursor.setPosition(piece.position());
            cursor.setPosition(piece.position() + piece.length(), QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(recolored);
        }
    }
}

void CTextPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        RecolorLinks();
    CTextRichEdit::changeEvent(event);
}

void CTextPane::MarkLinks()
{
    const QString text = document()->toPlainText();
    for (const text_link& link : FindLinks(text)) {
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(text.mid(link.start, link.length));
        format.setFontUnderline(true);
        format.setForeground(m_linkColor);
        QTextCursor cursor(document());
        cursor.setPosition(link.start);
        cursor.setPosition(link.start + link.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

void CTextPane::mouseMoveEvent(QMouseEvent* event)
{
    viewport()->setCursor(anchorAt(event->position().toPoint()).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
    CTextRichEdit::mouseMoveEvent(event);
}

// A click on a link opens it and leaves the selection as it was.
void CTextPane::mousePressEvent(QMouseEvent* event)
{
    m_pressedLink = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
    if (m_pressedLink.isEmpty())
        CTextRichEdit::mousePressEvent(event);
}

void CTextPane::mouseReleaseEvent(QMouseEvent* event)
{
    const QString link = std::exchange(m_pressedLink, {});
    if (link.isEmpty() || event->button() != Qt::LeftButton)
        return CTextRichEdit::mouseReleaseEvent(event);
    if (anchorAt(event->position().toPoint()) != link)
        return;
    const bool opened = OnRichEditLink(link);
    if (!opened)
        QToolTip::showText(event->globalPosition().toPoint(), RefusedLinkText(link), this);
    emit LinkClicked(link, opened);
}

namespace {

QString WebAddressOfLink(const QString& link)
{
    QString address = link.trimmed();
    if (address.startsWith("www.", Qt::CaseInsensitive))
        address.prepend("http://");
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() ? url.toString() : QString();
}

} // namespace

bool OnRichEditLink(const QString& link)
{
    const QString address = WebAddressOfLink(link);
    return !address.isEmpty() && OpenWebAddress(address);
}

QString RefusedLinkText(const QString& link)
{
    if (IsWebAddress(WebAddressOfLink(link)))
        return QString("没有打开 %1:系统没有可用的浏览器.").arg(link);
    return QString("没有打开 %1:文字中的链接只能在浏览器中打开 http 或 https 网址.").arg(link);
}

std::vector<text_link> FindLinks(const QString& text)
{
    // Any scheme is marked, so that a user sees the link; only the click decides what opens.
    static const QRegularExpression address(
        R"((?:\b[A-Za-z][A-Za-z0-9+.\-]{1,15}://|\bwww\.)[A-Za-z0-9\-._~:/?#\[\]@!$&'()*+,;=%\\]+)");
    std::vector<text_link> links;
    for (const QRegularExpressionMatch& match : address.globalMatch(text)) {
        QStringView found = match.capturedView();
        while (!found.isEmpty() && QStringView(u".,;:!?)'").contains(found.back()))
            found.chop(1);
        links.push_back({int(match.capturedStart()), int(found.size())});
    }
    return links;
}

bool AppendToSystemMemo(const QString& text)
{
    const QByteArray entry = QByteArray(kMemoRuleLength, '*') + "\r\n\r\n\r\n" + ToGbk(text);
    return AppendToFile(UserPath("Coolinfo.Txt"), entry);
}
