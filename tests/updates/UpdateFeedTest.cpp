/*
 * Feeds hand-built JSON to parseUpdateFeed and checks which documents it accepts and what it
 * returns for them. A table of named cases drives one parameterised test that looks only at
 * whether a result came back. A separate test then compares the values of one accepted feed. The
 * cases that break a single value are built with feed(), so the rest of the document stays well
 * formed.
 */
#include "app/updates/UpdateFeed.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

// As hex text these 64 digits stand for 32 bytes of 0xaa, the length of a SHA-256 digest.
const QByteArray hash = QByteArray(64, 'a');

// Arguments are pasted in unescaped, so a quote or backslash in one would break the JSON itself
// rather than the value under test.
QByteArray feed(const QByteArray &version, const QByteArray &notes, const QByteArray &download, const QByteArray &sha)
{
    return "{\"version\":\"" + version + "\",\"releaseNotes\":\"" + notes + "\",\"download\":\"" + download +
           "\",\"sha256\":\"" + sha + "\"}";
}

struct FeedCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    QByteArray body;
    bool readable;
};

class UpdateFeedCases : public testing::TestWithParam<FeedCase> {};

TEST_P(UpdateFeedCases, ReadsOnlyWellFormedFeeds)
{
    // With https as the second argument, both the http and the file download are refused.
    EXPECT_EQ(parseUpdateFeed(GetParam().body, QStringLiteral("https")).has_value(), GetParam().readable);
}

// The two hash cases fail for different reasons: 63 valid digits are one short, while 64 times 'g'
// has the right length but is not hex. versionNumber carries a JSON number where a string is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Feeds, UpdateFeedCases,
    testing::Values(
        FeedCase{"complete", feed("1.3.0", "https://w.example/notes", "https://w.example/w.deb", hash), true},
        FeedCase{"twoParts", feed("2.0", "https://w.example/notes", "https://w.example/w.deb", hash), true},
        FeedCase{"notJson", "{\"version\":", false},
        FeedCase{"array", "[]", false},
        FeedCase{"preRelease", feed("1.3.0-beta", "https://w.example/n", "https://w.example/w.deb", hash), false},
        FeedCase{"prefixedVersion", feed("v1.3", "https://w.example/n", "https://w.example/w.deb", hash), false},
        FeedCase{"plainHttpDownload", feed("1.3.0", "https://w.example/n", "http://w.example/w.deb", hash), false},
        FeedCase{"fileDownload", feed("1.3.0", "https://w.example/n", "file:///etc/passwd", hash), false},
        FeedCase{"shortHash", feed("1.3.0", "https://w.example/n", "https://w.example/w.deb", QByteArray(63, 'a')), false},
        FeedCase{"hashNotHex", feed("1.3.0", "https://w.example/n", "https://w.example/w.deb", QByteArray(64, 'g')), false},
        FeedCase{"versionNumber", "{\"version\":1,\"releaseNotes\":\"https://w.example/n\",\"download\":\"https://w.example/d\","
                                  "\"sha256\":\"" + hash + "\"}", false},
        FeedCase{"noNotes", "{\"version\":\"1.3\",\"download\":\"https://w.example/d\",\"sha256\":\"" + hash + "\"}", false}),
    [](const testing::TestParamInfo<FeedCase> &info) { return std::string(info.param.name); });

TEST(UpdateFeed, KeepsTheAnnouncedValues)
{
    const auto release = parseUpdateFeed(feed("1.10.2", "https://w.example/notes", "https://w.example/w.deb", hash), "https");
    // Stops the test here, since reading through an empty optional below would be undefined.
    ASSERT_TRUE(release);
    EXPECT_EQ(release->version, QVersionNumber(1, 10, 2));
    EXPECT_EQ(release->releaseNotes, QUrl("https://w.example/notes"));
    EXPECT_EQ(release->download, QUrl("https://w.example/w.deb"));
    // The digest is kept as raw bytes, not as the feed's hex text: 64 digits become 32 bytes.
    EXPECT_EQ(release->sha256, QByteArray::fromHex(hash));
    EXPECT_EQ(release->sha256.size(), 32);
}

} // namespace
