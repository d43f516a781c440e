// The names the interface gives providers and models: a provider's own name stays as it is in every
// language, and the words that stand for the model on this computer are said in the language.
#include "app/services/settings/ProviderDisplayName.h"
#include "core/correction/Models.h"

#include <gtest/gtest.h>

using namespace ww;

namespace {

TEST(ProviderDisplayName, NamesStayAndTheModelOnThisComputerIsSaidInTheLanguage)
{
    const struct {
        const char *language;
        QString onDevice;
    } cases[] = {{"en", "On this computer"}, {"de", "Auf diesem Computer"}, {"fr", "Sur cet ordinateur"}, {"tr", "Bu bilgisayarda"}};
    const ModelInfo onDevice = *Models::model(u"apple-on-device");
    ModelInfo served = onDevice;
    served.name = QStringLiteral("gemma3:4b"); // the server's own name of it
    const ModelInfo other = *Models::model(u"gpt-5.4-mini");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        const Localizer localizer(QString::fromLatin1(c.language), {});
        EXPECT_EQ(providerDisplayName(Provider::apple, localizer), c.onDevice);
        EXPECT_EQ(modelDisplayName(onDevice, localizer), c.onDevice);
        EXPECT_EQ(modelDisplayName(served, localizer), served.name);
        EXPECT_EQ(modelDisplayName(other, localizer), other.name);
        for (const Provider provider : {Provider::openai, Provider::anthropic, Provider::mistral, Provider::openrouter})
            EXPECT_EQ(providerDisplayName(provider, localizer), providerDisplayName(provider));
    }
}

} // namespace
