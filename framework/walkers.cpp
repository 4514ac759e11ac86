#include "framework/walkers.h"

#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/small_tools.h"
#include "platform/format.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Walkers";

// Runs a tool on an element: Input := the element, then Execute.
void runOn(TTool* tool, TElement* element) {
    if (!tool) return;
    tool->SetInput(element);
    tool->Execute();
}
} // namespace

RUXA_DEFINE_CLASS(TRecursor, TTechnology, kUnit)

void TRecursor::DeclareProperties(ClassBuilder& b) {
    b.Bool("NotInside", &TRecursor::NotInside);
    b.Integer("Level", &TRecursor::Level);
}

void TRecursor::Execute() {
    Level = 1;
    TElement* input = GetInput();
    if (!input) return;
    BeginWalk();
    visit(input);
}

// What a visit runs may let the message loop run, which may free the element the walk stands on
// or the entity it walks: both are held by handle and looked up again. A freed element is left
// at once, and the walk goes on with the element that took its place in the list.
void TRecursor::visit(TElement* element) {
    const int32_t handle = ObjectHandle(element);
    if (QBefore(element)) {
        DoElement(element);
        if (!ObjectFromHandle(handle)) return;
    }
    if (QGoInside(element)) GoInside(element);
    if (!ObjectFromHandle(handle)) return;
    if (QAfter(element)) DoElement(element);
}

void TRecursor::GoInside(TElement* element) {
    auto* entity = dynamic_cast<TEntity*>(element);
    if (NotInside || !entity) return;
    const int32_t handle = ObjectHandle(entity);
    ++Level;
    int count = entity->GetCount();
    // The count is taken once; a list that shrinks during the walk ends it early.
    for (int i = 0; i < count && i < entity->GetCount();) {
        TElement* e = entity->GetElement(i);
        const int32_t visited = ObjectHandle(e);
        if (e) visit(e);
        if (!ObjectFromHandle(handle)) break;
        if (e && !ObjectFromHandle(visited)) {
            --count; // freed, and so out of the list: the next element now stands at i
            continue;
        }
        ++i;
    }
    --Level;
}

bool TRecursor::QGoInside(TElement* element) {
    return dynamic_cast<TEntity*>(element) != nullptr;
}
bool TRecursor::QBefore(TElement*) {
    return false;
}
bool TRecursor::QAfter(TElement*) {
    return false;
}
void TRecursor::DoElement(TElement*) {}
void TRecursor::BeginWalk() {}

RUXA_DEFINE_CLASS(TRecursorWithTools, TRecursor, kUnit)

void TRecursorWithTools::DeclareProperties(ClassBuilder& b) {
    b.Object("BeforeTool", &TRecursorWithTools::BeforeTool);
    b.Object("AfterTool", &TRecursorWithTools::AfterTool);
    b.Object("QGoInsideTool", &TRecursorWithTools::QGoInsideTool);
}

bool TRecursorWithTools::QGoInside(TElement* element) {
    if (!dynamic_cast<TEntity*>(element) || !QGoInsideTool) return true;
    runOn(QGoInsideTool, element);
    return QGoInsideTool->GetOutput() != nullptr;
}

bool TRecursorWithTools::QBefore(TElement* element) {
    runOn(BeforeTool, element);
    return false;
}

bool TRecursorWithTools::QAfter(TElement* element) {
    runOn(AfterTool, element);
    return false;
}

RUXA_DEFINE_CLASS(TSumaPodleProperty, TRecursor, kUnit)

void TSumaPodleProperty::DeclareProperties(ClassBuilder& b) {
    b.String("PropertaStr", &TSumaPodleProperty::PropertaStr);
    b.Float("Suma", &TSumaPodleProperty::Suma);
}

void TSumaPodleProperty::DoElement(TElement* element) {
    if (!element || !element->HasProperty(PropertaStr)) return;
    std::string text = element->GetPropertyAsString(PropertaStr);
    std::optional<double> value = parseFloatStrict(text, formatSettings().decimalSeparator);
    if (!value) throw EConvertError("'" + text + "' is not a valid floating point value");
    Suma += *value;
}

void registerWalkerClasses() {
    RegisterKadexClass(TRecursorWithTools::StaticClass());
    registerSmallToolClasses();
}

} // namespace ruxa
