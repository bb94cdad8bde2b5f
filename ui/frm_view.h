// The histogram preview.
#pragma once

#include <QWidget>

#include "app/app_state.h"

namespace nchi {

class Chooser;

class FrmView : public QWidget {
    Q_OBJECT
public:
    FrmView(AppState& state, Chooser& chooser, QWidget* parent = nullptr);
    ~FrmView() override;

private:
    AppState& st_;
    Chooser& chooser_;
};

}  // namespace nchi
