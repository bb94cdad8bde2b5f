// The list text file export window.
#pragma once

#include <QWidget>

#include "app/app_state.h"

namespace nchi {

class Chooser;

class FrmTxtfile : public QWidget {
    Q_OBJECT
public:
    FrmTxtfile(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~FrmTxtfile() override;

private:
    AppState& st_;
    Chooser& chooser_;
};

}  // namespace nchi
