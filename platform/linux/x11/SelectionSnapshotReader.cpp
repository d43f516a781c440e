#include "platform/linux/x11/SelectionSnapshotReader.h"

#include <QLoggingCategory>
#include <QPromise>
#include <QSet>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <variant>

namespace ww::x11 {

namespace {

Q_LOGGING_CATEGORY(snapshotLog, "wordwarden.clipboard")

using Clock = std::chrono::steady_clock;
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The list of formats travels as atoms; more than this many bytes of it is no list we read.
constexpr qsizetype maxTargetsBytes = 64 * 1024;
// How often a wait looks whether the read was stopped.
constexpr int stopCheckMs = 50;

// Why a read gave no snapshot: its warning's words, never the contents.
enum class Failure { silent, tooSlow, tooLarge, tooMany, stopped, lost };

const char *describe(Failure failure)
{
    switch (failure) {
    case Failure::silent:
        return "the owner did not answer in time";
    case Failure::tooSlow:
        return "the owner took longer than a snapshot may";
    case Failure::tooLarge:
        return "its contents are larger than a snapshot holds";
    case Failure::tooMany:
        return "it offers more formats than a snapshot holds";
    case Failure::stopped:
        return "the read was stopped";
    case Failure::lost:
        return "the connection to the X server broke";
    }
    return "";
}

struct Refused {};
// An owner's answer for one format: its bytes, its refusal, or what ends the whole read.
using Answer = std::variant<QByteArray, Refused, Failure>;

struct Connection {
    xcb_connection_t *handle;
    ~Connection() { xcb_disconnect(handle); }
};

// The atoms a read needs, asked for in one go.
struct Atoms {
    xcb_atom_t clipboard, targets, incr, utf8, text, property, clock;
    QSet<xcb_atom_t> protocol; // formats that describe the transfer

    explicit Atoms(xcb_connection_t *c)
    {
        static const char *const names[] = {"CLIPBOARD", "TARGETS", "INCR", "UTF8_STRING", "TEXT", "WORDWARDEN_SNAPSHOT",
                                            "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", "DELETE", "INSERT_SELECTION",
                                            "INSERT_PROPERTY", "WORDWARDEN_CLOCK"};
        constexpr std::size_t count = std::size(names);
        xcb_intern_atom_cookie_t cookies[count];
        for (std::size_t i = 0; i < count; ++i)
            cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        xcb_atom_t found[count];
        for (std::size_t i = 0; i < count; ++i) {
            const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
            found[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        clipboard = found[0];
        targets = found[1];
        incr = found[2];
        utf8 = found[3];
        text = found[4];
        property = found[5];
        clock = found[12];
        protocol = {found[1], found[6], found[7], found[8], found[9], found[10], found[11]};
    }
};

// One requestor window's conversations with the owner, one format at a time, as the ICCCM has
// them: the answer in a property of the window, or announced there (INCR) and handed in pieces.
class Transfer {
public:
    Transfer(xcb_connection_t *c, xcb_atom_t selection, const Atoms &atoms, std::chrono::milliseconds answer,
             Clock::time_point deadline, std::stop_token stop)
        : c_(c), selection_(selection), atoms_(atoms), answer_(answer), deadline_(deadline), stop_(std::move(stop))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window_ = xcb_generate_id(c);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }

    // The owner's answer for `target`, of at most `maxBytes`.
    Answer fetch(xcb_atom_t target, qsizetype maxBytes)
    {
        if (const std::optional<Failure> failure = learnServerTime())
            return *failure;
        xcb_delete_property(c_, window_, atoms_.property);
        xcb_convert_selection(c_, window_, selection_, target, atoms_.property, time_);
        xcb_flush(c_);
        // An owner that catches up late answers a request of an earlier read, whose window may have
        // had this one's id: that answer carries the earlier request's time. Owners that echo no time
        // at all give CurrentTime.
        const std::variant<Reply<xcb_generic_event_t>, Failure> notified = awaitEvent([&](const xcb_generic_event_t &event) {
            if ((event.response_type & ~0x80) != XCB_SELECTION_NOTIFY)
                return false;
            const auto &notify = reinterpret_cast<const xcb_selection_notify_event_t &>(event);
            return notify.requestor == window_ && notify.selection == selection_ && notify.target == target &&
                   (notify.time == time_ || notify.time == XCB_CURRENT_TIME);
        });
        if (const Failure *failure = std::get_if<Failure>(&notified))
            return *failure;
        const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(std::get<0>(notified).get());
        if (notify->property == XCB_ATOM_NONE)
            return Refused{};
        xcb_atom_t type = XCB_ATOM_NONE;
        Answer answer = take(maxBytes, &type);
        if (type == atoms_.incr && std::holds_alternative<QByteArray>(answer))
            return takeInPieces(std::get<QByteArray>(answer), maxBytes);
        return answer;
    }

private:
    using Property = Reply<xcb_get_property_reply_t>;

    // The server's time, once, for the requests to carry: a property of the window changed by
    // nothing gives it back in its notice.
    std::optional<Failure> learnServerTime()
    {
        if (time_ != XCB_CURRENT_TIME)
            return std::nullopt;
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, atoms_.clock, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c_);
        const std::variant<Reply<xcb_generic_event_t>, Failure> changed = awaitEvent([&](const xcb_generic_event_t &event) {
            if ((event.response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
            return change.window == window_ && change.atom == atoms_.clock;
        });
        if (const Failure *failure = std::get_if<Failure>(&changed))
            return *failure;
        time_ = reinterpret_cast<const xcb_property_notify_event_t *>(std::get<0>(changed).get())->time;
        return std::nullopt;
    }

    // The property whole, deleted, when it holds at most `maxBytes`.
    std::variant<Property, Failure> takeProperty(qsizetype maxBytes)
    {
        const auto words = static_cast<std::uint32_t>(maxBytes / 4 + 1);
        Property reply(
            xcb_get_property_reply(c_, xcb_get_property(c_, 1, window_, atoms_.property, XCB_GET_PROPERTY_TYPE_ANY, 0, words), nullptr),
            &std::free);
        if (!reply)
            return Failure::lost;
        if (reply->bytes_after > 0 || xcb_get_property_value_length(reply.get()) > maxBytes)
            return Failure::tooLarge;
        return reply;
    }

    static QByteArray bytesOf(const Property &property)
    {
        return QByteArray(static_cast<const char *>(xcb_get_property_value(property.get())),
                          xcb_get_property_value_length(property.get()));
    }

    Answer take(qsizetype maxBytes, xcb_atom_t *type)
    {
        const std::variant<Property, Failure> property = takeProperty(maxBytes);
        if (const Failure *failure = std::get_if<Failure>(&property))
            return *failure;
        *type = std::get<Property>(property)->type;
        return bytesOf(std::get<Property>(property));
    }

    // After an INCR announcement (taking it asked for the first piece): every piece until the one
    // of no bytes. The announced size is a lower bound only, so each piece is measured too.
    Answer takeInPieces(const QByteArray &announcement, qsizetype maxBytes)
    {
        std::uint32_t announced = 0;
        if (announcement.size() >= 4)
            std::memcpy(&announced, announcement.constData(), sizeof announced);
        if (announced > maxBytes)
            return Failure::tooLarge;
        // The pieces stay as the server's replies until the last: no copy while the bound may fail.
        std::vector<Property> pieces;
        qsizetype total = 0;
        for (;;) {
            const std::variant<Reply<xcb_generic_event_t>, Failure> changed = awaitEvent([&](const xcb_generic_event_t &event) {
                if ((event.response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto &change = reinterpret_cast<const xcb_property_notify_event_t &>(event);
                return change.window == window_ && change.atom == atoms_.property && change.state == XCB_PROPERTY_NEW_VALUE;
            });
            if (const Failure *failure = std::get_if<Failure>(&changed))
                return *failure;
            std::variant<Property, Failure> piece = takeProperty(maxBytes - total);
            if (const Failure *failure = std::get_if<Failure>(&piece))
                return *failure;
            const int size = xcb_get_property_value_length(std::get<Property>(piece).get());
            if (size == 0)
                break;
            total += size;
            pieces.push_back(std::move(std::get<Property>(piece)));
        }
        QByteArray whole;
        whole.reserve(total);
        for (const Property &piece : pieces)
            whole.append(static_cast<const char *>(xcb_get_property_value(piece.get())),
                         xcb_get_property_value_length(piece.get()));
        return whole;
    }

    // The next event `wanted` takes, within one answer's time and the whole read's.
    template <typename Wanted>
    std::variant<Reply<xcb_generic_event_t>, Failure> awaitEvent(Wanted wanted)
    {
        const Clock::time_point until = std::min(Clock::now() + answer_, deadline_);
        for (;;) {
            // An owner quick with each answer still has only the snapshot's time in all.
            if (Clock::now() >= deadline_)
                return Failure::tooSlow;
            while (xcb_generic_event_t *raw = xcb_poll_for_event(c_)) {
                Reply<xcb_generic_event_t> event(raw, &std::free);
                if (wanted(*event))
                    return event;
            }
            if (xcb_connection_has_error(c_))
                return Failure::lost;
            if (stop_.stop_requested())
                return Failure::stopped;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0)
                return Clock::now() >= deadline_ ? Failure::tooSlow : Failure::silent;
            pollfd descriptor{xcb_get_file_descriptor(c_), POLLIN, 0};
            ::poll(&descriptor, 1, static_cast<int>(std::min<long long>(left, stopCheckMs)));
        }
    }

    xcb_connection_t *c_;
    xcb_atom_t selection_;
    const Atoms &atoms_;
    std::chrono::milliseconds answer_;
    Clock::time_point deadline_;
    std::stop_token stop_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
};

// One format of the snapshot: its name as Qt gives it, and the atom it is asked for by.
struct Format {
    QString name;
    xcb_atom_t target;
};

// The offered atoms as formats, in offered order. The names of plain text are one format, asked
// for by the name that says its encoding best, as Qt reads it (else by "text/plain" itself); the
// others keep their own name.
std::variant<QList<Format>, Failure> formatsOf(xcb_connection_t *c, const QByteArray &offered, const Atoms &atoms,
                                               int maxFormats)
{
    QList<xcb_atom_t> contents;
    for (qsizetype at = 0; at + 4 <= offered.size(); at += 4) {
        xcb_atom_t atom = XCB_ATOM_NONE;
        std::memcpy(&atom, offered.constData() + at, sizeof atom);
        // A picture or a bitmap offered as itself is the owner's own resource on the server.
        if (atom == XCB_ATOM_NONE || atoms.protocol.contains(atom) || atom == XCB_ATOM_PIXMAP ||
            atom == XCB_ATOM_BITMAP || contents.contains(atom))
            continue;
        if (contents.size() == maxFormats)
            return Failure::tooMany;
        contents.append(atom);
    }
    QList<xcb_get_atom_name_cookie_t> cookies;
    for (const xcb_atom_t atom : contents)
        cookies.append(xcb_get_atom_name(c, atom));
    const xcb_atom_t textTargets[] = {atoms.utf8, XCB_ATOM_STRING, atoms.text};
    QList<Format> formats;
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, cookies[i], nullptr), &std::free);
        if (!reply)
            return Failure::lost;
        const QString name =
            QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
        const bool isText = std::find(std::begin(textTargets), std::end(textTargets), contents[i]) != std::end(textTargets);
        if (!isText && !isClipboardContent(name))
            continue;
        Format format{isText ? QStringLiteral("text/plain") : name, contents[i]};
        const auto same = std::find_if(formats.begin(), formats.end(), [&](const Format &f) { return f.name == format.name; });
        if (same == formats.end())
            formats.append(format);
    }
    for (Format &format : formats) {
        if (format.name != QLatin1String("text/plain"))
            continue;
        const auto best = std::find_if(std::begin(textTargets), std::end(textTargets),
                                       [&](xcb_atom_t atom) { return contents.contains(atom); });
        if (best != std::end(textTargets))
            format.target = *best;
    }
    return formats;
}

// Plain text as UTF-8, as Qt gives it: without a closing NUL, Latin-1 names converted.
QByteArray plainText(QByteArray bytes, xcb_atom_t target, const Atoms &atoms)
{
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    if (target == XCB_ATOM_STRING || target == atoms.text)
        return QString::fromLatin1(bytes).toUtf8();
    return bytes;
}

xcb_atom_t selectionAtom(const Atoms &atoms, Selection selection)
{
    return selection == Selection::clipboard ? atoms.clipboard : xcb_atom_t{XCB_ATOM_PRIMARY};
}

// What the owner of a selection offers: its formats; Refused when nobody owns it or it names none.
using Offer = std::variant<QList<Format>, Refused, Failure>;

Offer offerOf(xcb_connection_t *c, Selection selection, const Atoms &atoms, Transfer &transfer, int maxFormats)
{
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selectionAtom(atoms, selection)), nullptr), &std::free);
    if (!owner)
        return Failure::lost;
    if (owner->owner == XCB_WINDOW_NONE)
        return Refused{};
    const Answer offered = transfer.fetch(atoms.targets, maxTargetsBytes);
    if (const Failure *failure = std::get_if<Failure>(&offered))
        return *failure == Failure::tooLarge ? Failure::tooMany : *failure;
    if (std::holds_alternative<Refused>(offered) || std::get<QByteArray>(offered).isEmpty())
        return Refused{};
    std::variant<QList<Format>, Failure> formats = formatsOf(c, std::get<QByteArray>(offered), atoms, maxFormats);
    if (const Failure *failure = std::get_if<Failure>(&formats))
        return *failure;
    return std::move(std::get<QList<Format>>(formats));
}

std::optional<PasteboardSnapshot> failed(Failure failure)
{
    qCWarning(snapshotLog).nospace() << "the clipboard is not borrowed: " << describe(failure);
    return std::nullopt;
}

// What a copy gives where `what` of it could not be read: nothing, and whether that was its size or
// its owner. The reason goes to the journal, never the words.
CopiedContents notCopied(Failure failure, const char *what)
{
    qCWarning(snapshotLog).nospace() << "the copy's " << what << " is not read: " << describe(failure);
    CopiedContents copied;
    copied.noText = failure == Failure::tooLarge ? CopiedContents::NoText::tooLarge : CopiedContents::NoText::notHandedOver;
    return copied;
}

} // namespace

bool isClipboardContent(const QString &format)
{
    static const QStringList protocol{QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"), QStringLiteral("TIMESTAMP"),
                                      QStringLiteral("SAVE_TARGETS"), QStringLiteral("DELETE"),
                                      QStringLiteral("INSERT_SELECTION"), QStringLiteral("INSERT_PROPERTY"),
                                      QStringLiteral("application/x-qt-image")};
    return !format.isEmpty() && !protocol.contains(format);
}

std::optional<PasteboardSnapshot> readSelectionSnapshot(const QByteArray &displayName, Selection selection,
                                                       const SnapshotBounds &bounds, std::stop_token stop)
{
    const Connection connection{xcb_connect(displayName.constData(), nullptr)};
    if (xcb_connection_has_error(connection.handle))
        return failed(Failure::lost);
    const Atoms atoms(connection.handle);
    Transfer transfer(connection.handle, selectionAtom(atoms, selection), atoms, bounds.answer, Clock::now() + bounds.whole,
                      std::move(stop));
    const Offer offer = offerOf(connection.handle, selection, atoms, transfer, bounds.formats);
    if (const Failure *failure = std::get_if<Failure>(&offer))
        return failed(*failure);
    // An owner that names no format (or none at all) has nothing to put back.
    if (std::holds_alternative<Refused>(offer))
        return PasteboardSnapshot{};

    QList<PasteboardSnapshot::Entry> entries;
    qsizetype taken = 0;
    for (const Format &format : std::get<QList<Format>>(offer)) {
        Answer answer = transfer.fetch(format.target, bounds.bytes - taken);
        if (const Failure *failure = std::get_if<Failure>(&answer))
            return failed(*failure);
        if (std::holds_alternative<Refused>(answer))
            continue; // it has no such data: nothing to put back
        QByteArray &bytes = std::get<QByteArray>(answer);
        taken += bytes.size();
        if (format.name == QLatin1String("text/plain"))
            bytes = plainText(std::move(bytes), format.target, atoms);
        entries.append({format.name, std::move(bytes)});
    }
    PasteboardSnapshot snapshot;
    snapshot.items.append(entries);
    return snapshot;
}

CopiedContents readCopiedContents(const QByteArray &displayName, Selection selection, const CopyBounds &bounds,
                                  std::stop_token stop)
{
    const Connection connection{xcb_connect(displayName.constData(), nullptr)};
    if (xcb_connection_has_error(connection.handle))
        return notCopied(Failure::lost, "its text");
    const Atoms atoms(connection.handle);
    Transfer transfer(connection.handle, selectionAtom(atoms, selection), atoms, bounds.answer, Clock::now() + bounds.whole,
                      std::move(stop));
    const Offer offer = offerOf(connection.handle, selection, atoms, transfer, SnapshotBounds{}.formats);
    if (const Failure *failure = std::get_if<Failure>(&offer))
        return notCopied(*failure, "its text");
    if (std::holds_alternative<Refused>(offer))
        return {};
    const QList<Format> &formats = std::get<QList<Format>>(offer);
    const auto named = [&](QLatin1String name) {
        const auto found = std::find_if(formats.begin(), formats.end(), [&](const Format &f) { return f.name == name; });
        return found == formats.end() ? std::nullopt : std::optional(*found);
    };
    CopiedContents copied;
    const std::optional<Format> text = named(QLatin1String("text/plain"));
    if (!text)
        return copied;
    Answer answer = transfer.fetch(text->target, bounds.textBytes);
    if (const Failure *failure = std::get_if<Failure>(&answer))
        return notCopied(*failure, "its text");
    if (std::holds_alternative<Refused>(answer))
        return copied;
    copied.text = QString::fromUtf8(plainText(std::move(std::get<QByteArray>(answer)), text->target, atoms));
    const std::optional<Format> html = named(QLatin1String("text/html"));
    if (copied.text->isEmpty() || bounds.htmlBytes <= 0 || !html)
        return copied;
    answer = transfer.fetch(html->target, bounds.htmlBytes);
    if (const Failure *failure = std::get_if<Failure>(&answer)) {
        notCopied(*failure, "its HTML");
        return copied;
    }
    if (QByteArray *bytes = std::get_if<QByteArray>(&answer))
        copied.html = std::move(*bytes);
    return copied;
}

SelectionSnapshotReader::~SelectionSnapshotReader()
{
    for (Read &read : reads_)
        read.thread.request_stop();
}

template <typename Result, typename ReadOnThread>
QFuture<Result> SelectionSnapshotReader::start(ReadOnThread readOnThread)
{
    std::erase_if(reads_, [](const Read &read) { return read.done->load(); });
    QPromise<Result> promise;
    QFuture<Result> future = promise.future();
    promise.start();
    auto done = std::make_shared<std::atomic_bool>(false);
    std::jthread thread([promise = std::move(promise), readOnThread = std::move(readOnThread), done](std::stop_token stop) mutable {
        promise.addResult(readOnThread(std::move(stop)));
        promise.finish();
        done->store(true);
    });
    reads_.push_back({std::move(done), std::move(thread)});
    return future;
}

QFuture<std::optional<PasteboardSnapshot>> SelectionSnapshotReader::read(QByteArray displayName, Selection selection,
                                                                          SnapshotBounds bounds)
{
    return start<std::optional<PasteboardSnapshot>>([displayName = std::move(displayName), selection, bounds](std::stop_token stop) {
        return readSelectionSnapshot(displayName, selection, bounds, std::move(stop));
    });
}

QFuture<CopiedContents> SelectionSnapshotReader::readCopy(QByteArray displayName, Selection selection, CopyBounds bounds)
{
    return start<CopiedContents>([displayName = std::move(displayName), selection, bounds](std::stop_token stop) {
        return readCopiedContents(displayName, selection, bounds, std::move(stop));
    });
}

} // namespace ww::x11
