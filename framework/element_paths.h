#pragma once
// Dotted paths of elements (TElement::GetPathValue, GetPathValues, GetPathElement).
//
//   Output.Name                            the property Name of the object held by Output
//   FINDELEMENTBYNAME(Stand 1).Area        a search in an entity by element name, then a property
//   FINDELEMENTBYCLASS(TIntegerElement).Value
//   ELEMENT.Name                           (GetPathValues only) Name of every element of an entity
//
// A path that cannot be followed raises EPathError with the Czech text the user sees; an
// unregistered class name in FINDELEMENTBYCLASS raises EClassNotFound.

#include <stdexcept>

namespace ruxa {

struct EPathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace ruxa
