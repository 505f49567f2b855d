#include "terminal/views/replay_bar.h"

#include "terminal/core/settings/user_settings.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

using namespace std::chrono_literals;

ReplayBar::ReplayBar(QWidget* parent) : QFrame(parent)
{
    setObjectName("replay");
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);

    const auto add = [&](const char* name, const QString& tip, QStyle::StandardPixmap icon, auto action) {
        auto* button = new QToolButton;
        button->setObjectName(name);
        button->setToolTip(tip);
        button->setIcon(style()->standardIcon(icon));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, action);
        row->addWidget(button);
        return button;
    };
    const auto mover = [this](ReplayMove move) { return [this, move] { emit Moved(move); }; };
    add("first", "回到开始", QStyle::SP_MediaSkipBackward, mover(ReplayMove::First));
    add("back", "后退10分钟", QStyle::SP_MediaSeekBackward, mover(ReplayMove::BackTen));
    m_play = add("play", "播放/暂停", QStyle::SP_MediaPlay, [this] { SetPlaying(!m_timer.isActive()); });
    add("forward", "前进10分钟", QStyle::SP_MediaSeekForward, mover(ReplayMove::ForwardTen));
    add("last", "到最后", QStyle::SP_MediaSkipForward, mover(ReplayMove::Last));
    add("end", "结束重播", QStyle::SP_MediaStop, &ReplayBar::Ended);

    m_timer.setInterval(60'000ms / std::max(1, g_settings.gzPerMin));
    m_timer.callOnTimeout(this, mover(ReplayMove::Next));
    SetPlaying(true);
    adjustSize();
}

void ReplayBar::SetPlaying(bool playing)
{
    playing ? m_timer.start() : m_timer.stop();
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}
