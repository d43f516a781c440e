#pragma once

#include "core/Storage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ww::testing {

// A fresh temporary folder with a FileStorage over a directory below it that does not exist yet,
// so the first write has to create it and its parent.
class StoreFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString filePath(const QString &name) const { return directory + QLatin1Char('/') + name; }

    // The file's bytes, or a null array when there is no file.
    QByteArray fileBytes(const QString &name) const
    {
        QFile file(filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    void putFile(const QString &name, const QByteArray &bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(directory));
        QFile file(filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir temp;
    QString directory = temp.path() + QStringLiteral("/data/Wordwarden");
    std::shared_ptr<FileStorage> storage = std::make_shared<FileStorage>(directory);
};

} // namespace ww::testing
