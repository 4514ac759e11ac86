#pragma once
// The registrations of the program's core, in one list: the classes of the core libraries, the
// loaders of every source kind (the SQL databases' too), the table layer's hooks, the forest unit,
// the computation and its outputs. The program's main calls it before it registers the forms; a
// program without forms that calls it opens a unit and computes it. Idempotent.

namespace ruxa {

void registerProgramCore();

} // namespace ruxa
