// The keys as one JSON object in one key-store item: what a load makes of each stored text, the
// exact text a save writes, and what a lookup answers.
#include "app/services/keys/KeychainStore.h"
#include "app/ports/KeychainError.h"
#include "app/ports/KeysDecodingError.h"
#include "core/async/RunToCompletion.h"
#include "tests/support/fakes/InMemorySecretItemStore.h"

#include <gtest/gtest.h>

using namespace ww;
using namespace ww::test;

namespace {

// The backend is shared with the store, so a test can plant raw item text and read back exactly
// what was written, without going through the store's own encoding.
struct Fixture {
    // Must stay declared above the store: members are initialised in declaration order, and the
    // store is built from this pointer.
    std::shared_ptr<InMemorySecretItemStore> backend = std::make_shared<InMemorySecretItemStore>();
    KeychainStore store{backend};

    void stored(const QString &text) { backend->items[{KeychainStore::standardService, KeychainStore::standardAccount}] = text; }
    // No value means there is no item, which differs from an item holding an empty text.
    std::optional<QString> storedText() const
    {
        const auto item = backend->items.find({KeychainStore::standardService, KeychainStore::standardAccount});
        return item == backend->items.end() ? std::nullopt : std::optional(item->second);
    }
};

// What a load gives when nothing is stored: four entries with empty keys, not an empty map. The
// on-device provider has no entry. Qt compares a null and an empty QString as equal, so a stored
// "" matches these too.
const APIKeys kNoKeys{{Provider::openai, {}}, {Provider::anthropic, {}}, {Provider::mistral, {}}, {Provider::openrouter, {}}};

TEST(KeychainStore, ItemUnderTheApplicationsServiceAndAccount)
{
    // Both names are written out rather than taken from the constants, so changing one fails here.
    // Keys saved under the former names would no longer be found.
    EXPECT_EQ(KeychainStore::standardService, QStringLiteral("org.wordwarden.Wordwarden"));
    EXPECT_EQ(KeychainStore::standardAccount, QStringLiteral("exmxcryigb_rdp-ymvm-p8"));
}

TEST(KeychainStore, LoadGivesTheFourProvidersWithWhatTheItemHolds)
{
    struct Case {
        std::optional<QString> text; // absent: no item
        APIKeys keys;
    };
    APIKeys openaiOnly = kNoKeys;
    openaiOnly[Provider::openai] = QStringLiteral("sk-a");
    APIKeys untrimmed = kNoKeys;
    untrimmed[Provider::mistral] = QStringLiteral("  ");
    untrimmed[Provider::openrouter] = QStringLiteral("or/\"k\"");
    // Unknown members and apple are ignored, and member names are case-sensitive, so "OpenAI"
    // gives no openai key. A key of two spaces is kept as it is, since loading does not trim.
    const Case cases[] = {
        {std::nullopt, kNoKeys},
        {QStringLiteral("{}"), kNoKeys},
        {QStringLiteral(R"({"openai":"sk-a","apple":"x","foo":"y"})"), openaiOnly},
        {QStringLiteral(R"({ "mistral" : "  ", "openrouter":"or\/\"k\"" })"), untrimmed},
        {QStringLiteral(R"({"OpenAI":"sk-a","anthropic":""})"), kNoKeys},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.value_or(QStringLiteral("(none)")).toStdString());
        Fixture f;
        if (c.text)
            f.stored(*c.text);
        EXPECT_EQ(runToCompletion(f.store.loadKeys()), c.keys);
    }
}

TEST(KeychainStore, DamagedItemFailsTheLoadAndReadsAsUnreadable)
{
    // An item with empty text counts as damaged, unlike no item at all. One bad value spoils the
    // whole load: the null under apple fails it although the openai key is readable and a text
    // value under apple would simply be ignored.
    for (const char16_t *text : {u"", u"not json", u"[\"openai\",\"sk\"]", u"\"sk\"", u"{\"openai\":5}",
                               u"{\"apple\":null,\"openai\":\"sk\"}", u"{\"openai\":\"sk\""}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        Fixture f;
        f.stored(QString::fromUtf16(text));
        EXPECT_THROW(runToCompletion(f.store.loadKeys()), KeysDecodingError);
        // The same damage that makes a load throw comes back from a lookup as a value, so a caller
        // asking for one key can tell it apart from a missing key.
        EXPECT_EQ(runToCompletion(f.store.apiKey(Provider::openai)), APIKeyLookup::unreadable());
    }
}

TEST(KeychainStore, StoreFailurePassesOnAndReadsAsUnreadable)
{
    Fixture f;
    f.stored(QStringLiteral(R"({"openai":"sk-a"})"));
    // Set after the item is planted. The fixture's helpers reach into the items directly, so they
    // still work while the store's own operations fail.
    f.backend->failure = 7;
    EXPECT_THROW(runToCompletion(f.store.loadKeys()), KeychainError);
    EXPECT_EQ(runToCompletion(f.store.apiKey(Provider::openai)), APIKeyLookup::unreadable());
    // Written as a try block because the status has to be checked too: the backend's code must
    // arrive unchanged.
    try {
        runToCompletion(f.store.saveKeys(kNoKeys));
        FAIL() << "no error";
    } catch (const KeychainError &error) {
        EXPECT_EQ(error.status(), 7);
    }
    EXPECT_THROW(runToCompletion(f.store.deleteKeys()), KeychainError);
    // Neither the failed save nor the failed delete may have touched the item.
    EXPECT_EQ(f.storedText(), QStringLiteral(R"({"openai":"sk-a"})"));
}

TEST(KeychainStore, ApiKeyIsFoundAsStoredOrMissing)
{
    Fixture f;
    // Without an item every provider reads as missing, not unreadable, including the on-device one
    // that has no key.
    for (const Provider provider : allCases<Provider>())
        EXPECT_EQ(runToCompletion(f.store.apiKey(provider)), APIKeyLookup::missing());

    // Three spaces count as a key and come back untrimmed, while an empty text reads as missing,
    // just like a provider absent from the object.
    f.stored(QStringLiteral(R"({"openai":"sk-a","anthropic":"   ","mistral":""})"));
    EXPECT_EQ(runToCompletion(f.store.apiKey(Provider::openai)), APIKeyLookup::found(QStringLiteral("sk-a")));
    EXPECT_EQ(runToCompletion(f.store.apiKey(Provider::anthropic)), APIKeyLookup::found(QStringLiteral("   ")));
    EXPECT_EQ(runToCompletion(f.store.apiKey(Provider::mistral)), APIKeyLookup::missing());
    EXPECT_EQ(runToCompletion(f.store.apiKey(Provider::openrouter)), APIKeyLookup::missing());
    EXPECT_EQ(runToCompletion(f.store.apiKey(Provider::apple)), APIKeyLookup::missing());
}

TEST(KeychainStore, SaveWritesAllFourMembersInOrderCompactWithEscapes)
{
    struct Case {
        APIKeys keys;
        QString text;
    };
    const Case cases[] = {
        {{{Provider::openai, QStringLiteral("sk/a")}},
         QStringLiteral(R"({"openai":"sk\/a","anthropic":"","mistral":"","openrouter":""})")},
        {{{Provider::openrouter, QStringLiteral("q\"b\\c\nd\te\x01")},
          {Provider::anthropic, QStringLiteral("ü ✓")},
          {Provider::apple, QStringLiteral("never")}},
         QStringLiteral(R"({"openai":"","anthropic":"ü ✓","mistral":"","openrouter":"q\"b\\c\nd\te\u0001"})")},
        {kNoKeys, QStringLiteral(R"({"openai":"","anthropic":"","mistral":"","openrouter":""})")},
    };
    for (const Case &c : cases) {
        Fixture f;
        runToCompletion(f.store.saveKeys(c.keys));
        EXPECT_EQ(f.storedText(), c.text);
    }
}

TEST(KeychainStore, SaveReplacesTheWholeObjectAndDropsForeignMembers)
{
    Fixture f;
    f.stored(QStringLiteral(R"({"openai":"sk-old","apple":"x","foo":"y"})"));
    // The load already leaves out apple and foo, so saving its result cannot carry them over.
    // Changing one key therefore takes a load first: a save of mistral alone would blank the
    // openai key.
    APIKeys keys = runToCompletion(f.store.loadKeys());
    keys[Provider::mistral] = QStringLiteral("ms-1");
    runToCompletion(f.store.saveKeys(keys));
    EXPECT_EQ(f.storedText(), QStringLiteral(R"({"openai":"sk-old","anthropic":"","mistral":"ms-1","openrouter":""})"));
    EXPECT_EQ(runToCompletion(f.store.loadKeys()), keys);

    runToCompletion(f.store.deleteKeys());
    // Deleting removes the item itself instead of writing empty keys, and the next load treats
    // that as no keys rather than as an error.
    EXPECT_FALSE(f.storedText());
    EXPECT_EQ(runToCompletion(f.store.loadKeys()), kNoKeys);
}

} // namespace
