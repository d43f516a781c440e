#pragma once

#include "core/JsonList.h"
#include "core/Storage.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ww::testing {

// Copies of a valid record that must not decode: each member left out, each member null, and each
// of the given members set to the given wrong value; with a label for the trace.
inline std::vector<std::pair<std::string, Json>> undecodableVariants(const Json &valid,
                                                                     const std::vector<std::pair<const char *, Json>> &wrongValues)
{
    std::vector<std::pair<std::string, Json>> variants;
    for (const auto &member : valid.items()) {
        Json without = valid;
        without.erase(member.key());
        variants.emplace_back("without " + member.key(), without);
        Json null = valid;
        null[member.key()] = nullptr;
        variants.emplace_back(member.key() + " null", null);
    }
    for (const auto &[key, value] : wrongValues) {
        Json changed = valid;
        changed[key] = value;
        variants.emplace_back(std::string(key) + " = " + value.dump(), changed);
    }
    return variants;
}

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
