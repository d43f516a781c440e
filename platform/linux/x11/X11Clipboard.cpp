#include "platform/linux/x11/X11Clipboard.h"

#include "platform/linux/x11/SelectionOwnerProbe.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>

#include <chrono>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(clipboardLog, "wordwarden.clipboard")

constexpr std::chrono::milliseconds ownerTimeout{500};

// Formats that describe the transfer rather than the contents, and Qt's own image alias.
bool isContent(const QString &format)
{
    static const QStringList protocol{QStringLiteral("TARGETS"), QStringLiteral("MULTIPLE"), QStringLiteral("TIMESTAMP"),
                                      QStringLiteral("SAVE_TARGETS"), QStringLiteral("DELETE"),
                                      QStringLiteral("INSERT_SELECTION"), QStringLiteral("INSERT_PROPERTY"),
                                      QStringLiteral("application/x-qt-image")};
    return !format.isEmpty() && !protocol.contains(format);
}

} // namespace

X11Clipboard::X11Clipboard(QClipboard::Mode mode, QObject *parent) : QObject(parent), mode_(mode)
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode changed) {
        if (changed == mode_)
            ++changeCount_;
    });
}

bool X11Clipboard::ownerAnswers() const
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (mode_ == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection())
        return true;
    if (silentSince_ == changeCount_)
        return false; // the same owner as before: do not wait for it again
    if (x11::selectionOwnerAnswers(mode_ == QClipboard::Clipboard ? x11::Selection::clipboard : x11::Selection::primary,
                                   ownerTimeout))
        return true;
    qCWarning(clipboardLog) << "the clipboard owner did not answer; its contents are not read";
    silentSince_ = changeCount_;
    return false;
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

void X11Clipboard::writeTransient(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setData(transientPasteboardType, {});
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    QGuiApplication::clipboard()->setMimeData(data, mode_);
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
        if (!bytes.isEmpty())
            entries.append({format, bytes});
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
