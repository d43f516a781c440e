/*
 * Makes single services for the windows from the desktop's pieces. The functions keep nothing
 * between calls, so two calls give two separate objects.
 */
#include "app/shell/windows/WindowParts.h"

#include <QDateTime>

namespace ww::windowParts {

std::shared_ptr<KeychainStore> keychain(const WindowServices &services)
{
    return std::make_shared<KeychainStore>(services.keychain());
}

std::shared_ptr<CorrectorMaking> correctors(AppDelegate &delegate, const WindowServices &services)
{
    // The language is read at each call, with "system" as the answer once the delegate is gone.
    return services.correctors([self = QPointer<AppDelegate>(&delegate)] {
        return self ? self->settings().appLanguage() : QStringLiteral("system");
    });
}

std::shared_ptr<UsageStore> usageStore(const WindowServices &services)
{
    return std::make_shared<UsageStore>(std::make_shared<FileStorage>(services.dataDirectory));
}

std::shared_ptr<SoundService> sound(AppDelegate &delegate, const WindowServices &services)
{
    return std::make_shared<SoundService>(delegate.settings(), QStringLiteral(":"), services.soundPlayers);
}

double now()
{
    // A double holds whole numbers exactly up to 2^53, far above today's millisecond counts.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch());
}

} // namespace ww::windowParts
