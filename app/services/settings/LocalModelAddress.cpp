#include "app/services/settings/LocalModelAddress.h"

#include <QHostAddress>

namespace ww {

QUrl localModelUrl(const QString &address)
{
    QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return QUrl();
    return url;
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

bool isLoopbackAddress(const QString &address)
{
    const QUrl url = localModelUrl(address);
    if (url.isEmpty())
        return true; // nothing is sent to an address that cannot be used
    const QString host = url.host().toLower();
    if (host == u"localhost" || host.endsWith(u".localhost"))
        return true;
    return QHostAddress(host).isLoopback();
}

} // namespace ww
