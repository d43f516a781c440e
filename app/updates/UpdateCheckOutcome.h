#pragma once

#include "app/updates/UpdateRelease.h"

#include <optional>

namespace ww {

// How one look at the update feed ended.
struct UpdateCheckOutcome {
    enum class Kind {
        newer,       // `release` is newer than the running version
        upToDate,    // the feed's version is this one or an older one
        unreachable, // no answer, a network failure, or a status other than 200
        invalidFeed, // an answer that is not a feed we can read
    };

    Kind kind = Kind::unreachable;
    std::optional<UpdateRelease> release;
};

} // namespace ww
