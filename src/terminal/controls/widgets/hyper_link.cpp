#include "terminal/controls/widgets/hyper_link.h"

#include "libs/skin/gdi_util.h"
#include "platform/desktop.h"
#include "platform/format.h"
#include "terminal/core/common/message_box.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr std::pair<int, const char*> kFailureTexts[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

} // namespace

QString HyperLinkFailureText(int result)
{
    const auto* known = std::ranges::find(kFailureTexts, result, &std::pair<int, const char*>::first);
    return known != std::end(kFailureTexts) ? QString(known->second) : Format("Unknown Error (%d) occurred.", result);
}

CHyperLink::CHyperLink(const QString& text, const QString& address, QWidget* parent)
    : CColorLabel(text.isEmpty() ? address : text, parent), m_address(address.isEmpty() ? text : address)
{
    setToolTip(Qt::convertFromPlainText(m_address, Qt::WhiteSpaceNormal));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    SetUnderline(true);
    SetVisited(false);
    // A link stands on whatever is behind it, unlike the label that it is made of.
    setAutoFillBackground(false);
}

void CHyperLink::SetNotify(std::function<void()> action)
{
    m_action = std::move(action);
    setToolTip({});
}

void CHyperLink::SetVisited(bool visited)
{
    SetTextColor(FromColorRef(visited ? 0x408080 : 0x008000));
}

void CHyperLink::Follow()
{
    if (m_action)
        return void(QMetaObject::invokeMethod(this, m_action, Qt::QueuedConnection));
    const QString address = m_address.contains(':') ? m_address : "http://" + m_address;
    if (IsWebAddress(address) && OpenWebAddress(address))
        return SetVisited(true);
    Beep();
    ShowMessageBox("Unable to open hyperlink:\n\n" +
                       HyperLinkFailureText(IsWebAddress(address) ? kOpenNoAssociation : kOpenAccessDenied),
                   PromptIcon::Warning);
}

void CHyperLink::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->type() == QEvent::MouseButtonPress)
        Follow();
}

void CHyperLink::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Follow();
    else
        CColorLabel::keyPressEvent(event);
}

void CHyperLink::paintEvent(QPaintEvent* event)
{
    CColorLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        CGdiUtil::DrawFrame(painter, rect(), palette().mid().color());
    }
}
