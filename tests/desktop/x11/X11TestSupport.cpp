#include "X11TestSupport.h"

#include "app/services/settings/JsonSettingsFormat.h"
#include "platform/linux/x11/FrontmostWindow.h"
#include "platform/linux/x11/X11AppActivator.h"
#include "platform/linux/x11/X11Connection.h"
#include "tests/support/fixtures/SetupWait.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QFile>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace ww::test {

namespace {

std::uint32_t internAtom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

class MarkWatcher final : public QAbstractNativeEventFilter {
public:
    explicit MarkWatcher(std::uint32_t atom) : atom_(atom) { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~MarkWatcher() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool seen = false;

private:
    bool nativeEventFilter(const QByteArray &, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE
            && static_cast<const xcb_client_message_event_t *>(message)->type == atom_) {
            seen = true;
            return true;
        }
        return false;
    }
    std::uint32_t atom_;
};

} // namespace

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(10'000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

void handleServerEventsSoFar()
{
    xcb_connection_t *connection = x11::connection();
    ASSERT_NE(connection, nullptr);
    const std::uint32_t atom = x11::atom("WORDWARDEN_TEST_MARK");
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, x11::rootWindow(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    MarkWatcher watcher(atom);
    xcb_client_message_event_t mark{};
    mark.response_type = XCB_CLIENT_MESSAGE;
    mark.format = 32;
    mark.window = window;
    mark.type = atom;
    xcb_send_event(connection, 0, window, 0, reinterpret_cast<const char *>(&mark));
    xcb_flush(connection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.seen; }, 5000));
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    QCoreApplication::processEvents(); // what the events queued
}

KeyPressCounter::KeyPressCounter(unsigned keyCode) : keyCode_(keyCode)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

KeyPressCounter::~KeyPressCounter()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool KeyPressCounter::nativeEventFilter(const QByteArray &, void *message, qintptr *)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) == XCB_KEY_PRESS && static_cast<const xcb_key_press_event_t *>(message)->detail == keyCode_)
        ++presses_;
    return false;
}

OtherClient::OtherClient() : connection_(xcb_connect(nullptr, nullptr))
{
    EXPECT_EQ(xcb_connection_has_error(connection_), 0);
}

OtherClient::~OtherClient()
{
    xcb_disconnect(connection_);
}

bool OtherClient::grabKey(unsigned keyCode, std::uint16_t modifiers)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    xcb_generic_error_t *error = xcb_request_check(
        connection_, xcb_grab_key_checked(connection_, 0, screen->root, modifiers, static_cast<xcb_keycode_t>(keyCode),
                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool grabbed = error == nullptr;
    std::free(error);
    return grabbed;
}

void OtherClient::ownClipboardWithoutAnswering()
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(connection_, window_, internAtom(connection_, "CLIPBOARD"), XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); // the owner is set
}

std::uint32_t OtherClient::showWindowWithoutPid()
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t window = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const char wmClass[] = "anonymous\0Anonymous";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass,
                        wmClass);
    xcb_map_window(connection_, window);
    free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return window;
}

TemporarySettings::TemporarySettings()
    : settings(std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.json")), jsonSettingsFormat()))
{
}

TargetProcess::TargetProcess(const QString &program, const QStringList &arguments)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(program, arguments);
    EXPECT_TRUE(process_.waitForStarted(10'000)) << program.toStdString();
}

TargetProcess::~TargetProcess()
{
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void TargetProcess::readLines()
{
    pending_ += process_.readAllStandardOutput();
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        lines_.append(QString::fromUtf8(pending_.left(end)));
        pending_.remove(0, end + 1);
    }
}

std::optional<QString> TargetProcess::waitForLine(const QString &prefix, int timeoutMs)
{
    std::optional<QString> found;
    (void)QTest::qWaitFor(
        [&] {
            readLines();
            for (; searched_ < lines_.size(); ++searched_) {
                if (lines_[searched_].startsWith(prefix)) {
                    found = lines_[searched_++].mid(prefix.size());
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

QStringList TargetProcess::linesStartingWith(const QString &prefix)
{
    readLines();
    QStringList found;
    for (const QString &line : std::as_const(lines_)) {
        if (line.startsWith(prefix))
            found.append(line.mid(prefix.size()));
    }
    return found;
}

QString fingerprint(const QByteArray &bytes)
{
    return QString::number(bytes.size()) + ' ' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

Formats formatsSeenByAnotherApplication()
{
    TargetProcess peer(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER), {QStringLiteral("dump")});
    Formats formats;
    for (std::optional<QString> line = peer.waitForLine(QString()); line && *line != "end"; line = peer.waitForLine(QString())) {
        if (line->startsWith("format:")) {
            const QString entry = line->mid(7);
            const QString type = entry.section(' ', 0, 0);
            if (type != "TIMESTAMP") // when the owner took the clipboard, not what it holds
                formats[type] = entry.section(' ', 1);
        }
    }
    return formats;
}

LeftoverWorkEnds::~LeftoverWorkEnds()
{
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
}

namespace {

// A line "<field> <n> kB" of /proc/self/status, in bytes.
qint64 statusBytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 residentBytes()
{
    return statusBytes("VmRSS");
}

qint64 residentPeakBytes()
{
    return statusBytes("VmHWM");
}

void resetResidentPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    ASSERT_TRUE(refs.open(QIODevice::WriteOnly));
    refs.write("5"); // the peak starts again from what is resident now
}

QByteArray noisePng()
{
    QImage image(400, 300, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

bool activateWindowOf(qint64 pid, int timeoutMs)
{
    X11AppActivator activator;
    const auto frontmostIsIt = [pid] {
        const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
        return window && window->pid == pid;
    };
    return QTest::qWaitFor(
        [&] {
            if (frontmostIsIt())
                return true;
            activator.activate(static_cast<qint32>(pid));
            return QTest::qWaitFor(frontmostIsIt, 200);
        },
        timeoutMs);
}

SlowClipboardOwner::SlowClipboardOwner(const QString &text, int delayMs)
    : TargetProcess(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                    {QStringLiteral("own-slowly"), text, delayMs < 0 ? QStringLiteral("never") : QString::number(delayMs)})
{
    EXPECT_TRUE(waitForLine(QStringLiteral("owned")).has_value()) << "the slow owner did not start";
}

namespace {

// A triple click on the first line of the frontmost window, which must be `pid`'s; true once
// PRIMARY holds the line. A terminal that has just taken the focus may not answer the first clicks.
bool tripleClickFirstLine(qint64 pid)
{
    const std::optional<x11::WindowOwner> window = x11::frontmostWindow();
    if (!window || window->pid != pid)
        return false;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return QTest::qWaitFor(
        [&] {
            runTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                                QString::number(window->window), QStringLiteral("10"), QStringLiteral("8"),
                                                QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"),
                                                QStringLiteral("1")});
            return QTest::qWaitFor(
                [&] {
                    const QMimeData *data = clipboard->mimeData(QClipboard::Selection);
                    return data && data->text().startsWith(QStringLiteral("teh text"));
                },
                2000);
        },
        setupWaitMs(10'000));
}

// The command a test terminal runs: it shows "teh text", then writes every byte it gets into `file`.
QString terminalProgram(const QString &file)
{
    return QStringLiteral("printf 'teh text\\n'; stty -icanon -echo -isig; exec cat > '%1'").arg(file);
}

} // namespace

Xterm::Xterm(const QString &folder)
    : received_(folder + QStringLiteral("/received")),
      process_(QStringLiteral("xterm"),
               {QStringLiteral("-geometry"), QStringLiteral("40x5+0+0"), QStringLiteral("-e"), QStringLiteral("sh"),
                QStringLiteral("-c"), terminalProgram(received_)})
{
}

bool Xterm::started() const
{
    return QTest::qWaitFor([&] { return QFile::exists(received_); }, 10'000);
}

QByteArray Xterm::received() const
{
    QFile file(received_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Xterm::selectFirstLine() { return tripleClickFirstLine(pid()); }

GnomeTerminal::GnomeTerminal(const QString &folder)
    : received_(folder + QStringLiteral("/received")),
      launcher_(QStringLiteral("gnome-terminal"),
                {QStringLiteral("--hide-menubar"), QStringLiteral("--geometry"), QStringLiteral("40x5+0+0"), QStringLiteral("--"),
                 QStringLiteral("sh"), QStringLiteral("-c"), terminalProgram(received_)})
{
}

GnomeTerminal::~GnomeTerminal()
{
    if (serverPid_ <= 0)
        return;
    ::kill(static_cast<pid_t>(serverPid_), SIGTERM);
    QTest::qWaitFor([&] { return ::kill(static_cast<pid_t>(serverPid_), 0) != 0; }, 10'000);
}

bool GnomeTerminal::started()
{
    return QTest::qWaitFor(
        [&] {
            if (serverPid_ <= 0) {
                QProcess search;
                search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                                         QStringLiteral("Gnome-terminal"), QStringLiteral("getwindowpid")});
                if (search.waitForFinished(10'000))
                    serverPid_ = QString::fromUtf8(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).toLongLong();
            }
            return serverPid_ > 0 && QFile::exists(received_);
        },
        setupWaitMs(30'000));
}

QByteArray GnomeTerminal::received() const
{
    QFile file(received_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool GnomeTerminal::selectFirstLine() { return tripleClickFirstLine(serverPid_); }

GtkEntryTarget::GtkEntryTarget(const QString &text, const QString &swallowed)
    : TargetProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WORDWARDEN_X11_TARGETS "/gtk_entry.py"), text, swallowed})
{
    EXPECT_TRUE(waitForLine(QStringLiteral("ready:")).has_value()) << "the GTK target did not start";
    EXPECT_TRUE(activateWindowOf(pid()));
}

VteTerminalTarget::VteTerminalTarget(const QString &line, const QString &folder)
    : TargetProcess(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(WORDWARDEN_X11_TARGETS "/vte_terminal.py"), line, folder + QStringLiteral("/received")}),
      received_(folder + QStringLiteral("/received"))
{
    EXPECT_TRUE(waitForLine(QStringLiteral("ready:")).has_value()) << "the VTE target did not start";
    EXPECT_TRUE(activateWindowOf(pid()));
}

QByteArray VteTerminalTarget::received() const
{
    QFile file(received_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool GtkEntryTarget::waitForText(const QString &text)
{
    for (std::optional<QString> line = waitForLine(QStringLiteral("text:")); line; line = waitForLine(QStringLiteral("text:"))) {
        if (*line == text)
            return true;
    }
    return false;
}

UserClipboard::UserClipboard()
{
    const QString pngPath = folder.folder.filePath(QStringLiteral("noise.png"));
    QFile file(pngPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(noisePng());
    file.close();
    owner = std::make_unique<TargetProcess>(QStringLiteral(WORDWARDEN_CLIPBOARD_PEER),
                                            QStringList{QStringLiteral("own"), QStringLiteral("plain words"),
                                                        QStringLiteral("<b>bold</b> words"), pngPath});
    EXPECT_TRUE(owner->waitForLine(QStringLiteral("owned")).has_value());
    original = formatsSeenByAnotherApplication();
}

} // namespace ww::test
