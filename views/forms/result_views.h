#pragma once
// The result views of this library under their keys (state/result_view_registry.h): what each opens,
// prints and closes.

namespace ruxa {

// Registers every view of this library under its key, once: a key that has a view already throws
// std::logic_error.
void registerResultViews();

} // namespace ruxa
