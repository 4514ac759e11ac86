#include "model/record_view.h"

namespace ruxa {

// The write-only action properties of the view (normalising, checking, adding and removing rows,
// management proposals) are declared here, after the readable vocabulary, so that they follow it
// in the property order. None are built yet.
void DeclareRecordViewActions(ClassBuilder&) {}

} // namespace ruxa
