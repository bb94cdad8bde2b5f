/*
 * Builds an empty dialog that keeps references to the state and chooser given.
 */
#include "ui/frm_pdialog.h"

namespace nchi {

FrmPDialog::FrmPDialog(AppState& state, Chooser& chooser, QWidget* parent) : QDialog(parent), st_(state), chooser_(chooser) {
    setObjectName(QStringLiteral("FrmPDialog"));
}

FrmPDialog::~FrmPDialog() = default;

}  // namespace nchi
