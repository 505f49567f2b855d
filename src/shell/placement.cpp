#include "shell/placement.h"

#include "platform/profile.h"

namespace {

constexpr char kSection[] = "OTHER";
constexpr int kFullHeightBroker = 3;
// Left free at the bottom for the task bar.
constexpr int kUsualMargin = 21;
constexpr int kFixedMargin = 25;
constexpr int kMaxCoordinate = 100'000;

QRect Between(int left, int top, int right, int bottom)
{
    return {left, top, right - left, bottom - top};
}

// A place saved on a larger desktop would leave the title bar's buttons beyond the edge. The frame's caption stands
// above the place, so one as tall as this desktop or taller takes the usual top and bottom.
QRect FittedInto(const QRect& desktop, const QRect& usual, QRect place)
{
    if (place.height() >= desktop.height())
        place = Between(place.left(), usual.top(), place.right() + 1, usual.bottom() + 1);
    QRect fitted({}, place.size().boundedTo(desktop.size()));
    fitted.moveTo(std::clamp(place.left(), desktop.left(), desktop.right() + 1 - fitted.width()),
                  std::clamp(place.top(), desktop.top(), desktop.bottom() + 1 - fitted.height()));
    return fitted;
}

} // namespace

QRect PlaceWindow(const shell_installation& installation, const QRect& screen, const QRect& desktop)
{
    const Profile fixed(installation.ConnectCfgPath());
    const int width = std::min(fixed.Int("WTRECTPOS", "WIDTH", -1), kMaxCoordinate);
    const int height = fixed.Int("WTRECTPOS", "HEIGHT", -1);
    if (width > 0 && height > 0)
        return Between(0, std::max(screen.height() - height, 0), width, screen.height() - kFixedMargin)
            .translated(screen.topLeft());

    const int top = installation.BrokerNumber() == kFullHeightBroker ? 0 : screen.height() - screen.height() / 2;
    const QRect usual = Between(0, top, screen.width(), screen.height() - kUsualMargin).translated(screen.topLeft());
    const Profile user(installation.SettingsPath());
    const auto edge = [&](const char* key, int fallback) {
        return std::clamp(user.Int(kSection, key, fallback), -kMaxCoordinate, kMaxCoordinate);
    };
    const QRect saved = Between(edge("WTLEFT", usual.x()), edge("WTTOP", usual.y()), edge("WTRIGHT", usual.right() + 1),
                                edge("WTBOTTOM", usual.bottom() + 1));
    return saved.isValid() && saved.intersects(desktop) ? FittedInto(desktop, usual, saved) : usual;
}

void SavePosition(const shell_installation& installation, const QRect& place)
{
    Profile user(installation.SettingsPath());
    user.SetInt(kSection, "WTTOP", place.top());
    user.SetInt(kSection, "WTLEFT", place.left());
    user.SetInt(kSection, "WTRIGHT", place.right() + 1);
    user.SetInt(kSection, "WTBOTTOM", place.bottom() + 1);
    user.Save();
}
