#include "core/review/LanguageDetector.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace ww;

namespace {

struct Case {
    const char16_t *text;
    DetectedLanguage expected;
};

// Neighbouring texts pin the scores: one more Turkish word turns a tie into "mixed" or a win.
const Case cases[] = {
    {u"", DetectedLanguage::unknown},
    {u"  \n\t \r\n\u00A0\u3000\uFEFF", DetectedLanguage::unknown},
    {u"42, 7.5 (3)", DetectedLanguage::unknown},
    {u"The cat is on the mat", DetectedLanguage::en},
    {u"Der Hund ist nicht hier", DetectedLanguage::de},
    {u"Straße", DetectedLanguage::de},
    {u"is", DetectedLanguage::en},
    {u"the der", DetectedLanguage::mixed},
    {u"de", DetectedLanguage::mixed},
    // tr 7 (ç, ü, "bu"), fr 6 (ç, ü), de 3; "çok" after a space is no word for the ASCII boundary.
    {u"Bu çok güzel", DetectedLanguage::mixed},
    {u"Bu çok güzel bu", DetectedLanguage::tr},
    // tr 4 and fr 4 (ü, and "de" at the end of "müde"), de 3.
    {u"Ich bin müde", DetectedLanguage::mixed},
    {u"Ich bin müde ve", DetectedLanguage::mixed},
    {u"Ich bin müde ve bu", DetectedLanguage::tr},
    // Only A-Z, a-z, 0-9 and underscore are word characters for the boundary around a word.
    {u"açok bu", DetectedLanguage::tr}, // "çok" counts after an ASCII letter: tr 5 against fr 3
    {u" çok bu", DetectedLanguage::mixed}, // but not after a space: tr 4 against fr 3
    {u"2the _is of9 andé", DetectedLanguage::fr}, // only "and" counts: fr 3 against en 1
    {u"Garçon, le café est prêt", DetectedLanguage::fr},
    {u"The other one", DetectedLanguage::en},
    {u"The other one ß", DetectedLanguage::de}, // en 1 against de 3
    {u"THE CAT IS HERE", DetectedLanguage::en},
    {u"THE CAT IS HERE ß", DetectedLanguage::mixed}, // en 2 against de 3
};

} // namespace

TEST(LanguageDetector, ScoresWordsAndAccents)
{
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(LanguageDetector::detect(text), c.expected) << text.toStdString();
    }
}

TEST(LanguageDetector, CountsAroundAnUnpairedSurrogate)
{
    QString text = QStringLiteral("the cat is here");
    text.insert(3, QChar(0xD800));
    EXPECT_EQ(LanguageDetector::detect(text), DetectedLanguage::en);
    EXPECT_EQ(LanguageDetector::detect(QString(QChar(0xDC00))), DetectedLanguage::unknown);
}

// The process locale is read once, so the Turkish case runs in a child with LC_ALL and LANG set to
// tr_TR.UTF-8 (Qt takes the locale from them and its own ICU data; no system locale is needed).
TEST(LanguageDetector, LowercasesTheSameUnderEveryLocale)
{
    const bool turkishChild = qEnvironmentVariable("WORDWARDEN_TURKISH_CHILD") == u"1";
    if (turkishChild) {
        ASSERT_EQ(QLocale::system().name(), QLatin1String("tr_TR")) << "the child runs under the Turkish locale";
    }
    // Under a Turkish locale the I of "IS" would become a dotless ı: no English "is", a Turkish letter.
    EXPECT_EQ(LanguageDetector::detect(QStringLiteral("IS")), DetectedLanguage::en);
    EXPECT_EQ(LanguageDetector::detect(QStringLiteral("THIS IS IT, AND IT IS FINE")), DetectedLanguage::en);
    EXPECT_EQ(LanguageDetector::detect(QStringLiteral("This is the list of things to fix")), DetectedLanguage::en);
    if (turkishChild)
        return;

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("tr_TR.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("tr_TR.UTF-8"));
    environment.insert(QStringLiteral("WORDWARDEN_TURKISH_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LanguageDetector.LowercasesTheSameUnderEveryLocale")});
    ASSERT_TRUE(child.waitForFinished(60'000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << "the child ran the case";
}

TEST(LanguageDetector, AnswersTheSameOnManyThreadsAtOnce)
{
    std::vector<std::thread> threads;
    std::vector<int> wrong(8, 0);
    for (std::size_t t = 0; t < wrong.size(); ++t) {
        threads.emplace_back([&wrong, t] {
            for (int round = 0; round < 20; ++round) {
                for (const Case &c : cases)
                    wrong[t] += LanguageDetector::detect(QString::fromUtf16(c.text)) != c.expected;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (const int count : wrong)
        EXPECT_EQ(count, 0);
}
