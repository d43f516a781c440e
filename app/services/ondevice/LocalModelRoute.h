#pragma once

#include <QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>

namespace ww {

// The addresses a host name stands for; none when it does not resolve.
using HostResolver = std::function<QCoro::Task<QList<QHostAddress>>(QString host)>;

// The system's resolver; a name it has not resolved within `bound` resolves to none.
HostResolver systemHostResolver(std::chrono::milliseconds bound = std::chrono::milliseconds(2000));

// Where the requests to a local model server's address go, its host resolved once.
struct LocalModelRoute {
    enum class Kind {
        thisComputer, // every address the host stands for is a loopback one
        elsewhere,
        unresolved, // nothing is sent
    };
    Kind kind = Kind::unresolved;
    // Once resolved: the checked addresses the requests connect to, in the order they are tried
    // (IPv4 first), none when unresolved.
    QList<QHostAddress> addresses;

    // The request goes to the checked address `addresses[tried]`, never to a new resolution of the
    // name: its URL names that address, the name stays in the Host header and as the name the TLS
    // certificate must carry.
    QNetworkRequest aimed(QNetworkRequest request, qsizetype tried = 0) const;
};

// The route to the host of `url`: an IP address as it is, a name (localhost and *.localhost too) as
// `resolve` gives it.
QCoro::Task<LocalModelRoute> routeTo(QUrl url, HostResolver resolve);

} // namespace ww
