#include "app/hotkey/target/SourceAppResolver.h"

namespace ww {

namespace {
constexpr int frontmostReads = 20;
constexpr int readInterval = 50;
} // namespace

SourceAppResolver::SourceAppResolver(const FrontmostAppProvider &frontmostProvider, const LastActiveAppTracking &tracker,
                                     AppActivating &activator, Sleeper &sleeper, qint32 ownPid)
    : frontmostProvider_(frontmostProvider), tracker_(tracker), activator_(activator), sleeper_(sleeper), ownPid_(ownPid)
{
}

QCoro::Task<std::optional<TargetApp>> SourceAppResolver::resolve()
{
    const std::optional<TargetApp> frontmost = frontmostProvider_.frontmostApp();
    if (!frontmost)
        co_return std::nullopt;
    if (frontmost->pid != ownPid_)
        co_return frontmost;

    const std::optional<TargetApp> remembered = tracker_.lastOtherApp();
    if (!remembered || !activator_.isRunning(remembered->pid) || !activator_.activate(remembered->pid))
        co_return std::nullopt;

    for (int read = 0; read < frontmostReads; ++read) {
        if (read > 0)
            co_await sleeper_.sleep(readInterval);
        const std::optional<TargetApp> now = frontmostProvider_.frontmostApp();
        if (now && now->pid == remembered->pid)
            co_return remembered;
    }
    co_await sleeper_.sleep(readInterval);
    co_return std::nullopt;
}

} // namespace ww
