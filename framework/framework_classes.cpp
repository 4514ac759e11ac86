#include "framework/framework_classes.h"

#include "framework/command_line.h"
#include "framework/database_class.h"
#include "framework/file_elements.h"
#include "framework/kadex_classes.h"
#include "framework/kadex_message.h"
#include "framework/model_file_writer.h"
#include "framework/rectangles.h"
#include "framework/selectors.h"
#include "framework/string_lists.h"
#include "framework/tools.h"
#include "framework/typed_values.h"
#include "framework/walkers.h"
#include "framework/world.h"

namespace ruxa {

void registerFrameworkClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    // Elements and entities.
    for (ClassRef c :
         {TElement::StaticClass(), TNameElement::StaticClass(), TOwnerElement::StaticClass(),
          TEntity::StaticClass(), TNameEntity::StaticClass(), TOwnerEntity::StaticClass(),
          TEnvelopeEntity::StaticClass(), TQuickEntity::StaticClass(), TKadexMessage::StaticClass()})
        RegisterKadexClass(c);
    // The registry's own records.
    for (ClassRef c :
         {TKadexClass::StaticClass(), TKadexClasses::StaticClass(), TKadexClassProperty::StaticClass()})
        RegisterKadexClass(c);
    // Typed values and lists.
    for (ClassRef c :
         {TTypeElement::StaticClass(), TBooleanElement::StaticClass(), TCharElement::StaticClass(),
          TByteElement::StaticClass(), TFloatElement::StaticClass(), TIntegerListElement::StaticClass(),
          TStringElement::StaticClass(), TIntegerElement::StaticClass(), TPointerElement::StaticClass(),
          TStringListElement::StaticClass(), TPathElement::StaticClass(), TPropertyList::StaticClass()})
        RegisterKadexClass(c);
    // Models and the world; tools and technologies; walkers and small tools; the database class
    // adapter; rectangles.
    registerWorldClasses();
    registerToolClasses();
    registerWalkerClasses();
    registerDatabaseClasses();
    registerRectangleClasses();
    registerFileElementClasses();
    // Model files.
    registerModelFileClasses();
    // The selectors.
    registerSelectorClasses();
    // The script interpreter.
    registerScriptClasses();
}

} // namespace ruxa
