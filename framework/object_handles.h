#pragma once
// Object references that travel as text (property texts, script variables, model links) are
// handles into a table of live objects: a positive decimal number that names the object while it
// lives. Handles lie above 2^30 and carry a check bit, so the numbers that ordinary data holds
// (counts, codes, years, areas) never name an object, and one number in two of the handle range
// is no handle at all. They are given in increasing order and not reused until the range has been
// used up, so an unknown or stale handle yields nil.

#include <cstddef>
#include <cstdint>

namespace ruxa {

class TElement;

// The handle of an object (given on first use); 0 for nil.
int32_t ObjectHandle(const TElement* e);
// The live object of a handle; nil for 0, a number that is no handle, an unknown or a stale one.
TElement* ObjectFromHandle(int64_t handle);
// Drops the object's handle (its destructor calls this).
void ReleaseHandle(TElement* e);
// The number of objects that have a handle now.
size_t LiveHandleCount();

} // namespace ruxa
