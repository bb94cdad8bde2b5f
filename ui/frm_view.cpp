#include "ui/frm_view.h"

namespace nchi {

FrmView::FrmView(AppState& state, Chooser& chooser, QWidget* parent) : QWidget(parent), st_(state), chooser_(chooser) {
    setObjectName(QStringLiteral("FrmView"));
}

FrmView::~FrmView() = default;

}  // namespace nchi
