// The N-value data editor.
#pragma once

#include <QWidget>

#include "app/app_state.h"

namespace nchi {

// Declares a widget that holds the state and chooser by reference, so both must outlive it.
class Chooser;

class FrmNData : public QWidget {
    Q_OBJECT
public:
    FrmNData(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~FrmNData() override;

private:
    AppState& st_;
    Chooser& chooser_;
};

}  // namespace nchi
