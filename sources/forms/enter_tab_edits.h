#pragma once
// Edit controls in which Enter moves the focus to the next control as Tab does.

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace ruxa {

// Turns Enter into Tab before the control's own handling; true when it moved the focus.
bool EnterAsTab(QWidget& control, QKeyEvent* event);

template <class Base> class EnterTabControl : public Base {
public:
    using Base::Base;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!EnterAsTab(*this, event)) Base::keyPressEvent(event);
    }
};

class TKEdit : public EnterTabControl<QLineEdit> {
    using EnterTabControl::EnterTabControl;
};
// A masked edit: the mask is the line edit's input mask.
class TKMaskEdit : public EnterTabControl<QLineEdit> {
    using EnterTabControl::EnterTabControl;
};
// The data-aware edit: the caller binds it to its field.
class TKDBEdit : public EnterTabControl<QLineEdit> {
    using EnterTabControl::EnterTabControl;
};
class TKComboBox : public EnterTabControl<QComboBox> {
    using EnterTabControl::EnterTabControl;
};
class TKDBComboBox : public EnterTabControl<QComboBox> {
    using EnterTabControl::EnterTabControl;
};

} // namespace ruxa
