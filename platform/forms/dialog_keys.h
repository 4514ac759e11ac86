#pragma once
// The keys of a dialog: what Enter and Escape press, one rule for the dialogs of the program.

#include <initializer_list>

class QDialog;
class QPushButton;

namespace ruxa {

// Enter presses `enter` (the dialog's OK) wherever the focus is, but on another button or in a
// list or grid: a focused button takes Enter itself, as a click, except those of `clickOnly`,
// which take only a click or Space (there Enter presses `enter` too); a list or grid keeps its
// Enter to itself (it opens its item, or does nothing). Escape presses `escape`; without it Escape
// rejects the dialog.
void setDialogKeys(QDialog* dialog, QPushButton* enter, QPushButton* escape = nullptr,
                   std::initializer_list<QPushButton*> clickOnly = {});

} // namespace ruxa
