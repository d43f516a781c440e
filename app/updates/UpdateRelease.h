#pragma once

#include <QByteArray>
#include <QUrl>
#include <QVersionNumber>

namespace ww {

// One release as the update feed announces it.
struct UpdateRelease {
    QVersionNumber version;
    QUrl releaseNotes;
    QUrl download;
    QByteArray sha256; // the 32 bytes of the download's SHA-256

    friend bool operator==(const UpdateRelease &, const UpdateRelease &) = default;
};

} // namespace ww
