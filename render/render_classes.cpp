/*
 * Hands the page, projection, geometry, memory and timer classes to the framework's class
 * registry, group by group, in the fixed order of the lists below.
 */
#include "render/render_classes.h"

#include "framework/kadex_classes.h"
#include "render/geometry_elements.h"
#include "render/page_projection.h"
#include "render/system_elements.h"

namespace ruxa {

void registerRenderClasses() {
    static bool done = false;
    if (done) return;
    // Set before the first registration, so a call that comes in while the lists are still being
    // walked returns at once; a registration that throws is likewise not tried again by a later
    // call.
    done = true;
    // Page and projection.
    for (ClassRef c : {T_Page::StaticClass(), TProjection::StaticClass(), TPageProjection::StaticClass()})
        RegisterKadexClass(c);
    // The geometry elements.
    for (ClassRef c :
         {TGeometry::StaticClass(), TPointElement::StaticClass(), TTextElement::StaticClass(),
          TPolyElement::StaticClass(), TPolyLineElement::StaticClass(), TMultiPolyLineElement::StaticClass(),
          TAreaElement::StaticClass(), TMultiAreaElement::StaticClass(), TPolyLineAreaElement::StaticClass(),
          THolesEntity::StaticClass(), TPointString::StaticClass(), TTextString::StaticClass(),
          TPolyLineString::StaticClass(), TAreaString::StaticClass()})
        RegisterKadexClass(c);
    // The memory and timer elements.
    for (ClassRef c : {TMemoryElement::StaticClass(), TTimeElement::StaticClass()}) RegisterKadexClass(c);
}

} // namespace ruxa
