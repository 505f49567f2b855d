// The push button of the trading pages and dialogs. Enter presses it while it has the focus, also on a page.
#pragma once

#include <QPushButton>

#include <functional>

class CTradeButton : public QPushButton {
public:
    explicit CTradeButton(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor CaptionColor() const;
};

// With its objectName, and what a click does; `context` bounds the connection's life.
CTradeButton* MakeTradeButton(const QString& text, const QString& name, QObject* context, std::function<void()> action);
