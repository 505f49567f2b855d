// The read-only text of the information views: a company's text, a news item, a finance page.
//
// Server texts are shown as plain text. Addresses in them become links, and a click opens only an http or https
// address, in the user's browser; no other scheme, file or program is ever opened from a text.
#pragma once

#include "terminal/controls/widgets/text_rich_edit.h"

#include <functional>

class QMenu;

class CTextPane : public CTextRichEdit {
    Q_OBJECT
public:
    explicit CTextPane(QWidget* parent = nullptr);

    // Turns addresses in the texts shown from now on into links.
    void SetLinkDetection(bool on) { m_detectsLinks = on; }
    // Replaces the text, marks the keywords and puts the caret on the first one found, else at the start.
    void ShowText(const QString& text, const QStringList& keywords = {});
    // Colours every occurrence of each keyword red. The position of the first found, or -1.
    int HighlightKeywords(const QStringList& keywords);
    QString SelectedText() const { return textCursor().selectedText().replace(QChar::ParagraphSeparator, "\r\n"); }
    bool HasSelection() const { return textCursor().hasSelection(); }
    // Scrolls so that the line holding the character position becomes the first one shown.
    void ScrollToPosition(int position);
    // Likewise, for a line of the text counted from 0. It lays the whole text out: for short texts.
    void ScrollToLine(int line);

signals:
    // The user clicked a link, which OnRichEditLink has handled.
    void LinkClicked(const QString& link, bool opened);

protected:
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor CurrentLinkColor() const;
    void MarkLinks();
    void RecolorLinks();

    bool m_detectsLinks = true;
    QColor m_linkColor;
    QString m_pressedLink;
};

// The colour of the links on a pane of those colours: the scheme's colour of other lines, which each built-in scheme
// sets apart from its text, where it reads on the background; else the text's own.
QColor LinkColor(const QColor& background, const QColor& text, const QColor& lines);
// The ratio of the lighter colour's relative luminance to the darker's, from 1 to 21.
double ContrastRatio(const QColor& one, const QColor& other);

// What a click on a link of a text does: an http or https address opens in the browser; anything else, nothing.
// True when the address was handed to the browser.
bool OnRichEditLink(const QString& link);
// What the pane says, by the link, of one that it did not open.
QString RefusedLinkText(const QString& link);

// The addresses found in a text: their start and length, in characters.
struct text_link {
    int start;
    int length;
};
std::vector<text_link> FindLinks(const QString& text);

// Appends the text to the system memo, Coolinfo.Txt of the user directory, under a line of stars.
bool AppendToSystemMemo(const QString& text);
