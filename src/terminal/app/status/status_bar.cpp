#include "terminal/app/status/status_bar.h"

#include "libs/skin/gdi_util.h"
#include "platform/desktop.h"
#include "terminal/app/app_commands.h"
#include "terminal/app/status/ticker.h"
#include "terminal/controls/draw/canvas.h"
#include "terminal/controls/widgets/buttons.h"
#include "terminal/core/common/market_state.h"
#include "terminal/core/securities/stock_table.h"
#include "terminal/core/settings/user_settings.h"
#include "terminal/core/time/server_clock.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/protocol/server_notices.h"
#include "terminal/quote_session/transport/quote_connection.h"
#include "terminal/workspace/commands.h"
#include "terminal/workspace/navigation.h"

#include <QBoxLayout>

namespace {

const stock_code_record* RecordOf(const status_index& index)
{
    return g_stockTable->FindRecord(index.code, index.setCode);
}

bool HasStatusNotice()
{
    return g_statusNotice.validUntil >= g_today && !g_statusNotice.text.isEmpty();
}

void OpenNotice()
{
    if (!g_urgentNoticeTitle.isEmpty())
        g_commands.Post(CMD_URGENT_NOTICE);
    else if (HasStatusNotice())
        OpenWebAddress(g_statusNotice.link);
}

// A tool tip takes what looks like markup for rich text.
QString PlainTip(const QString& text)
{
    return text.isEmpty() ? text : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

} // namespace

CMainStatusBar::CMainStatusBar(QWidget* parent)
    : QStatusBar(parent), m_rows(new QWidget(this)), m_tickerRow(new QWidget), m_ticker(new CTicker),
      m_statusRow(new QWidget), m_notice(new CStatusPane("statusNotice")),
      m_connection(new CStatusPane("statusConnection")), m_time(new CStatusPane("statusTime"))
{
    setSizeGripEnabled(false);
    auto* panes = new QHBoxLayout(m_statusRow);
    for (size_t i = 0; i < m_indexes.size(); ++i) {
        panes->addWidget(m_indexes[i] = new CStatusPane("statusIndex" + QString::number(i)));
        m_indexes[i]->setCursor(Qt::PointingHandCursor);
        connect(m_indexes[i], &QAbstractButton::clicked, this,
                [i] { JumpToStock(g_stockTable->GetIndex(RecordOf(g_settings.statusIndexes[i])), true); });
    }
    panes->addWidget(m_notice, 1);
    panes->addWidget(m_connection);
    panes->addWidget(m_time);
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (CStatusPane* index : m_indexes)
        index->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    connect(m_notice, &QAbstractButton::clicked, this, OpenNotice);
    connect(m_connection, &QAbstractButton::clicked, this, [] { g_commands.Post(CMD_CONNECT_SERVER); });

    auto* tickerRow = new QHBoxLayout(m_tickerRow);
    tickerRow->addWidget(m_ticker, 1);
    if (!g_connectConfig.alwaysMovingInfo) { // an edition may always show it
        auto* close = new CFlatButton(CGdiUtil::Icon(":/common/icons/close.svg"));
        close->setObjectName("closeTicker");
        close->setToolTip("关闭滚动自选股");
        close->setAccessibleName(close->toolTip());
        close->SetFramed(false);
        connect(close, &QAbstractButton::clicked, this, [] { g_commands.Post(CMD_SHOW_TICKER); });
        tickerRow->addWidget(close, 0, Qt::AlignVCenter);
    }

    auto* rows = new QVBoxLayout(m_rows);
    rows->addWidget(m_tickerRow, 1);
    rows->addWidget(m_statusRow, 1);
    for (QLayout* layout :
         {static_cast<QLayout*>(panes), static_cast<QLayout*>(tickerRow), static_cast<QLayout*>(rows)}) {
        layout->setContentsMargins({});
        layout->setSpacing(0);
    }

    m_secondTimer.callOnTimeout(this, &CMainStatusBar::ShowTime);
    m_secondTimer.start(std::chrono::milliseconds(500));
    g_drawKit.FollowScheme(this, [this] { Refresh(); });
}

void CMainStatusBar::ShowRows(bool ticker, bool status)
{
    m_tickerRow->setVisible(ticker);
    m_statusRow->setVisible(status);
    setFixedHeight((ticker + status) * StatusRowHeight());
    setVisible(ticker || status);
}

void CMainStatusBar::Refresh()
{
    ShowIndexes();
    ShowNotice();
    ShowConnection();
    ShowTime();
    m_ticker->Refresh();
    update();
}

void CMainStatusBar::SetConnectingText(const QString& text)
{
    m_connectingText = text;
    ShowConnection();
}

void CMainStatusBar::ShowIndexes()
{
    for (size_t i = 0; const status_index& index : g_settings.statusIndexes) {
        const stock_code_record* record = RecordOf(index);
        ColoredLine line = DescribeQuote(index.caption, record);
        if (const float amount = g_stockTable->GetQuote(record).amount; amount > 0)
            line.push_back(AmountWord(amount));
        m_indexes[i]->setToolTip(PlainTip(record ? record->Name() : QString()));
        m_indexes[i++]->SetLine(std::move(line));
    }
}

void CMainStatusBar::ShowNotice()
{
    const bool urgent = !g_urgentNoticeTitle.isEmpty();
    const QString text = urgent              ? "紧急通告:" + g_urgentNoticeTitle
                         : HasStatusNotice() ? g_statusNotice.text
                                             : QString();
    m_notice->SetLine({{text.simplified(), SchemeColor(urgent ? ColorSlot::Up : ColorSlot::Title)}});
    m_notice->setToolTip(PlainTip(text));
    m_notice->setCursor(urgent || IsWebAddress(g_statusNotice.link) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CMainStatusBar::ShowConnection()
{
    const QString online = g_quoteServerText.isEmpty() ? "已连接" : g_quoteServerText;
    const QString offline = m_connectingText.isEmpty() ? "脱机" : m_connectingText;
    m_connection->SetLine({{"●", g_isOnline ? QColor(0x1FB857) : QColor(0xE04040)},
                           {g_isOnline ? online : offline, SchemeColor(ColorSlot::ChartText)}});
    m_connection->setToolTip(PlainTip(g_isOnline ? "已连接 " + g_quoteConn->GetHost() : "点击连接行情主站"));
}

void CMainStatusBar::ShowTime()
{
    m_time->SetLine({{GetServerLocalTime().toString("HH:mm:ss"), SchemeColor(ColorSlot::ChartText)}});
}

void CMainStatusBar::resizeEvent(QResizeEvent*)
{
    m_rows->setGeometry(rect());
}

void CMainStatusBar::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    canvas.FillBar(rect(), KitFill::Background);
    canvas.DrawLine(0, m_statusRow->y(), width(), m_statusRow->y());
}
