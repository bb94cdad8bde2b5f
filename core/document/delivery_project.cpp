/*
 * Resets a project's figure and strata, fills its boring slots from the chosen entries of a
 * delivery and then runs the grouping; ProjectFromDelivery does this on a default project.
 */
#include "core/document/delivery_project.h"

#include "core/analysis/grouping.h"

namespace nchi {

void TakeDelivery(NchiProject& p, const Delivery& d, const DeliveryChoice& choice) {
    ResetFigure(p);
    ResetStrata(p);
    size_t slot = 0;
    // An index outside the delivery uses up no slot: with three borings, the choices 7 and 0 put
    // boring 0 in slot 0.
    for (size_t index : choice.Taken) {
        if (slot == p.Borings.size()) break;
        if (index >= d.Borings.size()) continue;
        p.Borings[slot].NFile = p.Borings[slot].ClmFile = d.Borings[index].Path;
        p.Borings[slot].WaterDepth = p.Borings[slot].SurveyWaterDepth = d.Borings[index].WaterDepth;
        p.Borings[slot].LabFile = d.Borings[index].LabPath;
        p.Borings[slot].LabFolder = d.Borings[index].LabPath.empty() ? std::string() : d.Borings[index].LabFolder;
        ++slot;
    }
    ProposeAndApply(p);
}

NchiProject ProjectFromDelivery(const Delivery& d, const DeliveryChoice& choice) {
    NchiProject p;
    // as a new project at start-up without remembered settings
    if (p.HeaderText.empty()) p.HeaderText = p.OwnerCaption;
    TakeDelivery(p, d, choice);
    return p;
}

}  // namespace nchi
