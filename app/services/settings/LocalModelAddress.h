#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

namespace ww {

// Where a local model server speaks the OpenAI API unless the user names another address.
inline constexpr QStringView defaultLocalModelAddress = u"http://127.0.0.1:11434/v1";

// The address as typed, trimmed, as a URL; invalid unless it is an http or https address with a host.
QUrl localModelUrl(const QString &address);

// A path under the address: "models" under "http://127.0.0.1:11434/v1" gives ".../v1/models".
QUrl localModelEndpoint(const QString &address, QStringView path);

// Whether requests to the address stay on this computer: localhost or a loopback IP address.
bool isLoopbackAddress(const QString &address);

} // namespace ww
