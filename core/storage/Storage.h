#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace ww {

// A failed read, write or removal, with the file system's own description.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Whole named blobs of bytes; a name is a plain file name such as "presets.json".
class Storage {
public:
    virtual ~Storage() = default;

    // Nothing when no blob of that name exists.
    virtual std::optional<QByteArray> read(const QString &name) = 0;
    // Replaces the whole blob.
    virtual void write(const QByteArray &data, const QString &name) = 0;
    // A missing blob is not an error.
    virtual void remove(const QString &name) = 0;

    // Names the blob for the whole process: equal for every Storage object that reaches the same blob.
    // By default the blobs are this object's own.
    virtual QString blobLocation(const QString &name) const;
};

// One file per blob in one directory, created with any missing parents on the first write; folders
// and files are the user's alone (0700, 0600). No lock of its own: the stores serialize their
// read-modify-write, and the atomic write keeps every file whole. A write that fails (a full disk, a
// blob larger than maxOwnFileBytes, which a read would refuse) leaves the old file as it was; the first
// failure of each blob is logged, by its name.
class FileStorage : public Storage {
public:
    explicit FileStorage(QString directory) : directory_(std::move(directory)) {}

    // The XDG data folder plus "Wordwarden", computed on each call; nothing is created here.
    static QString defaultDirectory();

    const QString &directory() const { return directory_; }

    std::optional<QByteArray> read(const QString &name) override;
    void write(const QByteArray &data, const QString &name) override;
    void remove(const QString &name) override;
    // The file's absolute path.
    QString blobLocation(const QString &name) const override;
    // Removes what writes of the blob left when the program did not live to finish them.
    void removeInterruptedWrites(const QString &name) const;

private:
    QString path(const QString &name) const;

    QString directory_;
};

// Blobs in memory, safe from several threads.
class InMemoryStorage final : public Storage {
public:
    std::optional<QByteArray> read(const QString &name) override;
    void write(const QByteArray &data, const QString &name) override;
    void remove(const QString &name) override;

private:
    std::mutex mutex_;
    std::map<QString, QByteArray> blobs_;
};

} // namespace ww
