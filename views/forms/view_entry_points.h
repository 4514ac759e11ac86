#pragma once
// The steps that the entry points of the result tables share: a table's form is made once (a form
// of its class still open is used again), captioned with the computed unit's name, shown and
// raised; printed from the open form or from one made for the job and closed again; closed when
// open. A table not computed gets the message and nothing else. `form` is the table's global
// pointer, which the form clears itself when it closes.

#include <QPointer>
#include <QString>

#include "state/components.h"
#include "state/shell_state.h"
#include "views/forms/view_errors.h"

namespace ruxa {

// The open form of the class, else a new one; `existed` (when given) tells which.
template <class Form> Form* EnsureViewForm(Form*& form, const char* className, bool* existed = nullptr) {
    const bool there = FormOfClassExists(className) && form;
    if (existed) *existed = there;
    if (!there) form = new Form;
    return form;
}

// A grid: made once, captioned, shown and raised; a table that cannot be read is told and shows
// no grid.
template <class Form> void ShowGridForm(bool computed, Form*& form, const char* className) {
    if (!ComputedOrSay(computed)) return;
    Form* f = EnsureViewForm(form, className);
    if (!f->OpenTable()) {
        f->close();
        return;
    }
    f->setWindowTitle(QString::fromStdString(glo().ComputedLhcName));
    f->show();
    f->raise();
}

// A drawn page: made once, then captioned, drawn by `redraw(form)`, shown and raised; an error of
// these steps reaches the error box.
template <class Form, class Redraw>
void ShowDrawnForm(bool computed, Form*& form, const char* className, Redraw redraw) {
    if (!ComputedOrSay(computed)) return;
    Form* f = EnsureViewForm(form, className);
    reportViewErrors([f, &redraw] {
        f->setWindowTitle(QString::fromStdString(glo().ComputedLhcName));
        redraw(*f);
        f->show();
        f->raise();
    });
}

// The print by `print(form)` from the open form, or from one made for the job and closed after.
template <class Form, class Print>
void PrintViewForm(bool computed, Form*& form, const char* className, Print print) {
    if (!ComputedOrSay(computed)) return;
    bool existed = false;
    // The print notice lets the message loop run: a form closed there is not closed again.
    QPointer<Form> f = EnsureViewForm(form, className, &existed);
    print(*f);
    if (!existed && f && !f->closed()) f->close();
}

template <class Form> void CloseViewForm(Form* form, const char* className) {
    if (FormOfClassExists(className) && form) form->close();
}

} // namespace ruxa
