#pragma once
// Helpers of the stand model's computed values: the two roundings, the guard that keeps the
// debarked-volume mode off for one computation, the mean stem volume from the volume equations
// and the management-set look-up. Only the rounding to an integer raises, for a value out of range.

#include <cstdint>
#include <string>

#include "platform/format.h"

namespace ruxa {

class TElement;
class TEtaz;
namespace db {
class Table;
}

// Nearest integer, halves to the even neighbour (one that no integer holds throws
// IntegerRangeError, as the sum of several volumes may); and R(x x 100) / 100.
inline int32_t RoundEven(double x) {
    return checkedInt32(roundHalfEvenInt(x));
}
inline double RoundEvenHundredths(double x) {
    return roundHalfEven(x * 100) / 100;
}

// Turns the debarked-volume mode off for its lifetime and then restores the state it found, so
// nested computations each bring back what they started with.
class DebarkedModeOff {
public:
    DebarkedModeOff();
    ~DebarkedModeOff();
    DebarkedModeOff(const DebarkedModeOff&) = delete;
    DebarkedModeOff& operator=(const DebarkedModeOff&) = delete;

private:
    bool saved_;
};

// The volume group 1 ... 11 of a numeric species code.
int VolumeGroupOfNumericCode(int numericCode);
// The mean stem volume in m3 of a volume group at the diameter d (cm) and height h (m); 0 below
// 7 cm or 7 m.
double StemVolumeOfGroup(int group, double d, double h);
// The numeric code ("NKOD" by "CKOD") of a species in the species table; -1 when not found.
int SpeciesNumericCode(db::Table* speciesTable, const std::string& species);
double StemVolumeFromTables(db::Table* speciesTable, const std::string& species, double d, double h);

} // namespace ruxa
