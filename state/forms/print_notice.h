#pragma once
// The notice shown while a report goes to the printer.

#include <QWidget>

#include "state/forms/form_kit.h"

namespace ruxa {

// Frees itself when closed.
class TFHlTisk : public QWidget {
    Q_OBJECT
public:
    TFHlTisk();

private:
    ComponentEntry entry_;
};

} // namespace ruxa
