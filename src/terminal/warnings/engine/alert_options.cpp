#include "terminal/warnings/engine/alert_options.h"

#include "platform/desktop.h"
#include "platform/profile.h"
#include "terminal/core/common/directories.h"

namespace {

constexpr char kServerFile[] = "srvwarn.dat";
constexpr char kServerSection[] = "WARNOPT";

AlertOptions ReadFrom(const auto& block)
{
    return {block.sound, block.soundFile.Text(), block.popUp != 0};
}

bool WriteTo(auto& block, const AlertOptions& options)
{
    block.sound = options.sound;
    block.soundFile = options.soundFile;
    block.popUp = options.popUp;
    return true;
}

} // namespace

AlertOptions AlertOptions::Of(WarningKind kind)
{
    if (kind == WarningKind::Radar)
        return ReadFrom(g_radarOptions);
    if (kind == WarningKind::Condition)
        return ReadFrom(g_warnOptions);
    const Profile file(UserPath(kServerFile));
    return {WarnSound(std::clamp(file.Int(kServerSection, "BeepFlag"), 0, int(WarnSound::File))),
            file.Text(kServerSection, "WavFile"), file.Int(kServerSection, "Popup", 1) != 0};
}

bool AlertOptions::StoreAs(WarningKind kind) const
{
    if (kind == WarningKind::Radar)
        return WriteTo(g_radarOptions, *this);
    if (kind == WarningKind::Condition)
        return WriteTo(g_warnOptions, *this);
    Profile file(UserPath(kServerFile));
    file.SetInt(kServerSection, "BeepFlag", int(sound));
    file.SetText(kServerSection, "WavFile", soundFile);
    file.SetInt(kServerSection, "Popup", popUp);
    return file.Save();
}

void AlertOptions::PlaySound() const
{
    if (sound == WarnSound::File) {
        PlayWave(soundFile);
    } else if (sound == WarnSound::Speaker) {
        Beep();
        Beep();
    }
}
