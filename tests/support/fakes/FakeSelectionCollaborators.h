#pragma once

#include "app/hotkey/selection/SelectionCollaborators.h"
#include "tests/support/fakes/FakeAccessibility.h"
#include "tests/support/fakes/FakeKeyPoster.h"
#include "tests/support/fakes/FakePasteboard.h"
#include "tests/support/fakes/FakeSleeper.h"
#include "tests/support/fakes/WatchedFrontmost.h"

namespace ww::test {

// The user's clipboard before a read or a write-back: a text, rich text and an image.
inline const PasteboardSnapshot userClipboard{{{{"text/plain", "mine"},
                                                {"text/html", "<b>mine</b>"},
                                                {"image/png", QByteArray("\x89PNG\r\n\x1a\n\0\0", 10)}}}};

// Everything the selection and paste services reach other applications through, in memory, with
// the user's clipboard on the pasteboard.
struct FakeSelectionCollaborators {
    FakeSelectionCollaborators() { pasteboard->contents = userClipboard; }

    std::shared_ptr<WatchedFrontmost> frontmost = std::make_shared<WatchedFrontmost>();
    std::shared_ptr<FakeAccessibility> accessibility = std::make_shared<FakeAccessibility>();
    std::shared_ptr<FakePasteboard> pasteboard = std::make_shared<FakePasteboard>();
    std::shared_ptr<FakeKeyPoster> keys = std::make_shared<FakeKeyPoster>();
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>();
    std::shared_ptr<ClipboardLoans> loans = ClipboardLoans::make();
    KeyReach keyReach = KeyReach::reaches;
    std::optional<QString> primary; // the target's primary selection, or the one the desktop shares
    mutable int primaryReads = 0;

    // The answers above, as the services ask them.
    struct Reach final : KeyReaching {
        const FakeSelectionCollaborators &desk;
        explicit Reach(const FakeSelectionCollaborators &desk) : desk(desk) {}
        KeyReach reach(const TargetApp &) const override { return desk.keyReach; }
    };
    struct Primary final : PrimarySelectionReading {
        const FakeSelectionCollaborators &desk;
        explicit Primary(const FakeSelectionCollaborators &desk) : desk(desk) {}
        std::optional<QString> primarySelection(const TargetApp &) const override
        {
            ++desk.primaryReads;
            return desk.primary;
        }
    };

    SelectionCollaborators parts(qint32 ownPid) const
    {
        SelectionCollaborators parts{frontmost, accessibility, pasteboard, keys, sleeper, ownPid};
        parts.loans = loans;
        parts.keyReach = std::make_shared<Reach>(*this);
        parts.primarySelection = std::make_shared<Primary>(*this);
        return parts;
    }
};

} // namespace ww::test
