/*
 * Builds an empty widget that keeps references to the state and chooser given.
 */
#include "ui/frm_txtfile.h"

namespace nchi {

FrmTxtfile::FrmTxtfile(AppState& state, Chooser& chooser, QWidget* parent) : QWidget(parent), st_(state), chooser_(chooser) {
    setObjectName(QStringLiteral("FrmTxtfile"));
}

FrmTxtfile::~FrmTxtfile() = default;

}  // namespace nchi
