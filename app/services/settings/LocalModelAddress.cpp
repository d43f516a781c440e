#include "app/services/settings/LocalModelAddress.h"

#include <QHostAddress>

namespace ww {

namespace {

QUrl httpUrl(const QString &address)
{
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return QUrl();
    return url;
}

} // namespace

std::optional<LocalModelAddressProblem> localModelAddressProblem(const QString &address)
{
    // Measured before anything parses it.
    if (address.size() > maxLocalModelAddressLength)
        return LocalModelAddressProblem::tooLong;
    if (httpUrl(address).isEmpty())
        return LocalModelAddressProblem::notHttp;
    return std::nullopt;
}

QUrl localModelUrl(const QString &address)
{
    if (address.size() > maxLocalModelAddressLength)
        return QUrl();
    return httpUrl(address);
}

QUrl localModelEndpoint(const QString &address, QStringView path)
{
    QUrl url = localModelUrl(address);
    if (url.isEmpty())
        return url;
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    url.setPath(base + path.toString());
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString shownLocalModelAddress(const QString &address)
{
    // By hand, not through QUrl: an address that cannot be used may carry a password too, and the
    // rest stays exactly as typed.
    const qsizetype scheme = address.indexOf(u"://");
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    qsizetype end = start;
    while (end < address.size() && address[end] != u'/' && address[end] != u'?' && address[end] != u'#')
        ++end;
    const qsizetype at = end > start ? address.lastIndexOf(u'@', end - 1) : -1;
    if (at < start)
        return address;
    return address.left(start) + address.mid(at + 1);
}

bool namesAnotherComputer(const QString &address)
{
    const QUrl url = localModelUrl(address);
    const QHostAddress ip(url.host());
    return !url.isEmpty() && !ip.isNull() && !ip.isLoopback();
}

bool sendsElsewhere(const QString &address, const QString &addressInUse, bool addressInUseResolvesElsewhere)
{
    return namesAnotherComputer(address) || (addressInUseResolvesElsewhere && address.trimmed() == addressInUse.trimmed());
}

} // namespace ww
