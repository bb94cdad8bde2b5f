// A delivered boring folder made into a project: the taken borings in the
// slots and the strata named by the proposed grouping of their layer names.
#pragma once

#include "core/document/delivery_project.h"
#include "core/formats/delivery.h"
#include "core/model/project.h"

namespace nchi {

// A new project (defaults as after New) naming the taken borings' files
// (full paths) as both N-value and stratum file, with the groundwater depth
// their files record and their laboratory lists, the strata named by the proposed grouping of their
// layer names (ProposeGrouping).
NchiProject ProjectFromDelivery(const Delivery& d, const DeliveryChoice& choice);

// The same on a project that keeps its remembered settings (header, footer,
// axis and deviation modes): the figure and strata reset as by New, the
// taken borings in the slots, the strata named by the proposed grouping.
void TakeDelivery(NchiProject& p, const Delivery& d, const DeliveryChoice& choice);

}  // namespace nchi
