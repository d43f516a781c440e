#include "platform/linux/atspi/FocusTracker.h"

#include "platform/linux/atspi/AtspiSession.h"
#include "platform/linux/atspi/AtspiTextField.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <atspi/atspi.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace ww {

namespace {

constexpr const char *focusEvent = "object:state-changed:focused";
// Bounds the search of an application's tree: elements looked at, and time. A GTK 4 editor's text
// lies about 100 elements deep in the walk, at a few milliseconds each, many more on a busy machine;
// an application that lets one element's calls run into the timeout is not answering and ends it.
constexpr int searchElementLimit = 4000;
constexpr qint64 searchTimeLimitMs = 3 * accessibilityCallTimeout.count();
constexpr qint64 unansweredElementMs = libatspiTimeout.count() * 8 / 10;
// A press asks for the focus of its target several times within moments; what a search or an
// unanswered call taught stands that long, while no focus event arrived.
constexpr auto learntStands = std::chrono::seconds(5);
// Earlier focused elements kept per application, and how far up one is looked for in another.
constexpr size_t earlierFocusKept = 4;
constexpr int ancestorLimit = 32;

QString busNameOf(AtspiAccessible *element)
{
    const AtspiObject *object = ATSPI_OBJECT(element);
    return object->app && object->app->bus_name ? QString::fromUtf8(object->app->bus_name) : QString();
}

QString pathOf(AtspiAccessible *element)
{
    return QString::fromUtf8(ATSPI_OBJECT(element)->path);
}

std::shared_ptr<AtspiAccessible> retain(AtspiAccessible *element)
{
    return adoptAccessible(static_cast<AtspiAccessible *>(g_object_ref(element)));
}

bool hasState(AtspiAccessible *element, AtspiStateType state)
{
    AtspiStateSet *states = atspi_accessible_get_state_set(element);
    if (!states)
        return false;
    const bool has = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return has;
}

bool hasFocus(AtspiAccessible *element)
{
    return hasState(element, ATSPI_STATE_FOCUSED);
}

QString nameOf(AtspiAccessible *element)
{
    GError *error = nullptr;
    gchar *name = atspi_accessible_get_name(element, &error);
    g_clear_error(&error);
    const QString text = QString::fromUtf8(name);
    g_free(name);
    return text;
}

std::vector<std::shared_ptr<AtspiAccessible>> childrenOf(AtspiAccessible *parent)
{
    std::vector<std::shared_ptr<AtspiAccessible>> found;
    GError *error = nullptr;
    const gint count = atspi_accessible_get_child_count(parent, &error);
    if (error) {
        g_error_free(error);
        return found;
    }
    for (gint i = 0; i < count; ++i) {
        std::shared_ptr<AtspiAccessible> child = adoptAccessible(atspi_accessible_get_child_at_index(parent, i, &error));
        if (child)
            found.push_back(std::move(child));
        g_clear_error(&error);
    }
    return found;
}

bool isText(AtspiAccessible *element)
{
    AtspiText *text = atspi_accessible_get_text_iface(element);
    if (text)
        g_object_unref(text);
    return text != nullptr;
}

bool samePlace(AtspiAccessible *a, AtspiAccessible *b)
{
    return busNameOf(a) == busNameOf(b) && pathOf(a) == pathOf(b);
}

// Whether `inner` lies inside `outer`.
bool liesWithin(AtspiAccessible *inner, AtspiAccessible *outer)
{
    std::shared_ptr<AtspiAccessible> element = retain(inner);
    for (int level = 0; level < ancestorLimit && element; ++level) {
        GError *error = nullptr;
        element = adoptAccessible(atspi_accessible_get_parent(element.get(), &error));
        if (error) {
            g_error_free(error);
            return false;
        }
        if (element && samePlace(element.get(), outer))
            return true;
    }
    return false;
}

// Whether a window of this program has the keyboard now, by the X server's word. This program never
// tells accessibility that its field lost the focus with its window, so that word decides.
bool ownWindowHasFocus()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::focusWindow();
}

} // namespace

FocusTracker::FocusTracker()
    : ownPid_(static_cast<std::int32_t>(getpid()))
{
    if (!ensureAccessibilitySession())
        return;
    AtspiEventListener *listener = atspi_event_listener_new(&FocusTracker::onFocusChanged, this, nullptr);
    GError *error = nullptr;
    if (!atspi_event_listener_register(listener, focusEvent, &error)) {
        g_clear_error(&error);
        g_object_unref(listener);
        return;
    }
    listener_ = listener;
}

FocusTracker::~FocusTracker()
{
    if (!listener_)
        return;
    atspi_event_listener_deregister(listener_, focusEvent, nullptr);
    g_object_unref(listener_);
}

void FocusTracker::onFocusChanged(AtspiEvent *event, void *tracker)
{
    auto *self = static_cast<FocusTracker *>(tracker);
    // Only recorded here: a call from inside the event dispatch could wait on the sender.
    if (event->source) {
        const QString busName = busNameOf(event->source);
        Focus &focus = self->byApplication_[busName];
        if (event->detail1) {
            std::vector<std::shared_ptr<AtspiAccessible>> earlier = std::move(focus.earlier);
            if (focus.element && !samePlace(focus.element.get(), event->source))
                earlier.insert(earlier.begin(), focus.element);
            std::erase_if(earlier, [&](const auto &element) { return samePlace(element.get(), event->source); });
            if (earlier.size() > earlierFocusKept)
                earlier.resize(earlierFocusKept);
            focus = {retain(event->source), true, ++self->events_, std::chrono::steady_clock::now(), std::move(earlier)};
        } else if (focus.element && pathOf(focus.element.get()) == pathOf(event->source)) {
            focus.focused = false;
        }
    }
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

std::optional<std::int32_t> FocusTracker::pidOf(const QString &busName, AtspiAccessible *element) const
{
    if (const auto known = pids_.constFind(busName); known != pids_.constEnd())
        return *known;
    GError *error = nullptr;
    const guint pid = atspi_accessible_get_process_id(element, &error);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    pids_.insert(busName, static_cast<std::int32_t>(pid));
    return static_cast<std::int32_t>(pid);
}

std::vector<std::pair<QString, FocusTracker::Focus>> FocusTracker::byRecency() const
{
    std::vector<std::pair<QString, Focus>> all(byApplication_.constKeyValueBegin(), byApplication_.constKeyValueEnd());
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.second.order > b.second.order; });
    return all;
}

std::vector<std::pair<QString, FocusTracker::Focus>> FocusTracker::focusedByRecency() const
{
    std::vector<std::pair<QString, Focus>> focused = byRecency();
    std::erase_if(focused, [](const auto &entry) { return !entry.second.focused; });
    return focused;
}

bool FocusTracker::stillStands(const std::optional<Learnt> &learnt, std::int32_t pid) const
{
    return learnt && learnt->pid == pid && learnt->events == events_
           && std::chrono::steady_clock::now() - learnt->at < learntStands;
}

void FocusTracker::noteUnanswered(std::int32_t pid, qint64 waitedMs)
{
    if (waitedMs >= unansweredElementMs)
        unanswered_ = Learnt{pid, events_, std::chrono::steady_clock::now(), nullptr};
}

bool FocusTracker::isUnanswered(std::int32_t pid) const
{
    return stillStands(unanswered_, pid);
}

std::shared_ptr<AtspiAccessible> FocusTracker::searchFocusedOnce(std::int32_t pid)
{
    if (stillStands(lastSearch_, pid))
        return lastSearch_->found;
    std::shared_ptr<AtspiAccessible> found = searchFocused(pid);
    lastSearch_ = Learnt{pid, events_, std::chrono::steady_clock::now(), found};
    return found;
}

std::shared_ptr<AXTextField> FocusTracker::focusedTextField(std::int32_t pid)
{
    if (!listener_ || pid == ownPid_ || pid <= 0 || isUnanswered(pid))
        return nullptr;
    // A copy: the calls below let libatspi deliver events, which change the map.
    for (const auto &[busName, focus] : focusedByRecency()) {
        if (pidOf(busName, focus.element.get()) == pid) {
            QElapsedTimer asked;
            asked.start();
            std::shared_ptr<AtspiAccessible> text = focusedTextWithin(focus);
            noteUnanswered(pid, asked.elapsed());
            if (isUnanswered(pid))
                return nullptr;
            return std::make_shared<AtspiTextField>(std::move(text));
        }
    }
    std::shared_ptr<AtspiAccessible> found = searchFocusedOnce(pid);
    if (!found)
        return nullptr;
    byApplication_[busNameOf(found.get())] = {found, true, ++events_, std::chrono::steady_clock::now(), {}};
    return std::make_shared<AtspiTextField>(std::move(found));
}

std::optional<bool> FocusTracker::focusIsInTerminal(std::int32_t pid)
{
    if (!listener_ || pid == ownPid_ || pid <= 0 || isUnanswered(pid))
        return std::nullopt;
    std::shared_ptr<AtspiAccessible> element;
    for (const auto &[busName, focus] : focusedByRecency()) {
        if (pidOf(busName, focus.element.get()) == pid) {
            element = focus.element;
            break;
        }
    }
    if (!element)
        element = searchFocusedOnce(pid);
    if (!element || isUnanswered(pid))
        return std::nullopt;
    // A terminal's own focus can sit on a part of it.
    constexpr int levelsAround = 4;
    for (int level = 0; element && level <= levelsAround; ++level) {
        GError *error = nullptr;
        QElapsedTimer asked;
        asked.start();
        const AtspiRole role = atspi_accessible_get_role(element.get(), &error);
        if (error) {
            g_clear_error(&error);
            noteUnanswered(pid, asked.elapsed());
            return level == 0 ? std::nullopt : std::optional(false);
        }
        if (role == ATSPI_ROLE_TERMINAL)
            return true;
        if (role == ATSPI_ROLE_APPLICATION || role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW)
            break;
        AtspiAccessible *parent = atspi_accessible_get_parent(element.get(), &error);
        g_clear_error(&error);
        element = parent ? adoptAccessible(parent) : nullptr;
    }
    return false;
}

std::optional<FocusTracker::Focused> FocusTracker::stillFocused() const
{
    // Qt announces the focus an element gains but not the one it loses with its window: the element
    // is asked whether it still has it. This process is never asked (it would wait on itself): its
    // focus counts only while one of its windows has the keyboard.
    for (const auto &[busName, focus] : focusedByRecency()) {
        const std::optional<std::int32_t> pid = pidOf(busName, focus.element.get());
        if (pid && (*pid == ownPid_ ? ownWindowHasFocus() : hasFocus(focus.element.get())))
            return Focused{*pid, focus.element};
    }
    return std::nullopt;
}

std::optional<std::int32_t> FocusTracker::focusedApplicationPID() const
{
    const std::optional<Focused> focused = stillFocused();
    return focused ? std::optional(focused->pid) : std::nullopt;
}

std::optional<TargetApp> FocusTracker::activeApplication() const
{
    if (!listener_)
        return std::nullopt;
    if (const std::optional<Focused> focused = stillFocused()) {
        if (focused->pid == ownPid_)
            return TargetApp{QString(), ownPid_};
        return applicationOf(focused->element.get(), focused->pid);
    }
    return searchActiveApplication();
}

TargetApp FocusTracker::applicationOf(AtspiAccessible *element, std::int32_t pid) const
{
    const std::shared_ptr<AtspiAccessible> application = adoptAccessible(atspi_accessible_get_application(element, nullptr));
    return TargetApp{application ? nameOf(application.get()) : QString(), pid};
}

std::optional<AppActivation> FocusTracker::lastOtherFocus() const
{
    if (!listener_)
        return std::nullopt;
    for (const auto &[busName, focus] : byRecency()) {
        const std::optional<std::int32_t> pid = pidOf(busName, focus.element.get());
        if (pid && *pid != ownPid_ && *pid > 0)
            return AppActivation{applicationOf(focus.element.get(), *pid), focus.gained};
    }
    return std::nullopt;
}

std::optional<TargetApp> FocusTracker::searchActiveApplication() const
{
    const std::shared_ptr<AtspiAccessible> desktop = adoptAccessible(atspi_get_desktop(0));
    if (!desktop)
        return std::nullopt;
    for (const std::shared_ptr<AtspiAccessible> &application : childrenOf(desktop.get())) {
        const std::optional<std::int32_t> pid = pidOf(busNameOf(application.get()), application.get());
        if (!pid || *pid == ownPid_)
            continue;
        for (const std::shared_ptr<AtspiAccessible> &window : childrenOf(application.get())) {
            if (hasState(window.get(), ATSPI_STATE_ACTIVE))
                return TargetApp{nameOf(application.get()), *pid};
        }
    }
    return std::nullopt;
}

std::shared_ptr<AtspiAccessible> FocusTracker::focusedTextWithin(const Focus &focus) const
{
    // The text that had the focus before and still has it, inside the element reported now.
    if (isText(focus.element.get()))
        return focus.element;
    for (const std::shared_ptr<AtspiAccessible> &earlier : focus.earlier) {
        if (isText(earlier.get()) && hasFocus(earlier.get()) && liesWithin(earlier.get(), focus.element.get()))
            return earlier;
    }
    return focus.element;
}

std::shared_ptr<AtspiAccessible> FocusTracker::searchFocused(std::int32_t pid)
{
    const std::shared_ptr<AtspiAccessible> desktop = adoptAccessible(atspi_get_desktop(0));
    if (!desktop)
        return nullptr;
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<AtspiAccessible> application;
    for (std::shared_ptr<AtspiAccessible> &candidate : childrenOf(desktop.get())) {
        if (pidOf(busNameOf(candidate.get()), candidate.get()) == pid) {
            application = std::move(candidate);
            break;
        }
    }
    if (!application)
        return nullptr;
    // A focused element that is no text may hold the focused text: the search goes on inside it.
    std::shared_ptr<AtspiAccessible> around;
    std::vector<std::shared_ptr<AtspiAccessible>> pending{application};
    for (int examined = 0; !pending.empty() && examined < searchElementLimit; ++examined) {
        const qint64 elementStart = timer.elapsed();
        if (elementStart > searchTimeLimitMs) {
            noteUnanswered(pid, unansweredElementMs);
            return around;
        }
        std::shared_ptr<AtspiAccessible> element = std::move(pending.back());
        pending.pop_back();
        if (element != application && hasFocus(element.get())) {
            if (isText(element.get()))
                return element;
            around = element;
            pending.clear();
        }
        // Depth first, in the children's order.
        std::vector<std::shared_ptr<AtspiAccessible>> below = childrenOf(element.get());
        if (timer.elapsed() - elementStart >= unansweredElementMs) {
            noteUnanswered(pid, timer.elapsed() - elementStart);
            return around;
        }
        std::move(below.rbegin(), below.rend(), std::back_inserter(pending));
    }
    return around;
}

} // namespace ww
