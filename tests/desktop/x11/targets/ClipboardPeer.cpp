// Another application on the clipboard, for the clipboard tests.
//   own TEXT HTML IMAGE_FILE: offers the text, the HTML and the PNG file's bytes, prints "owned"
//   own-slowly TEXT MS: offers the text, answering each request only after MS milliseconds (a busy
//     application), or never for "never"; prints "owned"
//   dump: prints "format:<type> <size> <sha1>" for every format on the clipboard, then "end"
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QMimeData>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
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
