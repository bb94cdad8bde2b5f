/*
 * Constructs the widget, names it and stores the references it is given.
 */
#include "ui/frm_ndata.h"

namespace nchi {

FrmNData::FrmNData(AppState& state, Chooser& chooser, QWidget* parent) : QWidget(parent), st_(state), chooser_(chooser) {
    setObjectName(QStringLiteral("FrmNData"));
}

FrmNData::~FrmNData() = default;

}  // namespace nchi
