/*
 * Supplies the fixed labels and keys of the accumulators and finds or creates their rows. The
 * category rows all get their keys on construction, and IndexOf searches those; a species row
 * exists only after the first Ensure of its slot.
 */
#include "compute/run_accumulators.h"

#include "platform/text.h"

namespace ruxa {

const char* EtatClassLabel(int etatClass) {
    static const char* const labels[] = {"HospL", "ZvUL", "SHosp", "OchL", "ZvUP", "SOchr", "Celk"};
    return etatClass >= 0 && etatClass < 7 ? labels[etatClass] : "";
}

namespace {
// The keys "  ", "10", "21a" ... "32h", "Cel".
const std::array<const char*, CategoryRowList::Count>& CategoryKeys() {
    // The order fixes the row positions: the blank key must stay first, as IndexOf falls back to
    // 0, and "Cel" last, where Cel() looks.
    static const std::array<const char*, CategoryRowList::Count> keys = {
        "  ",  "10",  "21a", "21b", "21c", "31a", "31b", "31c", "32a",
        "32b", "32c", "32d", "32e", "32f", "32g", "32h", "Cel"};
    return keys;
}
} // namespace

CategoryRowList::CategoryRowList() {
    for (int i = 0; i < Count; ++i) rows[static_cast<size_t>(i)].Key = CategoryKeys()[static_cast<size_t>(i)];
}

int CategoryRowList::IndexOf(const std::string& code) const {
    for (int i = 0; i < Count; ++i)
        if (sameText(rows[static_cast<size_t>(i)].Key, code)) return i;
    return 0;
}

TUdajeDrevina& Table3Sums::Ensure(int slot, const std::string& name) {
    std::unique_ptr<TUdajeRadek>& r = Slots.rows[static_cast<size_t>(slot)];
    // The name counts only on creation; later calls return the row with its first name.
    if (!r) {
        auto row = std::make_unique<TUdajeDrevina>();
        row->Name = charLeft(name, 30);
        r = std::move(row);
    }
    return *static_cast<TUdajeDrevina*>(r.get());
}

} // namespace ruxa
