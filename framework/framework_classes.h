#pragma once
// Registers the framework's classes with the class registry, in their fixed order. Called once at
// start, before anything is created by name; later calls do nothing.

namespace ruxa {

void registerFrameworkClasses();

} // namespace ruxa
