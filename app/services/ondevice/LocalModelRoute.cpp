/*
 * Resolves a server's host once and pins requests to the addresses found. routeTo takes a literal
 * IP from the URL or awaits the resolver, then classifies the addresses, orders them and drops
 * repeats. aimed rewrites a request for one of them, picked by index, so a caller can walk the
 * list. systemHostResolver supplies a resolver that races the system lookup against a timer.
 */
#include "app/services/ondevice/LocalModelRoute.h"

#include "core/async/FirstResult.h"

#include <QHostInfo>
#include <QTimer>

#include <algorithm>

namespace ww {

HostResolver systemHostResolver(std::chrono::milliseconds bound)
{
    return [bound](QString host) -> QCoro::Task<QList<QHostAddress>> {
        FirstResult<QList<QHostAddress>> found;
        // Its going takes the lookup's answer and the timer with it.
        QObject context;
        // A failed lookup gives an empty list, just as the timer does, so the caller sees both as
        // a name without addresses.
        const int lookup = QHostInfo::lookupHost(host, &context, [found](const QHostInfo &info) mutable {
            found.resume(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>());
        });
        QTimer::singleShot(bound, &context, [found]() mutable { found.resume({}); });
        QList<QHostAddress> addresses = co_await found.wait();
        // When the timer wins, the lookup may still be pending and is dropped here.
        QHostInfo::abortHostLookup(lookup);
        co_return addresses;
    };
}

QNetworkRequest LocalModelRoute::aimed(QNetworkRequest request, qsizetype tried) const
{
    QUrl url = request.url();
    // An index outside the list, such as 0 on an unresolved route, leaves the request unchanged.
    if (tried < 0 || tried >= addresses.size())
        return request;
    const QHostAddress &address = addresses[tried];
    if (QHostAddress(url.host()) == address)
        return request;
    const QString name = url.host();
    QByteArray host = QUrl::toAce(name);
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    request.setRawHeader("Host", host);
    request.setPeerVerifyName(name);
    url.setHost(address.toString());
    request.setUrl(url);
    return request;
}

QCoro::Task<LocalModelRoute> routeTo(QUrl url, HostResolver resolve)
{
    LocalModelRoute route;
    QList<QHostAddress> addresses;
    if (const QHostAddress literal(url.host()); !literal.isNull())
        addresses.append(literal);
    else {
        const QString host = url.host();
        addresses = co_await resolve(host);
    }
    if (addresses.isEmpty())
        co_return route;
    const bool here = std::all_of(addresses.begin(), addresses.end(), [](const QHostAddress &a) { return a.isLoopback(); });
    route.kind = here ? LocalModelRoute::Kind::thisComputer : LocalModelRoute::Kind::elsewhere;
    // Local model servers listen on 127.0.0.1 by default, often on it alone; some on ::1 alone.
    std::stable_partition(addresses.begin(), addresses.end(),
                          [](const QHostAddress &a) { return a.protocol() == QAbstractSocket::IPv4Protocol; });
    for (const QHostAddress &address : addresses) {
        if (!route.addresses.contains(address))
            route.addresses.append(address);
    }
    co_return route;
}

} // namespace ww
