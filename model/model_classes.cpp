#include "model/model_classes.h"

#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "model/field_status.h"
#include "model/forest_set.h"

namespace ruxa {

void registerModelClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerFrameworkClasses();
    // The element base and its sets, in their order.
    for (ClassRef c : {TVlastnosti::StaticClass(), TVlastnostiMN::StaticClass(), TVlastnostiSloupcu::StaticClass(),
                       TVlastnostiSloupcuMN::StaticClass(), TObecnyLesniPrvek::StaticClass(),
                       TLesniMnozina::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa
