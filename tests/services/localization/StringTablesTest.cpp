// Checks over the interface text tables themselves, so faults are caught as the tables grow.
#include "app/services/localization/Localizer.h"
#include "app/services/localization/TextFormat.h"

#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace ww;
using Json = nlohmann::ordered_json;

namespace {

using Files = std::map<std::string, std::string>; // language code -> file contents

// The placeholders of a text as (argument number, conversion), independent of their order.
std::set<std::pair<int, QString>> placeholderSet(const TextFormat &format)
{
    std::set<std::pair<int, QString>> set;
    for (const TextFormat::Placeholder &p : format.placeholders())
        set.emplace(p.index, p.conversion);
    return set;
}

// What a native reader trips over: a typewriter apostrophe among the typographic ones, and in French
// the space before : ; ? ! » and after «, which is one kind throughout (a no-break space, U+00A0) so
// the sign never starts a line and every text is spaced alike.
std::vector<std::string> typographyFaults(const std::string &language, const QString &text)
{
    std::vector<std::string> faults;
    if (text.contains(u'\''))
        faults.push_back("has a straight apostrophe");
    if (language != "fr")
        return faults;
    const QString spaces = QStringLiteral(" \u202f");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool closing = QStringLiteral(":;?!»").contains(text[i]) && i > 0 && spaces.contains(text[i - 1]);
        const bool opening = text[i] == u'«' && i + 1 < text.size() && text[i + 1] != u'\u00a0';
        if (closing || opening) {
            faults.push_back("needs a no-break space at " + QString(text[i]).toStdString());
            break;
        }
    }
    return faults;
}

// Every fault of the tables, one line each; empty when they are sound.
std::vector<std::string> tableProblems(const Files &files)
{
    std::vector<std::string> problems;
    std::map<std::string, Json> tables;
    for (const QString &code : Localizer::supportedLanguages()) {
        const std::string language = code.toStdString();
        const auto file = files.find(language);
        if (file == files.end()) {
            problems.push_back(language + ": no table");
            continue;
        }
        std::set<std::string> seen;
        auto noteDuplicates = [&](int depth, Json::parse_event_t event, Json &parsed) {
            if (event == Json::parse_event_t::key && depth == 1 && !seen.insert(parsed.get<std::string>()).second)
                problems.push_back(language + ": duplicate key " + parsed.get<std::string>());
            return true;
        };
        Json table = Json::parse(file->second, noteDuplicates, false);
        if (!table.is_object()) {
            problems.push_back(language + ": not a JSON object");
            continue;
        }
        for (const auto &[key, value] : table.items()) {
            if (!value.is_string()) {
                problems.push_back(language + ": " + key + " is not a text");
                continue;
            }
            for (const std::string &fault : typographyFaults(language, QString::fromStdString(value.get<std::string>())))
                problems.push_back(language + ": " + key + " " + fault);
        }
        tables.emplace(language, std::move(table));
    }

    const auto english = tables.find("en");
    if (english == tables.end())
        return problems;
    for (const auto &[language, table] : tables) {
        if (language == "en")
            continue;
        for (const auto &[key, value] : table.items()) {
            if (!english->second.contains(key))
                problems.push_back(language + ": " + key + " is not an English key");
        }
        for (const auto &[key, value] : english->second.items()) {
            if (!table.contains(key)) {
                problems.push_back(language + ": " + key + " is missing");
                continue;
            }
            if (!value.is_string() || !table[key].is_string())
                continue;
            const TextFormat source = TextFormat::parse(QString::fromStdString(value.get<std::string>()));
            const TextFormat translation = TextFormat::parse(QString::fromStdString(table[key].get<std::string>()));
            // A text with no placeholder may be a plain text, where a lone "%" is fine.
            if (!source.placeholders().empty() && !translation.isWellFormed())
                problems.push_back(language + ": " + key + " is not a usable format");
            if (placeholderSet(source) != placeholderSet(translation))
                problems.push_back(language + ": " + key + " has other placeholders than English");
        }
    }
    for (const auto &[key, value] : english->second.items()) {
        if (!value.is_string())
            continue;
        const TextFormat source = TextFormat::parse(QString::fromStdString(value.get<std::string>()));
        if (!source.placeholders().empty() && !source.isWellFormed())
            problems.push_back("en: " + key + " is not a usable format");
    }
    return problems;
}

TEST(StringTables, CompiledTablesAreSound)
{
    Files files;
    for (const QString &code : Localizer::supportedLanguages()) {
        QFile file(QStringLiteral(":/strings/%1.json").arg(code));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << code.toStdString();
        files.emplace(code.toStdString(), file.readAll().toStdString());
    }
    EXPECT_THAT(tableProblems(files), ::testing::IsEmpty());
}

// The check itself: sound tables pass, and each kind of fault is named.
TEST(StringTables, CheckFindsEachKindOfFault)
{
    const Files sound = {
        {"en", R"({"a": "Hello %@", "b": "%.1f s", "c": "Plain 50% text", "d": "%1$@ of %2$d", "e": "%@ and %d"})"},
        {"de", R"({"a": "Hallo %@", "b": "%.1f s", "c": "Nur 50 % Text", "d": "%2$d von %1$@", "e": "%1$@ und %2$d"})"},
        {"fr", R"({"a": "Bonjour %@", "b": "%.1f s", "c": "Texte à 50 %", "d": "%1$@ sur %2$d", "e": "%@ et %d"})"},
        {"tr", R"({"a": "Merhaba %@", "b": "%.1f sn", "c": "Düz %50 metin", "d": "%2$d içinde %1$@", "e": "%@ ve %d"})"},
    };
    EXPECT_THAT(tableProblems(sound), ::testing::IsEmpty());

    struct Case {
        const char *language;
        const char *contents; // nullptr: the table is absent
        const char *problem;
    };
    const Case cases[] = {
        {"de", R"({"a": "Hallo %@", "c": "x", "d": "%2$d %1$@", "e": "%@ %d"})", "de: b is missing"},
        {"fr", R"({"a": "%@", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d", "z": "x"})", "fr: z is not an English key"},
        {"tr", R"({"a": "%@", "b": "%d sn", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "tr: b has other placeholders than English"},
        {"tr", R"({"a": "%@", "b": "%.2f sn", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "tr: b has other placeholders than English"},
        {"de", R"({"a": "Hallo", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "de: a has other placeholders than English"},
        {"de", R"({"a": "%@", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%d %@"})", "de: e has other placeholders than English"},
        {"fr", R"({"a": "%@ à 100 %", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "fr: a is not a usable format"},
        {"fr", R"({"a": "%1$@ %@", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "fr: a is not a usable format"},
        {"de", R"({"a": "%@", "b": "%.1f", "c": "mit %@", "d": "%1$@ %2$d", "e": "%@ %d"})", "de: c has other placeholders than English"},
        {"tr", R"({"a": "%@", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d")", "tr: not a JSON object"},
        {"de", R"({"a": "%@", "a": "%@", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "de: duplicate key a"},
        {"fr", R"({"a": "%@", "b": 1.5, "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "fr: b is not a text"},
        {"de", nullptr, "de: no table"},
        {"de", R"({"a": "%@", "b": "%.1f", "c": "Gib's ein", "d": "%1$@ %2$d", "e": "%@ %d"})", "de: c has a straight apostrophe"},
        {"fr", R"({"a": "Bonjour : %@", "b": "%.1f", "c": "x", "d": "%1$@ %2$d", "e": "%@ %d"})", "fr: a needs a no-break space at :"},
        {"fr", "{\"a\": \"%@\", \"b\": \"%.1f\", \"c\": \"Prêt\u202f?\", \"d\": \"%1$@ %2$d\", \"e\": \"%@ %d\"}",
         "fr: c needs a no-break space at ?"},
        {"fr", R"({"a": "%@", "b": "%.1f", "c": "Cliquez sur «Tester»", "d": "%1$@ %2$d", "e": "%@ %d"})", "fr: c needs a no-break space at «"},
        {"en", R"({"a": "%@ 100%", "b": "%.1f s", "c": "x", "d": "%1$@ of %2$d", "e": "%@ and %d"})", "en: a is not a usable format"},
    };
    for (const Case &c : cases) {
        Files files = sound;
        if (c.contents)
            files[c.language] = c.contents;
        else
            files.erase(c.language);
        EXPECT_THAT(tableProblems(files), ::testing::Contains(std::string(c.problem)));
    }
}

} // namespace
