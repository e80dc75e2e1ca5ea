// The imaging targets Setup offers (their rows say so), one button each. Any other target is set
// by the installer or by IT: Setup shows it and keeps it, with its program and data location,
// unless the user picks an offered one.
#pragma once

#include <string>

#include "resources/resource.h"
#include "settings/imaging_targets.h"

namespace vorbel {

// The button of each target whose row Setup offers; its labels come from the row.
struct OfferedTarget {
    ImagingTarget target;
    int button;  // its push-like radio button
};

inline constexpr OfferedTarget kOfferedTargets[] = {
    {ImagingTarget::VixWin, IDC_VIXWIN},
    {ImagingTarget::CliniView, IDC_CLINIVIEW},
    {ImagingTarget::Template, IDC_OTHER_PROGRAM},
    {ImagingTarget::VddsMedia, IDC_VDDS_MEDIA},
};

// The entry of an offered target, or of its button; null for any other.
const OfferedTarget* OfferedTargetFor(ImagingTarget target);
const OfferedTarget* OfferedTargetOfButton(int button);

// The line shown for a target Setup keeps: "Cible : fichier de liaison, réglée par l'installation"
// ("par l'administrateur" when policy fixes it).
std::u16string KeptTargetNote(ImagingTarget target, bool byPolicy = false);

// The label of the data location, from the target's row.
inline std::u16string DataLocationLabel(ImagingTarget target) { return std::u16string(RowOf(target).dataLabel); }

}  // namespace vorbel
