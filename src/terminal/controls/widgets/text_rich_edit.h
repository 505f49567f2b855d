// The read-only text area of the news and company-information views.
#pragma once

#include <QTextEdit>

#include <functional>

// It follows the colour scheme and the information font.
class CTextRichEdit : public QTextEdit {
    Q_OBJECT
public:
    enum class Colors { Information, Chart };

    explicit CTextRichEdit(Colors colors = Colors::Information, QWidget* parent = nullptr);

    // The context menu's own entries. Without a filler there is no menu.
    void SetMenu(std::function<void(QMenu&)> fill) { m_fillMenu = std::move(fill); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyScheme(Colors colors);

    std::function<void(QMenu&)> m_fillMenu;
};
