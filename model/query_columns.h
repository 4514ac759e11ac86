#pragma once
// The columns of a query over the forest data, and their named set; plain data read and written
// by property name and kept in model files.

#include <cstdint>
#include <string>

#include "model/forest_set.h"

namespace ruxa {

class TKolonkaDotazu : public TObecnyLesniPrvek {
    RUXA_CLASS(TKolonkaDotazu)
    const std::string& GetExportovat() const { return exportovat_; }
    // "ANO" when the trimmed, upper-cased text begins with "A", else "NE".
    void SetExportovat(const std::string& value);
    // The name of the value kind ("Unknown" .. "DynArray"); a name that is not one of them, to
    // the letter, changes nothing; a kind outside the list reads empty.
    std::string GetTypeKind_nazev() const;
    void SetTypeKind_nazev(const std::string& value);

    std::string Kolonka, Objekt, Podminka;
    uint8_t TypeKind = 0;
    int32_t DelkaFtString = 0;

private:
    std::string exportovat_;
};

class TKolonkaDotazuMN : public TLesniMnozina {
    RUXA_CLASS(TKolonkaDotazuMN)
    TKolonkaDotazuMN();
    std::string Nazev, OdkudPochazi;
};

} // namespace ruxa
