#pragma once

#include "app/ports/AccessibleFocus.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

typedef struct _AtspiAccessible AtspiAccessible;
typedef struct _AtspiEvent AtspiEvent;
typedef struct _AtspiEventListener AtspiEventListener;

namespace ww {

// Follows focus changes on the accessibility bus from its construction on, in place of a
// system-wide focused element: the focused element of an application is the last object of it
// that gained focus. Events arrive through the GLib main loop that Qt's event dispatcher runs.
// This process is never queried: it would wait on itself.
class FocusTracker final : public AccessibleFocus {
public:
    FocusTracker();
    ~FocusTracker() override;
    FocusTracker(const FocusTracker &) = delete;
    FocusTracker &operator=(const FocusTracker &) = delete;

    // False when there is no accessibility bus: every answer is then nothing.
    bool isListening() const { return listener_ != nullptr; }

    // The focused element of the process `pid`; an application whose focus the tracker has not
    // seen is searched for its focused element instead. When the element is no text but holds the
    // text that had the focus before and still reads focused, that text.
    std::shared_ptr<AXTextField> focusedTextField(std::int32_t pid) override;
    // Whether the focused element of the process `pid`, or an element around it, is a terminal;
    // nothing when no focused element of it is known.
    std::optional<bool> focusIsInTerminal(std::int32_t pid) override;
    // The process whose object gained focus last and still has it, by the element's own word; for
    // this program, while one of its windows has the keyboard.
    std::optional<std::int32_t> focusedApplicationPID() const override;
    // The application in front by accessibility, named by its accessible name: the one of
    // focusedApplicationPID(), else, when no focus event told (an application that had the focus
    // before this program started, or a compositor that sends none), the one whose window says it
    // is active.
    std::optional<TargetApp> activeApplication() const override;
    // The application other than this one whose object gained focus last, whether it still has
    // it or not, and when: the last other application the user was in.
    std::optional<AppActivation> lastOtherFocus() const override;

private:
    struct Focus {
        std::shared_ptr<AtspiAccessible> element;
        bool focused = false;
        quint64 order = 0;
        std::chrono::steady_clock::time_point gained;
        // The elements that gained focus before, newest first: getting the keyboard back (after a
        // shortcut's grab, say), a word processor reports the focus on the window around its text.
        std::vector<std::shared_ptr<AtspiAccessible>> earlier;
    };

    struct Focused {
        std::int32_t pid = 0;
        std::shared_ptr<AtspiAccessible> element;
    };

    static void onFocusChanged(AtspiEvent *event, void *tracker);
    std::optional<Focused> stillFocused() const;
    std::vector<std::pair<QString, Focus>> focusedByRecency() const;
    std::vector<std::pair<QString, Focus>> byRecency() const;
    TargetApp applicationOf(AtspiAccessible *element, std::int32_t pid) const;
    std::optional<std::int32_t> pidOf(const QString &busName, AtspiAccessible *element) const;
    std::shared_ptr<AtspiAccessible> searchFocused(std::int32_t pid);
    // searchFocused() once for the checks of one press: its answer stands while no focus moved.
    std::shared_ptr<AtspiAccessible> searchFocusedOnce(std::int32_t pid);
    // An application that let a call run into the timeout is not asked again while no focus moved.
    void noteUnanswered(std::int32_t pid, qint64 waitedMs);
    bool isUnanswered(std::int32_t pid) const;
    std::optional<TargetApp> searchActiveApplication() const;
    std::shared_ptr<AtspiAccessible> focusedTextWithin(const Focus &focus) const;

    // What was last learnt of one application without a focus event: when, and how many events
    // had arrived by then.
    struct Learnt {
        std::int32_t pid = 0;
        quint64 events = 0;
        std::chrono::steady_clock::time_point at;
        std::shared_ptr<AtspiAccessible> found;
    };
    bool stillStands(const std::optional<Learnt> &learnt, std::int32_t pid) const;

    AtspiEventListener *listener_ = nullptr;
    QHash<QString, Focus> byApplication_;
    mutable QHash<QString, std::int32_t> pids_;
    quint64 events_ = 0;
    std::int32_t ownPid_ = 0;
    std::optional<Learnt> lastSearch_;
    std::optional<Learnt> unanswered_;
};

} // namespace ww
