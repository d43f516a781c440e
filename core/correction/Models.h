#pragma once

#include "core/correction/ModelInfo.h"

#include <QStringView>

#include <map>
#include <optional>
#include <vector>

namespace ww {

// The fixed catalog of models, compiled in.
namespace Models {

using EnabledProviders = std::map<Provider, bool>;

// The model a new installation corrects with.
inline constexpr QStringView defaultModelId = u"gpt-5.4-mini";

// The twelve catalog records in display order.
const std::vector<ModelInfo> &all();

const ModelInfo &onDeviceModel();

// A catalog record by exact id; also the retired Claude Haiku 4.5 record and the on-device model.
std::optional<ModelInfo> model(QStringView id);

// Catalog records of the enabled providers in catalog order, then the on-device model when apple is enabled.
// A provider missing from the map counts as disabled; the retired record is never listed.
std::vector<ModelInfo> available(const EnabledProviders &enabled);

// The first available record badged "Recommended", else the first available one.
std::optional<ModelInfo> defaultModel(const EnabledProviders &enabled);

// The model to correct with in place of the stored one: the default model of the enabled providers
// when the stored model's provider is not enabled (or the catalog does not know the id) and another
// is. Nothing while the stored model can correct, or when no provider is enabled.
std::optional<ModelInfo> modelInPlaceOf(QStringView storedId, const EnabledProviders &enabled);

} // namespace Models

} // namespace ww
