/*
 * Sample texts are built by repeating fixed pieces, so a given length gives the same text on every
 * run. mixedProse cycles the sentences and cuts the result to length; filled repeats whole pieces
 * and lets mixedProse supply the rest, and the two code samples are filled with different pieces.
 */
#include "bench/Prose.h"

#include <cstddef>
#include <iterator>

namespace ww::bench {

namespace {

// Each sentence ends in a space so that they join cleanly. proseWithCode picks entries 2, 4 and 6
// by index, so reordering the list changes that sample too.
constexpr const char16_t *sentences[] = {
    u"The quarterly report is ready for review, and the figures are better than we expected. ",
    u"Please send me the updated schedule with the changes to the budget before Friday. ",
    u"Der Bericht ist fertig, aber die Zahlen für das dritte Quartal sind noch nicht geprüft. ",
    u"Wir treffen uns am Montag mit dem Team, um die nächsten Schritte zu besprechen. ",
    u"Le rapport est prêt et les chiffres du trimestre sont meilleurs que prévu. ",
    u"Merci de m'envoyer le calendrier mis à jour avant la réunion de vendredi. ",
    u"Toplantı için hazırladığım raporu ekte bulabilirsiniz, bu hafta içinde görüşelim. ",
    u"Bütçe ile ilgili değişiklikler çok önemli ve yarın sabah karar vermemiz gerekiyor. ",
};

} // namespace

QString mixedProse(qsizetype units)
{
    QString text;
    for (std::size_t i = 0; text.size() < units; ++i)
        text += QString::fromUtf16(sentences[i % std::size(sentences)]);
    // The cut may fall inside a word.
    text.truncate(units);
    return text;
}

// Stops at the first piece that does not fit, even if a later one would. With the 4-unit piece
// "`a` " and 10 units, two pieces give 8 and the prose adds "Th". `pieces` must not be empty,
// since its size is the divisor.
QString filled(qsizetype units, const QStringList &pieces)
{
    QString text;
    for (qsizetype i = 0; text.size() + pieces[i % pieces.size()].size() <= units; ++i)
        text += pieces[i % pieces.size()];
    text += mixedProse(units - text.size());
    return text;
}

QString proseWithCode(qsizetype units)
{
    return filled(units, {
                             QStringLiteral("Run `make check` before you push, and the figures in `report.csv` stay correct. "),
                             QString::fromUtf16(sentences[2]),
                             QStringLiteral("Set `retries` to 3 in `config.yaml` if the server is slow. "),
                             QString::fromUtf16(sentences[4]),
                             QStringLiteral("The script is:\n```sh\n./deploy --target staging\ncurl -fsS https://example.com/health\n```\n"),
                             QString::fromUtf16(sentences[6]),
                         });
}

QString codeSpansOnly(qsizetype units)
{
    return filled(units, {QStringLiteral("`a` ")});
}

} // namespace ww::bench
