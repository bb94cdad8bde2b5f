// The printer settings dialog.
#pragma once

#include <QDialog>

#include "app/app_state.h"

namespace nchi {

class Chooser;

class FrmPDialog : public QDialog {
    Q_OBJECT
public:
    FrmPDialog(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~FrmPDialog() override;

private:
    // Both members are references bound at construction, so the objects passed in must outlive
    // this dialog.
    AppState& st_;
    Chooser& chooser_;
};

}  // namespace nchi
