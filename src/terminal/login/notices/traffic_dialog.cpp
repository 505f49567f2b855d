#include "terminal/login/notices/traffic_dialog.h"

#include "platform/format.h"
#include "terminal/controls/pickers/dialog_buttons.h"
#include "terminal/core/common/message_box.h"
#include "terminal/login/form_parts.h"
#include "terminal/quote_session/login/connect_config.h"
#include "terminal/quote_session/traffic/traffic_meter.h"
#include "terminal/workspace/main_window.h"

#include <QDialog>
#include <QFormLayout>
#include <QTimer>

namespace {

constexpr std::chrono::milliseconds kTick{100};

QString TimeText(const QDateTime& time)
{
    return time.isValid() ? time.toString("yyyy-MM-dd hh:mm:ss") : "-:-:-";
}

class CTrafficStatDlg : public QDialog {
public:
    explicit CTrafficStatDlg(QWidget* parent) : QDialog(parent)
    {
        setWindowTitle("网络流量统计");
        QPushButton* reset = MakeButton(
            "复位", this, [this] { OnReset(); }, "reset", EnterKey::PressesWhenFocused);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(m_startPause);
        buttons->addWidget(reset);
        buttons->addWidget(MakeButton(
            "隐藏", this, [this] { hide(); }, "hide", EnterKey::PressesWhenFocused));
        auto* form = new QFormLayout(this);
        form->setSizeConstraint(QLayout::SetFixedSize);
        for (const auto& [caption, label] :
             {std::pair("开始时间:", m_start), {"结束时间:", m_end}, {"接收字节:", m_in}, {"发送字节:", m_out}}) {
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            form->addRow(caption, label);
        }
        form->addRow(buttons);

        m_ticker.callOnTimeout(this, &CTrafficStatDlg::OnTimer);
        if (g_connectConfig.littleFluxVersion) {
            OnStartPause();
            m_startPause->setEnabled(false);
            reset->setEnabled(false);
        }
        UpdateTexts();
    }

private:
    void OnStartPause()
    {
        m_meter.IsCounting() ? m_meter.Pause() : m_meter.Resume();
        m_meter.IsCounting() ? m_ticker.start(kTick) : m_ticker.stop();
        m_startPause->setText(m_meter.IsCounting() ? "暂停" : "继续");
        UpdateTexts();
    }

    void OnReset()
    {
        m_meter.Reset();
        if (!m_meter.IsCounting())
            m_startPause->setText("开始");
        UpdateTexts();
    }

    void OnTimer()
    {
        m_meter.Tick();
        UpdateTexts();
        if (!m_meter.IsOverLimit())
            return;
        OnStartPause();
        ShowMessageBox(
            Format("已经达到本月的网络流量限制:%ldKB\n该月将不能继续使用!", g_connectConfig.maxFluxCount / 1024),
            PromptIcon::Information);
        CloseWithoutAsking();
    }

    void UpdateTexts()
    {
        m_start->setText(TimeText(m_meter.Start()));
        m_end->setText(TimeText(m_meter.End()));
        m_in->setText(Format("%9ld B", m_meter.Bytes().in));
        m_out->setText(Format("%9ld B", m_meter.Bytes().out));
    }

    CTrafficMeter m_meter;
    QTimer m_ticker;
    QLabel* m_start = Named<QLabel>("startTime");
    QLabel* m_end = Named<QLabel>("endTime");
    QLabel* m_in = Named<QLabel>("bytesIn");
    QLabel* m_out = Named<QLabel>("bytesOut");
    QPushButton* m_startPause = MakeButton(
        "开始", this, [this] { OnStartPause(); }, "startPause", EnterKey::PressesWhenFocused);
};

} // namespace

QDialog& TrafficDialog()
{
    static QPointer<QDialog> dialog;
    if (!dialog)
        dialog = new CTrafficStatDlg(g_mainWindow);
    return *dialog;
}
