#include "shell/main_frame.h"

#include "libs/skin/gdi_util.h"
#include "platform/desktop.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "shell/caption_bar.h"
#include "shell/placement.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace shell {
namespace {

constexpr char kRefreshTitleMessage[] = "QX_RefreshTitle";
constexpr char kCloseMessage[] = "_CLOSECLIENT_WT";
constexpr QSize kMinimumSize{480, 200};
// Of a frame with its own caption, which is resized by this border.
constexpr int kBorder = 3;
constexpr int kCornerReach = 12;

class CQxOrdexView : public QWidget, public MessageReceiver {
public:
    explicit CQxOrdexView(CMainFrame& frame) : m_frame(frame) {}

    MsgResult ProcessMsg(int message, MsgParam wParam, MsgParam) override
    {
        if (message != UM_HOST_CLOSE || wParam != 0)
            return 0;
        m_frame.CloseWithoutAsking();
        return 1;
    }

private:
    CMainFrame& m_frame;
};

Qt::CursorShape CursorFor(Qt::Edges edges)
{
    const bool sideways = edges.testAnyFlags(Qt::LeftEdge | Qt::RightEdge);
    if (sideways && edges.testAnyFlags(Qt::TopEdge | Qt::BottomEdge))
        return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    return sideways ? Qt::SizeHorCursor : edges ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

} // namespace

CMainFrame::CMainFrame(shell_installation installation, const trading_library& library)
    : m_installation(std::move(installation)), m_library(library), m_view(new CQxOrdexView(*this))
{
    setObjectName("shellFrame");
    setMinimumSize(kMinimumSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    if (Profile(m_installation.ConnectCfgPath()).Int("Version", "shelluseres") != 0)
        UseOwnCaption();
    column->addWidget(m_view, 1);
    setGeometry(PlaceWindow(m_installation, screen()->geometry(), screen()->virtualGeometry()));
    UpdateTitle();

    m_library.CreateAll(m_view, UM_HOST_CLOSE);
    qApp->installEventFilter(this);
    connect(&m_endpoint, &Endpoint::MessageReceived, this, &CMainFrame::OnBroadcast);
    OnTerminationRequest(this, [this] { CloseWithoutAsking(); });
}

void CMainFrame::UseOwnCaption()
{
    setWindowFlag(Qt::FramelessWindowHint);
    setMouseTracking(true);
    layout()->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    auto* caption = new CCaptionBar(*this, m_installation.BrokerNumber());
    layout()->addWidget(caption);
    // They would inherit the border's cursor.
    caption->setCursor(Qt::ArrowCursor);
    m_view->setCursor(Qt::ArrowCursor);
}

void CMainFrame::UpdateTitle()
{
    qx_client_info info{};
    m_library.GetClientInfo(reinterpret_cast<char*>(&info));
    float version = 5;
    m_library.GetVersion(&version, nullptr);
    setWindowTitle(Format("%sV%.2f %s %s", FromGbk(info.productTitle), version, FromGbk(info.branchName),
                          FromGbk(info.customerLine)));
}

void CMainFrame::OnBroadcast(const QString& name)
{
    if (name == kRefreshTitleMessage && !m_closing)
        UpdateTitle();
    else if (name == kCloseMessage)
        CloseWithoutAsking();
}

bool CMainFrame::eventFilter(QObject* receiver, QEvent* event)
{
    if (receiver == m_view && event->type() == QEvent::Resize)
        m_library.ArrangeWnd(0);
    const qx_message message{receiver, event};
    return m_library.PreTransMsg(&message);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    event->setAccepted(m_closing);
    if (!m_closing && !m_asking)
        OnClose();
}

void CMainFrame::OnClose()
{
    m_asking = true;
    const ExitChoice choice = AskForExit(this);
    m_asking = false;
    if (m_closing)
        return;
    if (choice == ExitChoice::Stay)
        return m_library.ArrangeWnd(0);
    CloseWithoutAsking();
    if (choice == ExitChoice::LogInAgain)
        StartProgram(QApplication::applicationFilePath(), {}, m_installation.home, ServersClaim::HandedOn);
}

// The library may be waiting further up the stack, so nothing is destroyed before every event loop has ended.
void CMainFrame::CloseWithoutAsking()
{
    if (std::exchange(m_closing, true))
        return;
    if (!isMinimized() && !isMaximized())
        SavePosition(m_installation, geometry());
    qApp->removeEventFilter(this);
    m_library.Uninit();
    hide();
    QCoreApplication::exit();
}

void CMainFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), CGdiUtil::GetSkinColor("WTBKCOLOR", 2));
    CGdiUtil::DrawFrame(painter, rect(), palette().color(QPalette::Dark));
}

Qt::Edges CMainFrame::EdgesAt(QPoint position) const
{
    Qt::Edges edges;
    if (isMaximized() || childAt(position))
        return edges;
    edges.setFlag(Qt::LeftEdge, position.x() < kCornerReach);
    edges.setFlag(Qt::RightEdge, position.x() >= width() - kCornerReach);
    edges.setFlag(Qt::TopEdge, position.y() < kCornerReach);
    edges.setFlag(Qt::BottomEdge, position.y() >= height() - kCornerReach);
    return edges;
}

void CMainFrame::mousePressEvent(QMouseEvent* event)
{
    if (const Qt::Edges edges = EdgesAt(event->pos()); edges && event->button() == Qt::LeftButton)
        windowHandle()->startSystemResize(edges);
}

void CMainFrame::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(CursorFor(EdgesAt(event->pos())));
}

} // namespace shell
