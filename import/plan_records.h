#pragma once
// The loader of the 160-character plan records (source kind 0), registered with the forest
// unit's loaders; the unit's walk drives its record cursor.

namespace ruxa {

// Registers the reader class and the loader of kind 0; a second call does nothing.
void registerPlanRecordLoader();

} // namespace ruxa
