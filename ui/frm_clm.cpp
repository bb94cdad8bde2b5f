/*
 * Sets up the widget with its object name and the two references it keeps.
 */
#include "ui/frm_clm.h"

namespace nchi {

FrmClm::FrmClm(AppState& state, Chooser& chooser, QWidget* parent) : QWidget(parent), st_(state), chooser_(chooser) {
    setObjectName(QStringLiteral("FrmClm"));
}

FrmClm::~FrmClm() = default;

}  // namespace nchi
