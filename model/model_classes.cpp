/*
 * Enters the forest model's classes in the class registry and then puts the model settings at
 * their defaults. The framework's classes go in first, followed by three lists of StaticClass()
 * references, each walked from front to back and handed one by one to RegisterKadexClass. A static
 * flag lets the whole sequence run once per program, so later calls leave both registry and
 * settings alone.
 */
#include "model/model_classes.h"

#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "model/code_list_elements.h"
#include "model/decisions_unit_list.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/forest_set.h"
#include "model/management_records.h"
#include "model/model_settings.h"
#include "model/owner_register.h"
#include "model/query_columns.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"

namespace ruxa {

// A new model class that is to be registered here goes into the list of its group. The position in
// the braces is the position in the registration, so moving an entry changes the order.
void registerModelClasses() {
    // The flag is raised before the work starts, so a call that comes back here during the
    // registration returns at once instead of entering the classes twice. It is a plain bool
    // without a lock, so the first call must not overlap with another on a second thread.
    static bool done = false;
    if (done) return;
    done = true;
    // The framework's registration is started from here, ahead of the first list, so the caller
    // has no order to keep between the two.
    registerFrameworkClasses();
    // The element base and its sets, in their order.
    for (ClassRef c : {TVlastnosti::StaticClass(), TVlastnostiMN::StaticClass(),
                       TVlastnostiSloupcu::StaticClass(), TVlastnostiSloupcuMN::StaticClass(),
                       TObecnyLesniPrvek::StaticClass(), TLesniMnozina::StaticClass()})
        RegisterKadexClass(c);
    // The unit hierarchy, in its order; the other classes of the stand model are made by code.
    for (ClassRef c :
         {TEtaz::StaticClass(), TDrevina::StaticClass(), TDrevinaMN::StaticClass(), TPoskozeni::StaticClass(),
          TZalesneniMN::StaticClass(), TZalesneni::StaticClass(), TPorostniSkupinaMoje::StaticClass(),
          TZvlSt::StaticClass(), TKategorie1::StaticClass(), TDilecMoje::StaticClass(),
          TPorostMoje::StaticClass(), TOddeleniMoje::StaticClass(), TLHCMoje::StaticClass(),
          TBezlesi::StaticClass(), TJinyPozemek::StaticClass(), TOstatni::StaticClass()})
        RegisterKadexClass(c);
    // The code lists held as elements, the decisions and the unit list, the query columns and the
    // management records, in their order.
    for (ClassRef c : {Tmajetky::StaticClass(),
                       TmajetkyMN::StaticClass(),
                       TMajPoPorostech::StaticClass(),
                       TMajPoPorostechMN::StaticClass(),
                       TTransforDleMajiteleMN::StaticClass(),
                       TTransforDleMajitele::StaticClass(),
                       THospSoubPhsMN::StaticClass(),
                       THospSoubPhs::StaticClass(),
                       TLesTypPhsMN::StaticClass(),
                       TLesTypPhs::StaticClass(),
                       TDrKtgPhsMN::StaticClass(),
                       TDrKtgPhs::StaticClass(),
                       TSpecPodHSPhsMN::StaticClass(),
                       TSpecPodHSPhs::StaticClass(),
                       TProbirkaPhsMN::StaticClass(),
                       TProbirkaPhs::StaticClass(),
                       TCisHsMN::StaticClass(),
                       TCisHs::StaticClass(),
                       TVybTextMN::StaticClass(),
                       TVybText::StaticClass(),
                       TPoznNmdDto::StaticClass(),
                       TOLH::StaticClass(),
                       TOLHMN::StaticClass(),
                       TRadekRozhodnuti::StaticClass(),
                       TRadekRozhodnutiMN::StaticClass(),
                       TObdelniky::StaticClass(),
                       TObdelnikyMN::StaticClass(),
                       TpolozkaSeznamuCelkuMN::StaticClass(),
                       TpolozkaSeznamuCelku::StaticClass(),
                       TAdresarRastru::StaticClass(),
                       TAdresarRastruMN::StaticClass(),
                       TKolonkaDotazu::StaticClass(),
                       TKolonkaDotazuMN::StaticClass(),
                       TRadekLHEvidence::StaticClass(),
                       TRadekLHEvidenceMN::StaticClass()})
        RegisterKadexClass(c);
    // This discards whatever was set before the first call, so values read from phs.ini or given
    // by the user must be stored afterwards. A second call returns earlier and keeps them.
    ResetModelSettings();
}

} // namespace ruxa
