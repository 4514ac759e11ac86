#pragma once
// The accumulators of the area table and its summary: per compartment the stand entries (stand,
// cadastral territory, owner) with their areas by forest category and their land items one by
// one, and the sums per territory and owner with the totals marked "zzzzzzzzzz"; per unit the
// same sums for the summary table. Every amount is held as area and as acreage.

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compute/sorted_list.h"

namespace ruxa {

namespace db {
class Table;
}
class FieldLookup;

// The total over a part of the keys.
inline constexpr const char* kTotalMarker = "zzzzzzzzzz";

struct TOznaceniPorostu {
    int Odd = 0;
    std::string Dil, Por; // at most 5 characters each
};

// Odd formatted "%3d", then Dil and Por.
std::string StandKey(const TOznaceniPorostu& d);
// The cadastre text "%9.9s" and the owner code "%8.8s".
std::string CadastrePart(const std::string& cadastre);
std::string OwnerPart(const std::string& owner);
// A key part read as a decimal integer after its leading blanks; 0 when it is no number.
int KeyPartNumber(const std::string& part);
// A 17-character summary key as (owner, cadastre).
std::pair<int, int> SplitSumKey(const std::string& key);

struct TZaznamKategorie {
    double Plocha = 0, Vymera = 0;
};

struct TZaznamNeles {
    double Plocha = 0, Vymera = 0;
    int Kod = 0, Kultura = 0;
    std::string Poznamka;
};

// Areas by forest category. Entry 0 is the total over the categories (the key " ") when it was
// added; the codes follow in key order.
class TPorostniPuda {
public:
    void AddKategorie(const std::string& kat, double plocha, double vymera);
    int CategoryCount() const { return (hasTotal_ ? 1 : 0) + codes_.Count(); }
    // Entry i: the total first (when present), then the codes.
    const TZaznamKategorie& CategoryAt(int i) const;
    std::string CategoryCodeAt(int i) const;
    // The record of a code, nullptr when the entry does not have it.
    const TZaznamKategorie* Find(const std::string& kat) const;
    int MaKategorie = 0;

private:
    bool hasTotal_ = false;
    TZaznamKategorie total_;
    SortedList<TZaznamKategorie> codes_;
};

// One stand entry of a compartment: one stand in one territory of one owner.
class TPloTabPorost : public TPorostniPuda {
public:
    TOznaceniPorostu Porost;
    int Owner = 0, Territory = 0; // the owner part read as a number, the territory code
    SortedMultiList<TZaznamNeles> SeznamBezlesi, SeznamOstatnich, SeznamJinych;
    double BezlesiPlocha = 0, BezlesiVymera = 0;

    void AddBezlesi(const std::string& key, TZaznamNeles item);
    void AddOstatni(const std::string& key, TZaznamNeles item) { SeznamOstatnich.Add(key, std::move(item)); }
    void AddJinyPozemek(const std::string& key, TZaznamNeles item) { SeznamJinych.Add(key, std::move(item)); }
    int RowCount() const;
};

// The stand entries of one compartment, keyed stand key + cadastre part + owner part.
class TPloTabOddeleni {
public:
    TPloTabPorost& Entry(const std::string& owner, int territory, const TOznaceniPorostu& d);
    const SortedList<TPloTabPorost>& Entries() const { return entries_; }

private:
    SortedList<TPloTabPorost> entries_;
    // The entry of the previous call and what it was asked with (entries are never removed).
    TPloTabPorost* last_ = nullptr;
    std::string lastOwner_;
    int lastTerritory_ = 0;
    TOznaceniPorostu lastStand_;
};

class TSoucty : public TPorostniPuda {
public:
    std::string VlastnikJmeno, KatastrJmeno;
    double BezlesiPlocha = 0, BezlesiVymera = 0;
    double OstatniPlocha = 0, OstatniVymera = 0;
    double JinePlocha = 0, JineVymera = 0;
};

// The sums keyed cadastre part + owner part (17 characters).
class TSumar {
public:
    // The entry, created with the two names when absent (later names are ignored).
    TSoucty& Entry(const std::string& owner, const std::string& cadastre, const std::string& ownerName,
                   const std::string& cadastreName);
    const SortedList<TSoucty>& Entries() const { return entries_; }

private:
    SortedList<TSoucty> entries_;
    // The entry of each (owner, cadastre) as given, so that a repeated pair needs neither its key
    // nor a search of the list. Entries are never removed, so a remembered one stays valid.
    struct PairHash {
        using is_transparent = void;
        size_t operator()(std::pair<std::string_view, std::string_view> k) const {
            return std::hash<std::string_view>{}(k.first) * 31 + std::hash<std::string_view>{}(k.second);
        }
    };
    struct PairEqual {
        using is_transparent = void;
        bool operator()(std::pair<std::string_view, std::string_view> a,
                        std::pair<std::string_view, std::string_view> b) const {
            return a == b;
        }
    };
    using Known = std::unordered_map<std::pair<std::string, std::string>, TSoucty*, PairHash, PairEqual>;
    Known known_;
    // The last pairs asked for (nodes of known_, which stay where they are): the sums of one item
    // ask for the same four pairs, and the items of a stand for the same pairs again.
    std::array<const Known::value_type*, 4> recent_{};
    size_t nextRecent_ = 0;
};

// Territory code -> name, searched linearly; names cut to 100 characters.
struct TSeznamKatastru {
    std::vector<std::pair<int, std::string>> items;
    const std::string* Find(int code) const;
};

// What the run keeps for the area tables between its calls.
struct AreaTableState {
    std::unique_ptr<TSumar> UnitAreaSums;
    TSeznamKatastru CadastreNames;
    std::unique_ptr<db::Table> TabPloch;
    std::unique_ptr<FieldLookup> TabPlochFields; // of TabPloch while it is open; goes with it
    int PodtrzFlag = 0;
    // The territory codes longer than the 9 characters of the tables' Katastr, told once a run.
    std::set<int> CutCadastreCodes;
    AreaTableState();
    ~AreaTableState();
};

// The second layout of the area table: created empty, filled from TABPLOCH (open or closed).
void CreateAreaTableA(const std::string& fileName);
void FillAreaTableA(db::Table& source, db::Table& target);
// True when TABPLOCHA.DB is in the working folder and Ruxa.ini records the current unit for it.
bool IsAreaTableAComputed();
// The two hidden menu items (Mode 0 areas, 1 acreages): only the computed check.
void ShowAreaTableA(int mode);

} // namespace ruxa
