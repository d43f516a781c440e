#include "platform/linux/x11/X11Clipboard.h"

#include "platform/linux/x11/ClipboardRequestWatch.h"
#include "platform/linux/x11/SelectionOwnerProbe.h"
#include "platform/linux/x11/SelectionSnapshotReader.h"
#include "platform/linux/x11/WindowProcess.h"
#include "platform/linux/x11/X11Connection.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QCoroFuture>
#include <QMimeData>

#include <chrono>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(clipboardLog, "wordwarden.clipboard")

constexpr std::chrono::milliseconds ownerTimeout{500};
const QString htmlFormat = QStringLiteral("text/html");

QCoro::Task<std::optional<PasteboardSnapshot>> given(std::optional<PasteboardSnapshot> snapshot)
{
    co_return snapshot;
}

template <typename Result>
QCoro::Task<Result> awaited(QFuture<Result> read)
{
    co_return co_await read;
}

QCoro::Task<CopiedContents> givenCopy(CopiedContents copied)
{
    co_return copied;
}

} // namespace

X11Clipboard::X11Clipboard(QClipboard::Mode mode, QObject *parent)
    : QObject(parent), mode_(mode), reader_(std::make_unique<x11::SelectionSnapshotReader>())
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

// Only the X client the paste's keys went to takes it: any window may claim the target's process.
int X11Clipboard::contentRequestsBy(qint32 pid) const
{
    if (!requests_)
        return 0;
    QList<std::uint32_t> clients;
    for (const std::uint32_t window : x11::keyboardWindows()) {
        if (const std::uint32_t client = requests_->clientOf(window); !clients.contains(client))
            clients.append(client);
    }
    int requests = 0;
    for (const std::uint32_t client : clients)
        requests += requests_->requestsBy(pid, client);
    return requests;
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
        return QString();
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

QCoro::Task<CopiedContents> X11Clipboard::readCopy(qsizetype htmlBytes) const
{
    const QByteArray server = x11::displayName();
    if (!server.isEmpty() && !ownsIt())
        return awaited(reader_->readCopy(server, selection(), {.textBytes = maxCopiedTextBytes, .htmlBytes = htmlBytes}));
    // This process answers itself at once; without an X server the platform's clipboard is all there is.
    CopiedContents copied{readString(), std::nullopt, CopiedContents::NoText::notHandedOver};
    if (copied.text && !copied.text->isEmpty() && htmlBytes > 0) {
        copied.html = readHtml();
        if (copied.html && copied.html->size() > htmlBytes)
            copied.html.reset();
    }
    return givenCopy(std::move(copied));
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

QCoro::Task<std::optional<PasteboardSnapshot>> X11Clipboard::snapshot() const
{
    const QByteArray server = x11::displayName();
    if (server.isEmpty() || ownsIt())
        return given(heldSnapshot());
    return awaited(reader_->read(server, selection(), {}));
}

// What this process holds on the clipboard (or, without an X server, the platform's own clipboard).
PasteboardSnapshot X11Clipboard::heldSnapshot() const
{
    PasteboardSnapshot snapshot;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode_);
    if (!data || data->formats().isEmpty())
        return snapshot;
    QList<PasteboardSnapshot::Entry> entries;
    for (const QString &format : data->formats()) {
        if (x11::isClipboardContent(format))
            entries.append({format, data->data(format)});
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
