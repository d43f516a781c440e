// Another application on the clipboard, for the clipboard tests.
//   own TEXT HTML IMAGE_FILE: offers the text, the HTML and the PNG file's bytes, prints "owned"
//   dump: prints "format:<type> <size> <sha1>" for every format on the clipboard, then "end"
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QFile>
#include <QMimeData>
#include <QTimer>

#include <cstdio>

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
