#include "platform/linux/x11/TerminalKind.h"

#include <QStringList>

namespace ww::x11 {

TerminalKind terminalKind(const QString &wmInstance, const QString &wmClass)
{
    static const QStringList primaryOnly{QStringLiteral("xterm"), QStringLiteral("uxterm"), QStringLiteral("urxvt"),
                                         QStringLiteral("rxvt"), QStringLiteral("urxvtc")};
    static const QStringList shifted{
        QStringLiteral("gnome-terminal"), QStringLiteral("gnome-terminal-server"), QStringLiteral("org.gnome.terminal"),
        QStringLiteral("org.gnome.console"), QStringLiteral("kgx"), QStringLiteral("konsole"), QStringLiteral("kitty"),
        QStringLiteral("alacritty"), QStringLiteral("xfce4-terminal"), QStringLiteral("tilix"),
        QStringLiteral("com.gexperts.tilix"), QStringLiteral("terminator"), QStringLiteral("wezterm"),
        QStringLiteral("org.wezfurlong.wezterm"), QStringLiteral("foot"), QStringLiteral("footclient"), QStringLiteral("st"),
        QStringLiteral("st-256color"), QStringLiteral("lxterminal"), QStringLiteral("mate-terminal"),
        QStringLiteral("qterminal"), QStringLiteral("terminology"), QStringLiteral("sakura"), QStringLiteral("guake"),
        QStringLiteral("yakuake"), QStringLiteral("tilda"), QStringLiteral("deepin-terminal"), QStringLiteral("cool-retro-term"),
    };
    for (const QString &name : {wmInstance.toLower(), wmClass.toLower()}) {
        if (primaryOnly.contains(name))
            return TerminalKind::primaryOnly;
        if (shifted.contains(name))
            return TerminalKind::shiftedShortcuts;
    }
    return TerminalKind::none;
}

} // namespace ww::x11
