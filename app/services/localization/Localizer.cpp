/*
 * Settles the interface language once, at construction, and then finds texts by key through a
 * replaceable look-up function. By default that function searches tables read from the program's
 * resources on first use. Texts are tried in the resolved language, then in English, and the key
 * itself is the last resort, so a gap in a table shows up as a key on screen and not as an error.
 */
#include "app/services/localization/Localizer.h"

#include "core/json/Json.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace ww {

namespace {

QString english() { return QStringLiteral("en"); }

std::optional<QHash<QString, QString>> readTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<Json> object = json::parseObject(file.readAll());
    if (!object)
        return std::nullopt;
    // An entry that is skipped here counts as absent, so its key falls back to English like one
    // that was never written.
    QHash<QString, QString> table;
    for (const auto &[key, value] : object->items()) {
        if (value.is_string())
            table.insert(json::decodeUtf8(key), json::text(value));
    }
    return table;
}

} // namespace

const QStringList &Localizer::supportedLanguages()
{
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("tr")};
    return languages;
}

Localizer::Localizer(QString language, const QStringList &preferredLanguages)
    : Localizer(std::move(language), preferredLanguages, &Localizer::bundleLookup)
{
}

// resolveLanguage reads language_, which works because language_ is declared before
// resolvedLanguage_ and is therefore initialised first. Swapping the two declarations would break
// this.
Localizer::Localizer(QString language, const QStringList &preferredLanguages, Lookup lookup)
    : language_(std::move(language)),
      resolvedLanguage_(resolveLanguage(language_, preferredLanguages)),
      lookup_(std::move(lookup))
{
}

QStringList Localizer::systemPreferredLanguages()
{
    return QLocale::system().uiLanguages();
}

QString Localizer::resolveLanguage(const QString &language, const QStringList &preferredLanguages)
{
    // The comparison is exact: "de" is taken, but "DE" or "de-AT" as the setting is neither
    // supported nor "system" and ends as English.
    if (supportedLanguages().contains(language))
        return language;
    if (language != u"system")
        return english();
    // The first preference with a supported base code wins. For "pt-BR", "de_AT", "fr" the bases
    // are "pt", which is not supported, and then "de", which is returned before "fr" is seen.
    for (const QString &identifier : preferredLanguages) {
        const QStringList parts = baseCodeComponents(identifier);
        // An identifier that is empty or made of separators alone has no parts, and first() must
        // not be called on an empty list.
        if (parts.isEmpty())
            continue;
        const QString base = parts.first().toLower();
        if (supportedLanguages().contains(base))
            return base;
    }
    return english();
}

QStringList Localizer::baseCodeComponents(const QString &identifier)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    return identifier.split(separators, Qt::SkipEmptyParts);
}

const Localizer::Tables &Localizer::bundles()
{
    // Initialisation of a function-local static is thread-safe, so first calls from several
    // threads still load the tables once.
    static const Tables tables = loadTables(QStringLiteral(":/strings"));
    return tables;
}

std::optional<QString> Localizer::bundleLookup(const QString &language, const QString &key)
{
    return find(bundles(), language, key);
}

Localizer::Tables Localizer::loadTables(const QString &folder)
{
    Tables tables;
    for (const QString &code : supportedLanguages()) {
        if (std::optional<QHash<QString, QString>> table = readTable(folder + u'/' + code + QStringLiteral(".json")))
            tables.emplace(code, std::move(*table));
    }
    return tables;
}

std::optional<QString> Localizer::find(const Tables &tables, const QString &language, const QString &key)
{
    const auto table = tables.find(language);
    if (table == tables.end())
        return std::nullopt;
    const auto entry = table->second.constFind(key);
    if (entry == table->second.constEnd())
        return std::nullopt;
    return *entry;
}

QString Localizer::text(const QString &key) const
{
    if (std::optional<QString> found = lookup_(resolvedLanguage_, key))
        return *found;
    if (std::optional<QString> found = lookup_(english(), key))
        return *found;
    return key;
}

QString Localizer::format(const QString &key, std::initializer_list<FormatArgument> arguments) const
{
    return format(key, std::span<const FormatArgument>(arguments.begin(), arguments.size()));
}

QString Localizer::format(const QString &key, std::span<const FormatArgument> arguments) const
{
    // Built once from the resolved language, so an English fallback text still gets its numbers in
    // that language: 1.4 is written "1,4" for German.
    const QLocale locale(resolvedLanguage_);
    // A text that exists but cannot be filled is passed over just like a missing one.
    for (const QString &language : {resolvedLanguage_, english()}) {
        if (std::optional<QString> found = lookup_(language, key)) {
            if (std::optional<QString> filled = TextFormat::parse(*found).apply(arguments, locale))
                return *filled;
        }
    }
    return key;
}

} // namespace ww
