// A read-only plain text whose web addresses open in the user's browser.
#pragma once

#include <QTextBrowser>

class CLinkedText : public QTextBrowser {
public:
    explicit CLinkedText(const QString& text, QWidget* parent = nullptr);
};
