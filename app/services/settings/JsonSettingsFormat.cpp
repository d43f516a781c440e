#include "app/services/settings/JsonSettingsFormat.h"

#include "core/json/Json.h"
#include "core/storage/RegularFile.h"

#include <QFileDevice>
#include <QIODevice>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace ww {

namespace {

QVariant toVariant(const Json &json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
        return QVariant::fromValue(static_cast<qlonglong>(json.get<std::int64_t>()));
    case Json::value_t::number_unsigned: {
        const std::uint64_t value = json.get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<qlonglong>::max()))
            return QVariant::fromValue(static_cast<qlonglong>(value));
        return QVariant::fromValue(static_cast<qulonglong>(value));
    }
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return json::text(json);
    case Json::value_t::array: {
        QVariantList list;
        for (const Json &element : json)
            list.append(toVariant(element));
        return list;
    }
    case Json::value_t::object: {
        QVariantMap map;
        for (const auto &[key, value] : json.items())
            map.insert(json::decodeUtf8(key), toVariant(value));
        return map;
    }
    default:
        return {};
    }
}

// Nothing for a value of a kind the file cannot hold.
std::optional<Json> toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return Json(nullptr);
    case QMetaType::Bool:
        return Json(value.toBool());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return Json(static_cast<std::int64_t>(value.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return Json(static_cast<std::uint64_t>(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Json(value.toDouble());
    case QMetaType::QString:
        return json::textValue(value.toString());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        Json array = Json::array();
        for (const QVariant &element : value.toList()) {
            std::optional<Json> json = toJson(element);
            if (!json)
                return std::nullopt;
            array.push_back(std::move(*json));
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        Json object = Json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            std::optional<Json> json = toJson(it.value());
            if (!json)
                return std::nullopt;
            object[it.key().toStdString()] = std::move(*json);
        }
        return object;
    }
    default:
        return std::nullopt;
    }
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    if (device.size() > maxOwnFileBytes)
        return false;
    // Refuses text nested past any sane depth, which would overflow the stack.
    const std::optional<Json> json = json::parseObject(device.readAll());
    if (!json)
        return false;
    for (const auto &[key, value] : json->items())
        map.insert(json::decodeUtf8(key), toVariant(value));
    return true;
}

// The file's text; none when a value is of a kind the file cannot hold.
std::optional<std::string> jsonText(const QSettings::SettingsMap &map)
{
    Json object = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        std::optional<Json> json = toJson(it.value());
        if (!json)
            return std::nullopt;
        object[it.key().toStdString()] = std::move(*json);
    }
    return object.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    // Every write of the file comes here, also those through the store's QSettings: the new file is
    // the user's alone, whatever the umask or the old file's mode.
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (file && !file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const std::optional<std::string> text = jsonText(map);
    if (!text)
        return false; // the old file stays as it was
    // A file the next start would refuse as damaged is never written.
    if (static_cast<qint64>(text->size()) > maxOwnFileBytes)
        return false;
    if (device.write(text->data(), static_cast<qint64>(text->size())) != static_cast<qint64>(text->size()))
        return false;
    // The bytes reach the file here, where a full disk is seen: QSaveFile would commit the file empty
    // when its buffer cannot be written at the commit.
    return !file || file->flush();
}

} // namespace

QSettings::Format jsonSettingsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

bool fitsJsonSettingsFile(const QSettings &settings)
{
    QSettings::SettingsMap map;
    for (const QString &key : settings.allKeys())
        map.insert(key, settings.value(key));
    const std::optional<std::string> text = jsonText(map);
    return text && static_cast<qint64>(text->size()) <= maxOwnFileBytes;
}

} // namespace ww
