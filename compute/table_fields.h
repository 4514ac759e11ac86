#pragma once
// Field definitions of the result tables, as the writers list them.

#include <string>

#include "platform/table_data.h"

namespace ruxa::table_fields {

inline FieldDef A(const std::string& name, int size) {
    return {name, FieldType::Alpha, size};
}
inline FieldDef N(const std::string& name) {
    return {name, FieldType::Number, 0};
}
inline FieldDef I(const std::string& name) {
    return {name, FieldType::Long, 0};
}
inline FieldDef S(const std::string& name) {
    return {name, FieldType::Short, 0};
}
inline FieldDef L(const std::string& name) {
    return {name, FieldType::Logical, 0};
}

} // namespace ruxa::table_fields
