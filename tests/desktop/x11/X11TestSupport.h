#pragma once

#include "tests/support/fixtures/EventLoopPauses.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include <ostream>

struct xcb_connection_t;

// Texts read in a failure message, not as their bytes.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace ww::test {

// Runs a desktop tool (xdotool, setxkbmap, …) to its end and expects it to succeed.
QString runTool(const QString &program, const QStringList &arguments);

// Returns once Qt has handled every X event the server sent this client before the call, and the
// work those events queued: a client message to ourselves marks the end of the stream.
void handleServerEventsSoFar();

// Counts the key presses of one X key code that reach this client, before any other filter.
class KeyPressCounter final : public QAbstractNativeEventFilter {
public:
    explicit KeyPressCounter(unsigned keyCode);
    ~KeyPressCounter() override;
    int presses() const { return presses_; }

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    unsigned keyCode_;
    int presses_ = 0;
};

// Another X client of the same server, for holding keys and selections against ours.
class OtherClient {
public:
    OtherClient();
    ~OtherClient();
    OtherClient(const OtherClient &) = delete;
    OtherClient &operator=(const OtherClient &) = delete;

    // Grabs the key with the modifiers on the root window; false if the server refused.
    bool grabKey(unsigned keyCode, std::uint16_t modifiers);
    // Becomes the owner of CLIPBOARD and never answers a request for it.
    void ownClipboardWithoutAnswering();
    // Maps a top-level window with WM_CLASS but without _NET_WM_PID; gives its id.
    std::uint32_t showWindowWithoutPid();

private:
    xcb_connection_t *connection_;
    std::uint32_t window_ = 0;
};

// A settings file of the program's own JSON format in a temporary folder.
struct TemporarySettings {
    QTemporaryDir folder;
    std::unique_ptr<QSettings> settings;
    TemporarySettings();
};

// A process started by a test and stopped by it.
class TargetProcess {
public:
    TargetProcess(const QString &program, const QStringList &arguments);
    ~TargetProcess();
    QProcess &process() { return process_; }
    qint64 pid() const { return process_.processId(); }
    // Waits for a line of its standard output, after the one found last, that starts with `prefix`;
    // gives the rest of it.
    std::optional<QString> waitForLine(const QString &prefix, int timeoutMs = 10'000);
    // The rest of every line of its standard output so far that starts with `prefix`.
    QStringList linesStartingWith(const QString &prefix);

private:
    void readLines();

    QProcess process_;
    QByteArray pending_;
    QStringList lines_;
    qsizetype searched_ = 0; // lines_ before this one are behind the line found last
};

// What another application reads from the clipboard now: format → "<size> <sha1>" of its bytes,
// every format but the time the owner took the clipboard.
using Formats = std::map<QString, QString>;
QString fingerprint(const QByteArray &bytes);
Formats formatsSeenByAnotherApplication();

// Declared before the objects it outlives: what they left running (a watch on the clipboard after
// a copy), cancelled as they went, ends on a few turns of the event loop once they are gone, not as
// a frame left behind at exit.
struct LeftoverWorkEnds {
    LeftoverWorkEnds() = default;
    LeftoverWorkEnds(const LeftoverWorkEnds &) = delete;
    LeftoverWorkEnds &operator=(const LeftoverWorkEnds &) = delete;
    ~LeftoverWorkEnds();
};

// This process's resident memory in bytes now, and its peak since the last `resetResidentPeak`.
qint64 residentBytes();
qint64 residentPeakBytes();
void resetResidentPeak();

// A noisy picture, so that its PNG is large enough to travel in pieces.
QByteArray noisePng();

// Another application (the clipboard peer) owns the clipboard with a text, an HTML text and a large
// picture; `original` is what a third application reads from it.
struct UserClipboard {
    TemporarySettings folder;
    std::unique_ptr<TargetProcess> owner;
    Formats original;

    UserClipboard();
};

// Another application (the clipboard peer) owns the clipboard with `text` and answers each request
// for it only after `delayMs` milliseconds, or never when `delayMs` is negative.
struct SlowClipboardOwner : TargetProcess {
    SlowClipboardOwner(const QString &text, int delayMs);
};

// An xterm showing "teh text" whose program writes every byte it gets into a file of `folder`; with
// -isig a Ctrl+C would arrive there as 0x03.
class Xterm {
public:
    explicit Xterm(const QString &folder);
    // Waits until its program runs.
    bool started() const;
    qint64 pid() const { return process_.pid(); }
    // Every byte the program in it has received.
    QByteArray received() const;
    // Selects the first line by a triple click, as a user does; true once PRIMARY holds it.
    bool selectFirstLine();

private:
    QString received_;
    TargetProcess process_;
};

// GNOME Terminal showing "teh text", whose program writes every byte it gets into a file of `folder`.
// Its window belongs to its server, which the session bus starts for it; the server is stopped with it.
class GnomeTerminal {
public:
    explicit GnomeTerminal(const QString &folder);
    ~GnomeTerminal();
    // Waits until its program runs and its window shows.
    bool started();
    qint64 pid() const { return serverPid_; }
    QByteArray received() const;
    // Selects the first line by a triple click, as a user does; true once PRIMARY holds it.
    bool selectFirstLine();

private:
    QString received_;
    TargetProcess launcher_;
    qint64 serverPid_ = 0;
};

// A VTE terminal in a GTK window that no name marks as a terminal, showing `line`, all of it
// selected, focused and frontmost; its program writes every byte it gets into a file of `folder`.
class VteTerminalTarget : public TargetProcess {
public:
    VteTerminalTarget(const QString &line, const QString &folder);
    QByteArray received() const;

private:
    QString received_;
};

// Waits until the window manager names a window of `pid` as active; activates it first.
bool activateWindowOf(qint64 pid, int timeoutMs = 10'000);

// The GTK 3 target: one text field holding `text`, all of it selected, focused and frontmost; with
// `swallowed` "copy" or "paste" it never answers that shortcut and prints "ignored:<swallowed>".
class GtkEntryTarget : public TargetProcess {
public:
    explicit GtkEntryTarget(const QString &text, const QString &swallowed = {});
    // Waits until the field reports `text` after a change.
    bool waitForText(const QString &text);
};

} // namespace ww::test
