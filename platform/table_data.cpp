#include "platform/table_data.h"

#include "platform/text.h"

namespace ruxa {

int TableData::fieldIndex(std::string_view name) const {
    for (size_t i = 0; i < fields.size(); ++i)
        if (sameText(fields[i].name, name)) return static_cast<int>(i);
    return -1;
}

} // namespace ruxa
