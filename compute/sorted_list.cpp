/*
 * Compares list keys so that SortedList merges those differing only in case.
 */
#include "compute/sorted_list.h"

#include "platform/text.h"

namespace ruxa {

int CompareListKeys(std::string_view a, std::string_view b) {
    return TextCollation::czech().compareNoCase(a, b);
}

} // namespace ruxa
