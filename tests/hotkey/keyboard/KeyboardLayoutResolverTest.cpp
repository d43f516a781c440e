/*
 * Checks which layout a resolver asks for a character's key code: the ASCII-capable one first,
 * then the current one. The loader lambda builds a table-backed layout for the kind asked for, or
 * returns null where the case has none, and counts its calls so that a fresh load can be told from
 * a remembered one.
 */
#include "app/hotkey/keyboard/KeyboardLayoutResolver.h"

#include <gtest/gtest.h>

#include <map>

namespace ww::test {
namespace {

class TableLayout final : public KeyboardLayout {
public:
    explicit TableLayout(std::map<QChar, quint16> keys) : keys_(std::move(keys)) {}
    std::optional<quint16> keyCode(QChar character) const override
    {
        const auto key = keys_.find(character);
        return key == keys_.end() ? std::nullopt : std::optional<quint16>(key->second);
    }

private:
    std::map<QChar, quint16> keys_;
};

TEST(KeyboardLayoutResolverTest, AsciiCapableLayoutFirstThenTheCurrentOne)
{
    struct Case {
        const char *label;
        std::optional<std::map<QChar, quint16>> ascii;
        std::optional<std::map<QChar, quint16>> current;
        std::optional<quint16> expected;
    };
    const Case cases[] = {
        {"ASCII-capable layout wins", std::map<QChar, quint16>{{u'v', 60}}, std::map<QChar, quint16>{{u'v', 55}}, 60},
        {"not in the ASCII layout: the current one", std::map<QChar, quint16>{}, std::map<QChar, quint16>{{u'v', 55}}, 55},
        {"no ASCII layout: the current one", std::nullopt, std::map<QChar, quint16>{{u'v', 55}}, 55},
        {"neither maps it", std::map<QChar, quint16>{}, std::map<QChar, quint16>{}, std::nullopt},
        {"no layouts at all", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        int loads = 0;
        KeyboardLayoutResolver resolver([&](KeyboardLayoutKind kind) -> std::unique_ptr<KeyboardLayout> {
            ++loads;
            const auto &table = kind == KeyboardLayoutKind::asciiCapable ? c.ascii : c.current;
            // An absent table and an empty one differ: std::nullopt makes the loader return null,
            // an empty map gives a real layout that maps nothing.
            return table ? std::make_unique<TableLayout>(*table) : nullptr;
        });
        EXPECT_EQ(resolver.keyCode(u'v'), c.expected) << c.label;
        resolver.keyCode(u'v');
        // Where the ASCII-capable layout answers, one load per call can be enough, so two calls
        // give at least 2.
        EXPECT_GE(loads, 2) << c.label << ": loaded anew on every call";
    }
}

} // namespace
} // namespace ww::test
