#pragma once

#include "app/ports/LaunchAtLoginControlling.h"

#include <QString>

#include <stdexcept>

namespace ww {

// The autostart folder could not be written or the entry not removed.
class LaunchAtLoginError : public std::runtime_error {
public:
    LaunchAtLoginError() : std::runtime_error("the autostart entry could not be changed") {}
};

// Launch at login as an XDG autostart entry: $XDG_CONFIG_HOME/autostart/org.wordwarden.Wordwarden.desktop
// (the folder read at every call). On while that file exists and does not say Hidden=true, the
// desktop's own way of switching an entry off. The file is written whole or not at all.
class XdgAutostartLaunchAtLogin final : public LaunchAtLoginControlling {
public:
    static QString entryPath();
    // The entry that starts `program`.
    static QByteArray entryText(const QString &program);
    // `program` quoted for an Exec line: within double quotes, with the characters the format reserves escaped.
    static QString quotedExec(const QString &program);

    bool isEnabled() const override;
    // Writes the entry for the running program, replacing an entry switched off by the desktop.
    void registerItem() override;
    // Removes the entry; no entry is no failure.
    void unregisterItem() override;
};

} // namespace ww
