// A text that looks like a web link and acts like one.
#pragma once

#include "libs/skin/color_label.h"

#include <functional>

// What follows "Unable to open hyperlink:\n\n" when an address cannot be opened, by the result of the attempt:
// kOpenAccessDenied for an address that is not a web page's, kOpenNoAssociation when no browser takes it.
constexpr int kOpenAccessDenied = 5;
constexpr int kOpenNoAssociation = 31;
QString HyperLinkFailureText(int result);

class CHyperLink : public CColorLabel {
public:
    // Text and address stand in for each other when one is empty.
    explicit CHyperLink(const QString& text, const QString& address = {}, QWidget* parent = nullptr);

    // A click then runs the action, from the event loop, and opens nothing.
    void SetNotify(std::function<void()> action);
    void SetVisited(bool visited);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow();

    QString m_address;
    std::function<void()> m_action;
};
