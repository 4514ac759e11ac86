#pragma once
// Multi-valued codes of an areal element: the owner numbers and the EVL, NPP and NPR codes, each
// a set of one-number entries in the order they were added, offered as texts joined with "$"
// (the exchange form) and with "/" (printed and entered records). Adding one number never makes
// a second entry of it; rebuilding from a list does not check.

#include <cstdint>
#include <string>

#include "model/forest_set.h"

namespace ruxa {

class TNasobny_Vlastnik : public TObecnyLesniPrvek {
    RUXA_CLASS(TNasobny_Vlastnik)
    int32_t GetCISLO_TEL() const { return cislo_; }
    // Stores the number and, in a set, names the entry with the prefix, a blank and the number.
    void SetCISLO_TEL(int32_t value);

private:
    int32_t cislo_ = 0;
};

class TNasobny_LongInt : public TObecnyLesniPrvek {
    RUXA_CLASS(TNasobny_LongInt)
    int32_t GetCISLO_LongInt() const { return cislo_; }
    void SetCISLO_LongInt(int32_t value);

private:
    int32_t cislo_ = 0;
};

// What the two set classes share; `property` is the entries' number property.
class TNasobnyMN : public TLesniMnozina {
public:
    std::string GetDollarList() const;
    std::string GetSlashList() const;
    // "VymazVse" frees every entry; otherwise the text's digits are added as a number unless an
    // entry has it.
    void AddNumber(const std::string& text);
    void SetDollarList(const std::string& text);
    void SetSlashList(const std::string& text);

protected:
    TNasobnyMN(const char* property, bool skipBlank, bool compareFirst);

private:
    void rebuild(const std::string& text, char separator);
    int32_t numberOf(const TElement& entry) const;

    const char* property_ = "";
    bool skipBlank_ = false;    // a blank text adds nothing (owner numbers) or the code 0
    bool compareFirst_ = false; // a list equal to the current one (blanks removed) changes nothing
};

class TNasobny_VlastnikMN : public TNasobnyMN {
    RUXA_CLASS(TNasobny_VlastnikMN)
    TNasobny_VlastnikMN();
};

class TNasobny_LongIntMN : public TNasobnyMN {
    RUXA_CLASS(TNasobny_LongIntMN)
    TNasobny_LongIntMN();
};

} // namespace ruxa
