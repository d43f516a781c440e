#pragma once

#include "app/updates/UpdateRelease.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace ww {

// The feed is one JSON object: {"version": "1.2.0", "releaseNotes": "https://…",
// "download": "https://…", "sha256": "<64 hex digits>"}. Both addresses must use `scheme` (the
// feed's own, https in production), so a feed can never send the user to a plain-HTTP download.
// Nothing when any member is missing, mistyped or malformed.
std::optional<UpdateRelease> parseUpdateFeed(QByteArrayView body, const QString &scheme);

} // namespace ww
