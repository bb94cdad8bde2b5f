// Small builders of the controls the main window's settings tabs share: a
// number box, a row of radio buttons in a group, a label with its buddy and
// an editable combo box that keeps what is typed.
#pragma once

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <initializer_list>

#include "ui/ui_text.h"

namespace nchi {

// A text box for a number, `chars` digits wide.
inline QLineEdit* NumberBox(const QString& name, Qt::Alignment align, int chars = 6) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(align);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 14);
    return e;
}

// Radio buttons with the captions given, named `name_0`, `name_1`, …, in a
// new group whose ids count from 0.
template <size_t N>
QButtonGroup* RadioButtons(QObject* owner, std::array<QRadioButton*, N>& out, const char* name,
                           std::initializer_list<const char*> captions) {
    auto* grp = new QButtonGroup(owner);
    int i = 0;
    for (const char* cap : captions) {
        out[static_cast<size_t>(i)] = new QRadioButton(qs(cap));
        out[static_cast<size_t>(i)]->setObjectName(QStringLiteral("%1_%2").arg(qs(name)).arg(i));
        grp->addButton(out[static_cast<size_t>(i)], i);
        ++i;
    }
    return grp;
}

inline QLabel* BuddyLabel(const char* text, QWidget* buddy) {
    auto* l = new QLabel(qs(text));
    l->setBuddy(buddy);
    return l;
}

// An editable combo box that keeps what is typed: no completion from its
// list.
inline void MakePlainEditable(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

}  // namespace nchi
