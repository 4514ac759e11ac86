#pragma once
// The result views of this library under their keys (state/result_view_registry.h): what each opens,
// prints and closes.

namespace ruxa {

// Registers every view of this library under its key (idempotent).
void registerResultViews();

} // namespace ruxa
