/*
 * Copies the remembered settings and a few project options, value by value, into one ListOptions
 * that the caller owns.
 */
#include "core/model/list_options.h"

namespace nchi {

ListOptions ListOptionsFrom(const AppSettings& settings, const NchiProject& project) {
    ListOptions o;
    o.Title = settings.TxtFileHL.empty() ? AppSettings{}.TxtFileHL : settings.TxtFileHL;
    o.SortType = settings.TFSortType;
    o.Style = settings.TFStyle;
    o.NType = settings.TFNType;
    o.Columns = settings.ListColumns;
    o.OrderLayer = settings.OrderLayer;
    o.OrderHole = settings.OrderHole;
    o.ExpMaxMin = settings.ExpMaxMin;
    o.ExpVcoef = settings.ExpVcoef;
    o.ExpSummary = settings.ExpSummary;
    // A stored switch of 2 gives 0 here, since it must be exactly 1, while a deviation mode of 5
    // becomes 1.
    o.TypicalN = SwitchOn(project.TypicalN) ? 1 : 0;
    o.StDevMode = ChoiceOf(project.StDevMode, 1);
    o.TabDcml = settings.TabDcml;
    o.OwnerCaption = project.OwnerCaption;
    o.MaxData = settings.MaxData;
    return o;
}

}  // namespace nchi
