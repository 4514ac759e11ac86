#pragma once
// The choice of a storey's management set from the management-set rule tables of the code lists:
// a rule row is found for each species row of the storey (by the stand's categories, special
// statuses, nature-protection codes, the species and a condition evaluated on a record view of the
// unit), the set of the row comes from the forest-type column of the set table, and the set that
// covers the largest share of the storey wins. Two rule lookups exist, switched by the model
// setting PocitatHSdleTavroxPostaru.

#include <cstdint>
#include <string>
#include <vector>

namespace ruxa {

class ClassBuilder;
class TEtaz;
class TCiselKadex;

// The set by the method in force; 0 or less is reported (message, or recorded into
// ChybaHSDlePhs while it holds "ZAPIS CHYBU").
int32_t HSdleTavroxNas(TEtaz& storey);
// The set by the old method (the category combinations), reported the same way.
int32_t HSdleTavroxNasStary(TEtaz& storey);
// The intervention code of the storey's set and age from the code lists held as elements;
// "neni CiselKadex" without them.
std::string zasahDlePHS(TEtaz& storey);
// Publishes the three values above on the storey.
void DeclareManagementSetChoice(ClassBuilder& b);

// The slot table of the choice: a set per slot (0 free) with its main and supporting share sums.
// Put uses the first slot of that set or the first free slot; the table grows past 21 slots.
struct ShareSlots {
    struct Slot {
        int32_t set = 0;
        int32_t main = 0;
        int32_t supporting = 0;
    };
    Slot& Put(int32_t set);
    // The chosen slot's set: the largest main sum; below 50 the largest main + supporting sum,
    // an equal total winning only with a larger main sum. 0 for an empty table.
    int32_t Chosen() const;
    std::vector<Slot> slots = std::vector<Slot>(21);
};

} // namespace ruxa
