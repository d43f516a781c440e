// Another application on the clipboard, for the clipboard tests.
//   own TEXT HTML IMAGE_FILE: offers the text, the HTML and the PNG file's bytes, prints "owned"
//   own-slowly TEXT MS [EXTRA]: offers the text (and EXTRA formats more), answering each request only
//     after MS milliseconds (a busy application), or never for "never"; prints "owned"
//   own-many N: offers a text and N formats more; prints "owned"
//   own-late TEXT: offers the text, and before each answer first sends the answer to an earlier
//     request of the same window (an owner catching up after a stall, when a new requestor window
//     took the old one's id), whose property the requestor has deleted since, and a tenth of a
//     second later its own; prints "owned"
//   own-stream MIB ANNOUNCED_MIB: offers one format of MIB MiB, handed in pieces (INCR) while
//     announcing only ANNOUNCED_MIB MiB; prints "owned"
//   own-partly TEXT FORMAT refuse|empty|silent: offers the text and FORMAT, and answers each request
//     for FORMAT by refusing it, with no bytes, or never; prints "owned"
//   own-copy TEXT HTML MODE [N]: offers the text and the HTML as a copy leaves them, answering as MODE
//     says: "prompt" at once; "stall" its list of formats at once and nothing else; "slow" each format
//     N ms late; "html-stops" the text at once and the HTML in pieces (INCR) that stop after two;
//     "html-huge" the text at once and N MiB of HTML in pieces; "text-huge" N MiB of text in
//     pieces; "html-only" the HTML alone, without a text; prints "owned"
//   dump: prints "format:<type> <size> <sha1>" for every format on the clipboard, then "end"
//   flood N: asks the clipboard's owner for its text N times at once, without waiting between the
//     requests, then prints "answered A refused R" once every request has had its answer, or after
//     a minute with what came
//   take-as PID: asks for the clipboard's text every 20 ms from a hidden window that claims process
//     PID as its own (a clipboard manager that lies); prints "watching", then "took TEXT" for each
//     text it got that differs from the last
//   front-as PID: shows a window that claims process PID as its own; prints "shown"
//   manage: stands in for the desktop's clipboard manager: owns CLIPBOARD_MANAGER and prints
//     "managing"; when the clipboard's owner asks it to keep the clipboard as it leaves (SAVE_TARGETS),
//     reads every format, owns the clipboard with them and prints "saved N" (N formats)
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QThread>
#include <QTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Holds every request for the clipboard's contents for a while before Qt answers it, or for good.
class SlowOwner final : public QAbstractNativeEventFilter {
public:
    explicit SlowOwner(int delayMs) : delayMs_(delayMs) {}

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t" ||
            (static_cast<const xcb_generic_event_t *>(message)->response_type & ~0x80) != XCB_SELECTION_REQUEST)
            return false;
        if (delayMs_ < 0)
            return true; // never answered
        QThread::msleep(static_cast<unsigned long>(delayMs_));
        return false;
    }

private:
    int delayMs_;
};

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return value;
}

// A window of no size that nobody sees, to own a selection or take its answers.
xcb_window_t hiddenWindow(xcb_connection_t *c)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    return window;
}

// Makes `window` the owner of `selection`; false when another client has it still.
bool takeSelection(xcb_connection_t *c, xcb_window_t window, xcb_atom_t selection)
{
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const bool owned = owner && owner->owner == window;
    std::free(owner);
    return owned;
}

// The answer to `request`, its data in `property` (none: refused).
xcb_selection_notify_event_t answerTo(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    return notify;
}

// Sends `count` requests for the clipboard's text on a connection of its own and counts the answers.
int flood(int count)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_window_t window = hiddenWindow(c);
    const xcb_atom_t clipboard = internAtom(c, "CLIPBOARD");
    const xcb_atom_t text = internAtom(c, "UTF8_STRING");
    const xcb_atom_t property = internAtom(c, "WORDWARDEN_FLOOD");
    for (int i = 0; i < count; ++i)
        xcb_convert_selection(c, window, clipboard, text, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    int answered = 0;
    int refused = 0;
    QElapsedTimer waited;
    waited.start();
    while (answered + refused < count && waited.elapsed() < 60'000) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                break;
            QThread::msleep(5);
            continue;
        }
        if ((event->response_type & ~0x80) == XCB_SELECTION_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            ++(notify->property == XCB_NONE ? refused : answered);
        }
        std::free(event);
    }
    std::printf("answered %d refused %d\n", answered, refused);
    std::fflush(stdout);
    xcb_disconnect(c);
    return 0;
}

// A window of this client that says it is process `pid`'s, hidden or shown.
xcb_window_t claimingWindow(xcb_connection_t *c, std::uint32_t pid, bool shown)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = shown ? xcb_generate_id(c) : hiddenWindow(c);
    if (shown) {
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        const char name[] = "claims another process";
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, internAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    if (shown)
        xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

int frontAs(std::uint32_t pid)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    claimingWindow(c, pid, true);
    std::printf("shown\n");
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c))
        std::free(event);
    xcb_disconnect(c);
    return 0;
}

int takeAs(std::uint32_t pid)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_window_t window = claimingWindow(c, pid, false);
    const xcb_atom_t clipboard = internAtom(c, "CLIPBOARD");
    const xcb_atom_t text = internAtom(c, "UTF8_STRING");
    const xcb_atom_t property = internAtom(c, "WORDWARDEN_TAKEN");
    std::printf("watching\n");
    std::fflush(stdout);
    QByteArray last;
    QElapsedTimer sinceAsked;
    while (!xcb_connection_has_error(c)) {
        if (!sinceAsked.isValid() || sinceAsked.elapsed() >= 20) {
            xcb_convert_selection(c, window, clipboard, text, property, XCB_CURRENT_TIME);
            xcb_flush(c);
            sinceAsked.start();
        }
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            QThread::msleep(2);
            continue;
        }
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
        if ((event->response_type & ~0x80) == XCB_SELECTION_NOTIFY && notify->property != XCB_NONE) {
            const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
                xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr),
                &std::free);
            const QByteArray taken = reply ? QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                                        xcb_get_property_value_length(reply.get()))
                                           : QByteArray();
            if (taken != last) {
                std::printf("took %s\n", taken.constData());
                std::fflush(stdout);
                last = taken;
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    return 0;
}

// A format handed to one requestor in pieces (INCR) of 256 KiB, each once the requestor took the
// last; the announcement says `announced` bytes, which the protocol makes a lower bound only.
class PiecesTransfer {
public:
    PiecesTransfer(xcb_atom_t format, qint64 bytes, qint64 piecesBeforeStop) : format_(format), bytes_(bytes), stopAfter_(piecesBeforeStop) {}

    void start(xcb_connection_t *c, const xcb_selection_request_event_t &request, xcb_atom_t incr, std::uint32_t announced)
    {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, incr, 32, 1, &announced);
        requestor_ = request.requestor;
        property_ = request.property;
        sent_ = 0;
        pieces_ = 0;
    }

    // The next piece once the requestor took the last; the piece of no bytes ends the transfer. A
    // transfer that stops after some pieces sends none after them.
    void onPropertyNotify(xcb_connection_t *c, const xcb_property_notify_event_t &change)
    {
        if (change.state != XCB_PROPERTY_DELETE || change.window != requestor_ || change.atom != property_ ||
            pieces_ == stopAfter_)
            return;
        const auto size = static_cast<std::uint32_t>(std::min<qint64>(piece_.size(), bytes_ - sent_));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor_, property_, format_, 8, size, piece_.data());
        sent_ += size;
        ++pieces_;
        if (size == 0)
            requestor_ = XCB_WINDOW_NONE;
    }

private:
    const std::vector<char> piece_ = std::vector<char>(256 * 1024, 'w');
    xcb_atom_t format_;
    qint64 bytes_;
    qint64 stopAfter_; // -1: never
    xcb_window_t requestor_ = XCB_WINDOW_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    qint64 sent_ = 0;
    qint64 pieces_ = 0;
};

// Owns the clipboard on a bare connection from a hidden window and prints "owned", then hands each
// request to `answer` (true: the answer is sent as it was prepared) and each property change to
// `changed`, until another owner takes the clipboard.
template <typename Answer, typename Changed>
int ownOnBareConnection(xcb_connection_t *c, Answer answer, Changed changed)
{
    const xcb_window_t window = hiddenWindow(c);
    if (!takeSelection(c, window, internAtom(c, "CLIPBOARD")))
        return 2;
    std::printf("owned\n");
    std::fflush(stdout);
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        const int type = event->response_type & ~0x80;
        if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        }
        if (type == XCB_SELECTION_REQUEST) {
            const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t notify = answerTo(*request, request->property);
            if (answer(*request, notify))
                xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        } else if (type == XCB_PROPERTY_NOTIFY) {
            changed(*reinterpret_cast<const xcb_property_notify_event_t *>(event));
        }
        std::free(event);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}

// Offers one format of `bytes` bytes, handed in pieces while announcing `announced`.
int ownStream(qint64 bytes, quint32 announced)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_atom_t targets = internAtom(c, "TARGETS");
    const xcb_atom_t incr = internAtom(c, "INCR");
    const xcb_atom_t format = internAtom(c, "application/x-wordwarden-stream");
    PiecesTransfer transfer(format, bytes, -1);
    return ownOnBareConnection(
        c,
        [&](const xcb_selection_request_event_t &request, xcb_selection_notify_event_t &notify) {
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, format};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32, 2, offered);
            } else if (request.target == format) {
                transfer.start(c, request, incr, announced);
            } else {
                notify.property = XCB_ATOM_NONE;
            }
            return true;
        },
        [&](const xcb_property_notify_event_t &change) { transfer.onPropertyNotify(c, change); });
}

// Offers the text (UTF8_STRING) and the HTML as a copy leaves them, each answered as `mode` says.
int ownCopy(const QByteArray &text, const QByteArray &html, const QByteArray &mode, int n)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_atom_t targets = internAtom(c, "TARGETS");
    const xcb_atom_t incr = internAtom(c, "INCR");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    const xcb_atom_t htmlFormat = internAtom(c, "text/html");
    const bool inPieces = mode == "html-stops" || mode == "html-huge";
    const bool textInPieces = mode == "text-huge";
    const qint64 htmlBytes = mode == "html-huge" ? qint64{n} * 1024 * 1024 : qint64{1024} * 1024;
    const qint64 hugeBytes = textInPieces ? qint64{n} * 1024 * 1024 : htmlBytes;
    PiecesTransfer transfer(textInPieces ? utf8 : htmlFormat, hugeBytes, mode == "html-stops" ? 2 : -1);
    const auto give = [&](const xcb_selection_request_event_t &request, xcb_atom_t type, const QByteArray &bytes) {
        if (mode == "slow")
            QThread::msleep(static_cast<unsigned long>(n));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, type, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.constData());
    };
    return ownOnBareConnection(
        c,
        [&](const xcb_selection_request_event_t &request, xcb_selection_notify_event_t &notify) {
            if (request.target == targets && mode == "html-only") {
                const xcb_atom_t offered[] = {targets, htmlFormat};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32, 2, offered);
            } else if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8, htmlFormat};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32, 3, offered);
            } else if (mode == "stall") {
                return false;
            } else if (request.target == utf8 && textInPieces) {
                transfer.start(c, request, incr, static_cast<std::uint32_t>(hugeBytes));
            } else if (request.target == utf8 && mode != "html-only") {
                give(request, utf8, text);
            } else if (request.target == htmlFormat && inPieces) {
                transfer.start(c, request, incr, static_cast<std::uint32_t>(htmlBytes));
            } else if (request.target == htmlFormat) {
                give(request, htmlFormat, html);
            } else {
                notify.property = XCB_ATOM_NONE;
            }
            return true;
        },
        [&](const xcb_property_notify_event_t &change) { transfer.onPropertyNotify(c, change); });
}

// One format of the clipboard as a manager keeps it: the bytes and how the owner typed them.
struct KeptFormat {
    xcb_atom_t target = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    std::uint8_t format = 8;
    std::vector<char> data;
};

// Asks the clipboard's owner for `target` into `property` of `window` and reads the answer; none when
// refused, not answered within 3 s, or handed in pieces (which no test's small clipboard needs).
std::optional<KeptFormat> convertClipboard(xcb_connection_t *c, xcb_window_t window, xcb_atom_t clipboard,
                                           xcb_atom_t target, xcb_atom_t property, xcb_atom_t incr)
{
    xcb_delete_property(c, window, property);
    xcb_convert_selection(c, window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    QElapsedTimer waited;
    waited.start();
    bool answered = false;
    while (!answered && waited.elapsed() < 3000) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c))
                return std::nullopt;
            QThread::msleep(2);
            continue;
        }
        if ((event->response_type & ~0x80) == XCB_SELECTION_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
            if (notify->requestor == window && notify->target == target) {
                answered = true;
                if (notify->property == XCB_ATOM_NONE) {
                    std::free(event);
                    return std::nullopt;
                }
            }
        }
        std::free(event); // nothing else is asked of this client while it reads
    }
    if (!answered)
        return std::nullopt;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 28), nullptr),
        &std::free);
    if (!reply || reply->type == incr || reply->type == XCB_ATOM_NONE)
        return std::nullopt;
    const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return KeptFormat{target, reply->type, reply->format, std::vector<char>(bytes, bytes + length)};
}

// The clipboard manager's side of the protocol by which an owner that leaves hands its clipboard on.
int manage()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_window_t window = hiddenWindow(c);
    const xcb_atom_t clipboard = internAtom(c, "CLIPBOARD");
    const xcb_atom_t manager = internAtom(c, "CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = internAtom(c, "SAVE_TARGETS");
    const xcb_atom_t targets = internAtom(c, "TARGETS");
    const xcb_atom_t unsaved[] = {targets, saveTargets, internAtom(c, "MULTIPLE"), internAtom(c, "TIMESTAMP"),
                                  internAtom(c, "DELETE")};
    const xcb_atom_t incr = internAtom(c, "INCR");
    const xcb_atom_t property = internAtom(c, "WORDWARDEN_KEPT");
    if (!takeSelection(c, window, manager))
        return 2;
    std::printf("managing\n");
    std::fflush(stdout);
    std::vector<KeptFormat> kept;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST) {
            std::free(event);
            continue;
        }
        const auto request = *reinterpret_cast<const xcb_selection_request_event_t *>(event);
        std::free(event);
        xcb_selection_notify_event_t notify = answerTo(request, XCB_ATOM_NONE);
        if (request.selection == manager && request.target == saveTargets) {
            kept.clear();
            if (const std::optional<KeptFormat> offered = convertClipboard(c, window, clipboard, targets, property, incr)) {
                const auto *atoms = reinterpret_cast<const xcb_atom_t *>(offered->data.data());
                for (std::size_t i = 0; i < offered->data.size() / sizeof(xcb_atom_t); ++i) {
                    if (std::find(std::begin(unsaved), std::end(unsaved), atoms[i]) != std::end(unsaved))
                        continue;
                    if (std::optional<KeptFormat> format = convertClipboard(c, window, clipboard, atoms[i], property, incr))
                        kept.push_back(std::move(*format));
                }
            }
            xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
            notify.property = request.property;
            std::printf("saved %d\n", static_cast<int>(kept.size()));
            std::fflush(stdout);
        } else if (request.selection == clipboard && request.target == targets) {
            std::vector<xcb_atom_t> offered{targets};
            for (const KeptFormat &format : kept)
                offered.push_back(format.target);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(offered.size()), offered.data());
            notify.property = request.property;
        } else if (request.selection == clipboard) {
            const auto format = std::find_if(kept.begin(), kept.end(), [&](const KeptFormat &f) { return f.target == request.target; });
            if (format != kept.end()) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, format->type, format->format,
                                    static_cast<std::uint32_t>(format->data.size() / (format->format / 8)), format->data.data());
                notify.property = request.property;
            }
        }
        xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}

// Answers the requests for one format itself: refused, with no bytes, or never.
class OneFormatAnswer final : public QAbstractNativeEventFilter {
public:
    OneFormatAnswer(const QByteArray &format, QByteArray answer) : answer_(std::move(answer))
    {
        xcb_connection_t *c = connection();
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(format.size()), format.constData()), nullptr),
            &std::free);
        atom_ = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType != "xcb_generic_event_t" || (event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
            return false;
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        if (request->target != atom_)
            return false;
        if (answer_ == "silent")
            return true;
        xcb_connection_t *c = connection();
        xcb_selection_notify_event_t notify = answerTo(*request, XCB_ATOM_NONE);
        if (answer_ == "empty") {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, request->property, request->target, 8, 0, nullptr);
            notify.property = request->property;
        }
        xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&notify));
        xcb_flush(c);
        return true;
    }

private:
    static xcb_connection_t *connection()
    {
        return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }

    QByteArray answer_;
    xcb_atom_t atom_ = XCB_ATOM_NONE;
};

// Before Qt answers a request, answers one the same window made earlier: the same format and
// property, an earlier time, and the property no longer there.
class EarlierAnswerFirst final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType != "xcb_generic_event_t" || (event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
            return false;
        const auto *request = reinterpret_cast<const xcb_selection_request_event_t *>(event);
        xcb_selection_notify_event_t earlier = answerTo(*request, request->property);
        earlier.time = request->time - 1;
        xcb_connection_t *c = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&earlier));
        xcb_flush(c);
        // The requestor looks at its property before this request's answer fills it.
        QThread::msleep(100);
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "flood") == 0)
        return flood(std::atoi(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "take-as") == 0)
        return takeAs(static_cast<std::uint32_t>(std::atoll(argv[2])));
    if (argc == 3 && std::strcmp(argv[1], "front-as") == 0)
        return frontAs(static_cast<std::uint32_t>(std::atoll(argv[2])));
    if (argc == 2 && std::strcmp(argv[1], "manage") == 0)
        return manage();
    if (argc == 4 && std::strcmp(argv[1], "own-stream") == 0)
        return ownStream(std::atoll(argv[2]) * 1024 * 1024, static_cast<quint32>(std::atoll(argv[3]) * 1024 * 1024));
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "own-copy") == 0)
        return ownCopy(argv[2], argv[3], argv[4], argc == 6 ? std::atoi(argv[5]) : 0);
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QClipboard *clipboard = QApplication::clipboard();
    if (arguments.value(1) == "own" && arguments.size() == 5) {
        QFile image(arguments[4]);
        if (!image.open(QIODevice::ReadOnly))
            return 2;
        auto *data = new QMimeData;
        data->setText(arguments[2]);
        data->setHtml(arguments[3]);
        data->setData("image/png", image.readAll());
        clipboard->setMimeData(data);
        std::printf("owned\n");
        std::fflush(stdout);
        return application.exec();
    }
    if (arguments.value(1) == "own-slowly" && (arguments.size() == 4 || arguments.size() == 5)) {
        SlowOwner slow(arguments[3] == "never" ? -1 : arguments[3].toInt());
        application.installNativeEventFilter(&slow);
        auto *data = new QMimeData;
        data->setText(arguments[2]);
        for (int extra = 0; extra < arguments.value(4).toInt(); ++extra)
            data->setData(QStringLiteral("application/x-wordwarden-extra-%1").arg(extra), "more");
        clipboard->setMimeData(data);
        std::printf("owned\n");
        std::fflush(stdout);
        return application.exec();
    }
    if (arguments.value(1) == "own-many" && arguments.size() == 3) {
        auto *data = new QMimeData;
        data->setText(QStringLiteral("words"));
        for (int extra = 0; extra < arguments[2].toInt(); ++extra)
            data->setData(QStringLiteral("application/x-wordwarden-format-%1").arg(extra), "more");
        clipboard->setMimeData(data);
        std::printf("owned\n");
        std::fflush(stdout);
        return application.exec();
    }
    if (arguments.value(1) == "own-late" && arguments.size() == 3) {
        EarlierAnswerFirst earlier;
        application.installNativeEventFilter(&earlier);
        auto *data = new QMimeData;
        data->setText(arguments[2]);
        clipboard->setMimeData(data);
        std::printf("owned\n");
        std::fflush(stdout);
        return application.exec();
    }
    if (arguments.value(1) == "own-partly" && arguments.size() == 5) {
        OneFormatAnswer answer(arguments[3].toUtf8(), arguments[4].toUtf8());
        application.installNativeEventFilter(&answer);
        auto *data = new QMimeData;
        data->setText(arguments[2]);
        data->setData(arguments[3], "bytes it never gives");
        clipboard->setMimeData(data);
        std::printf("owned\n");
        std::fflush(stdout);
        return application.exec();
    }
    if (arguments.value(1) == "dump") {
        QTimer::singleShot(0, [clipboard] {
            const QMimeData *data = clipboard->mimeData();
            for (const QString &format : data->formats()) {
                const QByteArray bytes = data->data(format);
                std::printf("format:%s %lld %s\n", qPrintable(format), static_cast<long long>(bytes.size()),
                            QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().constData());
            }
            std::printf("end\n");
            std::fflush(stdout);
            QApplication::quit();
        });
        return application.exec();
    }
    return 1;
}
