/*
 * Looks up the Setup button of an offered imaging target and the target of a button, and builds
 * the note shown for a target Setup keeps. A compile-time check ties the button list to the
 * offered flags of the target table.
 */
#include "setup/imaging_choices.h"

#include <iterator>

#include "text/text.h"

namespace vorbel {
namespace {

// Counts the offered rows and checks that each button's row is offered. A table row and its button
// therefore cannot drift apart without the build failing.
constexpr bool ButtonsFollowTheTable() {
    size_t offered = 0;
    for (const ImagingTargetRow& row : kImagingTargets) offered += row.offeredBySetup ? 1 : 0;
    if (offered != std::size(kOfferedTargets)) return false;
    for (const OfferedTarget& button : kOfferedTargets) {
        if (!RowOf(button.target).offeredBySetup) return false;
    }
    return true;
}
static_assert(ButtonsFollowTheTable(), "every target Setup offers needs its button, and only those");

}  // namespace

const OfferedTarget* OfferedTargetFor(ImagingTarget target) {
    for (const OfferedTarget& offered : kOfferedTargets) {
        if (offered.target == target) return &offered;
    }
    return nullptr;
}

const OfferedTarget* OfferedTargetOfButton(int button) {
    for (const OfferedTarget& offered : kOfferedTargets) {
        if (offered.button == button) return &offered;
    }
    return nullptr;
}

std::u16string KeptTargetNote(ImagingTarget target, bool byPolicy) {
    // A target with no row shows its stored number instead of a label.
    const std::u16string name = HasRow(target) ? std::u16string(RowOf(target).label)
                                               : u"n° " + DecimalText(StoredValue(target)) + u" (programme lancé seul)";
    return u"Cible : " + name + (byPolicy ? u", réglée par l'administrateur" : u", réglée par l'installation");
}

}  // namespace vorbel
