#pragma once

#include "app/settings/SaveDestinationChoosing.h"

#include <vector>

namespace ww::test {

// Answers the path the test sets (nothing: the user cancelled) and records each suggested name.
class FakeSavePanel : public SaveDestinationChoosing {
public:
    std::optional<QString> answer;
    std::vector<QString> suggestedNames;

    std::optional<QString> chooseDestination(const QString &defaultName) override
    {
        suggestedNames.push_back(defaultName);
        return answer;
    }
};

} // namespace ww::test
