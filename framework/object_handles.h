#pragma once
// Object references that travel as text (property texts, script variables, model links) are
// handles into a table of live objects: a positive decimal number that names the object while it
// lives. Handles are given in increasing order and not reused (until 2^31 have been given), so
// an unknown or stale handle yields nil.

#include <cstddef>
#include <cstdint>

namespace ruxa {

class TElement;

// The handle of an object (given on first use); 0 for nil.
int32_t ObjectHandle(const TElement* e);
// The live object of a handle; nil for 0, an unknown or a stale handle.
TElement* ObjectFromHandle(int64_t handle);
// Drops the object's handle (its destructor calls this).
void ReleaseHandle(TElement* e);
// The number of objects that have a handle now.
size_t LiveHandleCount();

} // namespace ruxa
