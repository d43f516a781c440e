#include "platform/linux/x11/TerminalEmulator.h"

#include <QStringList>

namespace ww::x11 {

bool isTerminalEmulator(const QString &wmInstance, const QString &wmClass)
{
    static const QStringList names{
        QStringLiteral("xterm"), QStringLiteral("uxterm"), QStringLiteral("urxvt"), QStringLiteral("rxvt"),
        QStringLiteral("urxvtc"), QStringLiteral("org.gnome.ptyxis"), QStringLiteral("ptyxis"),
        QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("org.gnome.terminal"),
        QStringLiteral("org.gnome.console"), QStringLiteral("kgx"), QStringLiteral("konsole"), QStringLiteral("kitty"),
        QStringLiteral("alacritty"), QStringLiteral("xfce4-terminal"), QStringLiteral("tilix"),
        QStringLiteral("com.gexperts.tilix"), QStringLiteral("terminator"), QStringLiteral("wezterm"),
        QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("foot"), QStringLiteral("footclient"), QStringLiteral("st"),
        QStringLiteral("st-256color"), QStringLiteral("lxterminal"), QStringLiteral("mate-terminal"),
        QStringLiteral("qterminal"), QStringLiteral("terminology"), QStringLiteral("sakura"), QStringLiteral("guake"),
        QStringLiteral("yakuake"), QStringLiteral("tilda"), QStringLiteral("deepin-terminal"), QStringLiteral("cool-retro-term"),
    };
    return names.contains(wmInstance.toLower()) || names.contains(wmClass.toLower());
}

} // namespace ww::x11
