#pragma once
// Registration of the forest data model's classes with the class registry, so that model files
// and scripts can create them by name. Called once at start, after the framework's registration;
// a second call does nothing.

namespace ruxa {

void registerModelClasses();

} // namespace ruxa
