#pragma once

#include "app/services/localization/TextFormat.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>

namespace ww {

// The interface language and the look-up of interface texts by key. An immutable value, usable
// from any thread.
class Localizer {
public:
    // (language code, key) -> the table's text, or nothing when the key is absent.
    using Lookup = std::function<std::optional<QString>(const QString &language, const QString &key)>;
    // Language code -> that language's table (key -> text).
    using Tables = std::map<QString, QHash<QString, QString>>;

    // "en", "de", "fr", "tr"; "en" is the fallback.
    static const QStringList &supportedLanguages();

    // `language` is the setting: "system" or a language code. Callers pass systemPreferredLanguages().
    Localizer(QString language, const QStringList &preferredLanguages);
    Localizer(QString language, const QStringList &preferredLanguages, Lookup lookup);

    const QString &language() const { return language_; }
    const QString &resolvedLanguage() const { return resolvedLanguage_; }
    const Lookup &lookup() const { return lookup_; }

    // The user's preferred languages, most preferred first.
    static QStringList systemPreferredLanguages();

    static QString resolveLanguage(const QString &language, const QStringList &preferredLanguages);
    // Splits at every "-" and "_", leaving out empty parts.
    static QStringList baseCodeComponents(const QString &identifier);

    // The tables compiled into the program, loaded once on first use.
    static const Tables &bundles();
    static std::optional<QString> bundleLookup(const QString &language, const QString &key);

    // Reads "<code>.json" of every supported language from `folder`; a file that is missing or is not
    // a JSON object gives no entry, and an entry whose value is not a text is left out.
    static Tables loadTables(const QString &folder);
    static std::optional<QString> find(const Tables &tables, const QString &language, const QString &key);

    // The text in the resolved language, else in English, else the key itself.
    QString text(const QString &key) const;

    // The key's text filled with the arguments, numbers written for the resolved language. A text
    // whose placeholders do not fit the arguments falls back to the English text, then to the key.
    QString format(const QString &key, std::initializer_list<FormatArgument> arguments) const;
    QString format(const QString &key, std::span<const FormatArgument> arguments) const;

private:
    QString language_;
    QString resolvedLanguage_;
    Lookup lookup_;
};

} // namespace ww
