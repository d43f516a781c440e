#include "platform/linux/x11/X11Clipboard.h"

#include "platform/linux/x11/ClipboardRequestWatch.h"
#include "platform/linux/x11/SelectionOwnerProbe.h"
#include "platform/linux/x11/WindowProcess.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>

#include <chrono>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(clipboardLog, "wordwarden.clipboard")

constexpr std::chrono::milliseconds ownerTimeout{500};
const QString htmlFormat = QStringLiteral("text/html");

// Formats that describe the transfer rather than the contents, and Qt's own image alias.
bool isContent(const QString &format)
{
    static const QStringList protocol{QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"), QStringLiteral("TIMESTAMP"),
                                      QStringLiteral("SAVE_TARGETS"), QStringLiteral("DELETE"),
                                      QStringLiteral("INSERT_SELECTION"), QStringLiteral("INSERT_PROPERTY"),
                                      QStringLiteral("application/x-qt-image")};
    return !format.isEmpty() && !protocol.contains(format);
}

// The name Qt asks the owner for when it reads `format`.
QByteArray targetOf(const QString &format)
{
    return format == QLatin1String("text/plain") ? QByteArrayLiteral("UTF8_STRING") : format.toUtf8();
}

} // namespace

X11Clipboard::X11Clipboard(QClipboard::Mode mode, QObject *parent) : QObject(parent), mode_(mode)
{
    if (mode_ == QClipboard::Clipboard)
        requests_ = std::make_unique<x11::ClipboardRequestWatch>();
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode changed) {
        if (changed == mode_)
            ++changeCount_;
    });
}

X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::ownsIt() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return mode_ == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
}

x11::Selection X11Clipboard::selection() const
{
    return mode_ == QClipboard::Clipboard ? x11::Selection::clipboard : x11::Selection::primary;
}

// Asked on every read: an owner that was busy once may answer the next time.
bool X11Clipboard::ownerAnswers() const
{
    if (ownsIt() || x11::selectionOwnerAnswers(selection(), ownerTimeout))
        return true;
    qCWarning(clipboardLog) << "the clipboard owner did not answer; its contents are not read";
    return false;
}

int X11Clipboard::contentRequestsBy(qint32 pid) const
{
    return requests_ ? requests_->requestsBy(pid) : 0;
}

std::optional<qint32> X11Clipboard::ownerPid() const
{
    return x11::clipboardOwnerProcess(mode_ != QClipboard::Clipboard);
}

std::optional<QString> X11Clipboard::readString() const
{
    if (!ownerAnswers())
        return std::nullopt;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode_);
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

std::optional<QByteArray> X11Clipboard::readHtml() const
{
    if (!ownerAnswers())
        return std::nullopt;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode_);
    if (!data || !data->formats().contains(htmlFormat))
        return std::nullopt;
    return data->data(htmlFormat);
}

void X11Clipboard::writeTransient(const QString &text, const std::optional<QByteArray> &html)
{
    auto *data = new QMimeData;
    data->setText(text);
    if (html)
        data->setData(htmlFormat, *html);
    // Clipboard managers skip an entry by one of two marks: the transient type that some history
    // tools read, or KDE's password hint.
    data->setData(QStringLiteral("org.nspasteboard.TransientType"), {});
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data, mode_);
    if (requests_)
        requests_->reset();
}

void X11Clipboard::write(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data, mode_);
}

std::optional<PasteboardSnapshot> X11Clipboard::snapshot() const
{
    if (!ownerAnswers())
        return std::nullopt;
    PasteboardSnapshot snapshot;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode_);
    if (!data)
        return snapshot;
    const QStringList formats = data->formats();
    if (formats.isEmpty())
        return snapshot;
    QList<PasteboardSnapshot::Entry> entries;
    for (const QString &format : formats) {
        if (!isContent(format))
            continue;
        const QByteArray bytes = data->data(format);
        if (!bytes.isEmpty() || ownsIt()) {
            entries.append({format, bytes});
            continue;
        }
        // Qt gives nothing both for a format the owner refused and for one it did not answer in
        // time: only the owner's own word tells which.
        switch (x11::askSelectionOwner(selection(), targetOf(format).constData(), ownerTimeout)) {
        case x11::OwnerAnswer::refused:
            continue; // it has no such data: nothing to put back
        case x11::OwnerAnswer::empty:
        case x11::OwnerAnswer::noOwner: // held in this process: what Qt gave is all there is
            entries.append({format, bytes});
            continue;
        default:
            qCWarning(clipboardLog) << "a clipboard format could not be read; the clipboard is not borrowed";
            return std::nullopt;
        }
    }
    snapshot.items.append(entries);
    return snapshot;
}

void X11Clipboard::restore(const PasteboardSnapshot &snapshot)
{
    auto data = std::make_unique<QMimeData>();
    for (const QList<PasteboardSnapshot::Entry> &item : snapshot.items) {
        for (const PasteboardSnapshot::Entry &entry : item)
            data->setData(entry.type, entry.data);
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (data->formats().isEmpty())
        clipboard->clear(mode_);
    else
        clipboard->setMimeData(data.release(), mode_);
}

} // namespace ww
