/*
 * Checks a template typed for a policy setting with the same parser the handoff uses; the
 * static_asserts stop compiling when a policy's stored range and the enum's values drift apart.
 */
#include "handoff/policy_templates.h"

#include "handoff/bridge_encoding.h"
#include "handoff/handoff_formats.h"
#include "handoff/patient_template.h"
#include "settings/policy.h"

namespace vorbel {

static_assert(DefinitionOf(PolicyId::ImagingTarget).low == StoredValue(ImagingTarget::None) &&
              DefinitionOf(PolicyId::ImagingTarget).high == HighestStoredTarget());
static_assert(DefinitionOf(PolicyId::BridgeFileEncoding).high == kBridgeEncodingCount - 1);

// Returns the parser's French error, so an empty string means the template is accepted.
std::u16string CheckPolicyTemplate(Setting setting, std::u16string_view text) {
    // {FICHIER} names the bridge file: never inside its own path.
    const BridgeFileField field =
        setting == Setting::BridgeFilePath ? BridgeFileField::OwnPath : BridgeFileField::Allowed;
    return ParsePatientTemplate(text, field).error;
}

}  // namespace vorbel
