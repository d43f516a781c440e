// Another application on the clipboard, for the clipboard tests.
//   own TEXT HTML IMAGE_FILE: offers the text, the HTML and the PNG file's bytes, prints "owned"
//   own-slowly TEXT MS: offers the text, answering each request only after MS milliseconds (a busy
//     application), or never for "never"; prints "owned"
//   own-partly TEXT FORMAT refuse|empty|silent: offers the text and FORMAT, and answers each request
//     for FORMAT by refusing it, with no bytes, or never; prints "owned"
//   dump: prints "format:<type> <size> <sha1>" for every format on the clipboard, then "end"
//   flood N: asks the clipboard's owner for its text N times at once, without waiting between the
//     requests, then prints "answered A refused R" once every request has had its answer, or after
//     a minute with what came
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

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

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

// Sends `count` requests for the clipboard's text on a connection of its own and counts the answers.
int flood(int count)
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      screen->root_visual, 0, nullptr);
    const auto atom = [c](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return value;
    };
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t text = atom("UTF8_STRING");
    const xcb_atom_t property = atom("WORDWARDEN_FLOOD");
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

// Answers the requests for one format itself: refused, with no bytes, or never.
class OneFormatAnswer final : public QAbstractNativeEventFilter {
public:
    OneFormatAnswer(const QByteArray &format, QByteArray answer) : answer_(std::move(answer))
    {
        xcb_connection_t *c = connection();
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(format.size()), format.constData()), nullptr),
            &std::free);
        atom_ = reply ? reply->atom : XCB_ATOM_NONE;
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
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = XCB_ATOM_NONE;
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

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "flood") == 0)
        return flood(std::atoi(argv[2]));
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
    if (arguments.value(1) == "own-slowly" && arguments.size() == 4) {
        SlowOwner slow(arguments[3] == "never" ? -1 : arguments[3].toInt());
        application.installNativeEventFilter(&slow);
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
