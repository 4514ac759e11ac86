#pragma once
// The flat record view of a forest unit: one record whose published properties read and write
// the unit header and the current element of every level below it (compartment down to species,
// damage and afforestation rows, management-record row, other land). The view holds no data: it
// refers to the unit (not owned) and walks the current-element chain on every read. It is made
// only by code and is not in the class registry. Errors of the elements' getters and setters pass
// to the caller.

#include <cstdint>
#include <memory>
#include <string>

#include "model/management_records.h"
#include "model/unit_navigation.h"

namespace ruxa {

class TLHCPrezCele : public TObecnyLesniPrvek {
    RUXA_CLASS(TLHCPrezCele)
    static TLHCPrezCele* Create() { return new TLHCPrezCele; }

    // The unit whose current elements the view shows; the creator sets it before the first use.
    TLHC* Unit = nullptr;
    // A set whose element names ZkrUznDr lists; nothing binds one yet.
    TLesniMnozina* BoundSet = nullptr;

    // Unit-wide switches, kept for the whole run (the action properties change them).
    static int32_t ProvadetExitDreviny;
    static int32_t ZobrazovatPoskozeni;
    static int32_t NabizetZast100;
    // The year of the bark-beetle balance of the month properties: 0 means the year of the
    // unit's latest management record (see KurovecYear).
    static int32_t KurovecRok;
    // Puts the switches and the balance year back to their start values.
    static void ResetSwitches();

    // The current elements, made when missing. A compartment set that holds a compartment without
    // a current one makes it current, so a read never replaces a loaded compartment.
    TOddeleni* Compartment();
    TDilec* SubCompartment();
    TPorost* Stand();
    TPorostniSkupina* Group();
    TEtaz* Storey();
    TDrevina* Species();
    TDrevina* SpeciesN(); // the first row when none is current
    TPoskozeni* Damage();
    TZalesneni* Afforestation();
    TZalesneni* AfforestationN();
    TRadekLHEvidence* RecordRow(); // nil while the unit has no management-record set
    TJinyPozemek* OtherLand();
    TOstatni* OtherArea();
    TBezlesi* NonForest();
    // The current elements when present: nil at the first empty level, nothing made.
    TEtaz* StoreyIfPresent();
    TDrevina* SpeciesIfPresent();
    TPoskozeni* DamageIfPresent();
    TZalesneni* AfforestationIfPresent();

    // The year the month properties ask the balance for: KurovecRok when set, else the latest
    // Rok of the unit's management records (0 without records).
    int32_t KurovecYear() const;

    // The action property that stores the unit's MZD filling mode (record_view_actions.cpp).
    void SetZpusobVyplneniPovinnehoMZD(uint8_t mode);

private:
    // Makes the held compartment current where the set has one but no current element.
    void keepHeldCompartment();
};

// A record view over the unit, for code that holds it as a plain element (the entry grid's rules).
std::unique_ptr<TElement> MakeRecordView(TLHC* unit);

// The readable and writable vocabulary of the view, in order (record_view_vocabulary.cpp).
void DeclareRecordViewVocabulary(ClassBuilder& b);
// The write-only action properties, declared after the vocabulary (record_view_actions.cpp).
void DeclareRecordViewActions(ClassBuilder& b);

} // namespace ruxa
