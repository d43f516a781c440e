#pragma once

#include "app/ports/AppActivating.h"
#include "app/ports/LastActiveAppTracking.h"
#include "app/ports/TargetApp.h"
#include "core/async/Sleeper.h"

#include <QCoroTask>

#include <optional>

namespace ww {

class SourceAppResolving {
public:
    virtual ~SourceAppResolving() = default;
    virtual QCoro::Task<std::optional<TargetApp>> resolve() = 0;
};

// The application a Services request's text belongs to: the frontmost one, or, when this
// application is frontmost, the last other active one, activated and confirmed frontmost within
// about a second (20 reads, 50 ms apart). The collaborators must outlive the resolver.
class SourceAppResolver final : public SourceAppResolving {
public:
    SourceAppResolver(const FrontmostAppProvider &frontmostProvider, const LastActiveAppTracking &tracker,
                      AppActivating &activator, Sleeper &sleeper, qint32 ownPid);

    QCoro::Task<std::optional<TargetApp>> resolve() override;

private:
    const FrontmostAppProvider &frontmostProvider_;
    const LastActiveAppTracking &tracker_;
    AppActivating &activator_;
    Sleeper &sleeper_;
    qint32 ownPid_;
};

} // namespace ww
