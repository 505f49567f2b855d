#include "terminal/controls/widgets/linked_text.h"

#include "platform/desktop.h"

#include <QRegularExpression>

CLinkedText::CLinkedText(const QString& text, QWidget* parent) : QTextBrowser(parent)
{
    setPlainText(text);
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, [](const QUrl& address) { OpenWebAddress(address.toString()); });

    static const QRegularExpression pattern(R"((https?://|www\.)[!-~]*[A-Za-z0-9/=])");
    for (const QRegularExpressionMatch& match : pattern.globalMatch(toPlainText())) {
        QTextCharFormat link;
        link.setAnchor(true);
        link.setAnchorHref((match.captured(1) == "www." ? "http://" : "") + match.captured());
        link.setForeground(palette().link());
        link.setFontUnderline(true);
        QTextCursor cursor(document());
        cursor.setPosition(int(match.capturedStart()));
        cursor.setPosition(int(match.capturedEnd()), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(link);
    }
}
