#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace ww {

// Where a local model server speaks the OpenAI API unless the user names another address.
inline constexpr QStringView defaultLocalModelAddress = u"http://127.0.0.1:11434/v1";

// The longest address taken: a real one is a few dozen characters, and every label that names the
// address lays it out whole.
inline constexpr qsizetype maxLocalModelAddressLength = 2048;

// Why an address cannot be used.
enum class LocalModelAddressProblem {
    notHttp, // not an http or https address with a host
    tooLong, // longer than maxLocalModelAddressLength
};

// Absent for an address that can be used.
std::optional<LocalModelAddressProblem> localModelAddressProblem(const QString &address);

// The address as typed, trimmed, as a URL; empty unless it can be used (localModelAddressProblem).
QUrl localModelUrl(const QString &address);

// A path under the address: "models" under "http://127.0.0.1:11434/v1" gives ".../v1/models".
QUrl localModelEndpoint(const QString &address, QStringView path);

// The address as it may be shown, logged or stored: as typed, without the user name and password
// it may carry before its host ("http://user:secret@host/v1" shows as "http://host/v1").
QString shownLocalModelAddress(const QString &address);

// Whether the address itself says that it is elsewhere: an IP address that is not a loopback one. A
// host name tells nothing before it is resolved; an address that cannot be used sends nothing.
bool namesAnotherComputer(const QString &address);

// Whether text sent to `address` leaves this computer: the address says so, or it is the address in
// use and the last answer found its name resolves elsewhere (a name is known only once resolved).
bool sendsElsewhere(const QString &address, const QString &addressInUse, bool addressInUseResolvesElsewhere);

} // namespace ww
