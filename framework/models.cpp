#include "framework/models.h"

#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_lists.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Models";

// The class is Base or a descendant of it (false when either is nil).
bool descends(ClassRef cls, ClassRef base) {
    return cls && base && cls->InheritsFrom(base);
}

// A named sub-entity of class T, found among the owner's elements or created and added.
template <class T> T* namedPart(TEntity& owner, const char* name) {
    for (TElement* e : owner.Elements())
        if (auto* t = dynamic_cast<T*>(e); t && sameText(e->GetName(), name)) return t;
    auto* t = new T;
    t->SetName(name);
    owner.SetNextElement(t);
    return t;
}

// The same without creating anything.
template <class T> T* findPart(const TEntity& owner, const char* name) {
    for (TElement* e : owner.Elements())
        if (auto* t = dynamic_cast<T*>(e); t && sameText(e->GetName(), name)) return t;
    return nullptr;
}

template <class T> T* lastOf(const TEntity* entity) {
    if (!entity) return nullptr;
    const auto& items = entity->Elements();
    return items.empty() ? nullptr : dynamic_cast<T*>(items.back());
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Inheritance models

RUXA_DEFINE_CLASS(TInheritanceModel, TOwnerEntity, kUnit)

void TInheritanceModel::DeclareProperties(ClassBuilder& b) {
    b.Object("Items", &TInheritanceModel::GetItems).NotStored();
    b.Bool("NoItems", &TInheritanceModel::GetNoItems).NotStored();
    b.Object("NextItem", nullptr, &TInheritanceModel::SetNextItemElement).NotStored();
    b.String("ElementClassName", &TInheritanceModel::GetElementClassName,
             &TInheritanceModel::SetElementClassName);
}

TModelItems* TInheritanceModel::findItems() const {
    for (TElement* e : list_)
        if (auto* items = dynamic_cast<TModelItems*>(e)) return items;
    return nullptr;
}

TModelItems* TInheritanceModel::GetItems() {
    if (TModelItems* items = findItems()) return items;
    auto* items = new TModelItems;
    SetNextElement(items);
    return items;
}

bool TInheritanceModel::GetNoItems() const {
    TModelItems* items = findItems();
    return !items || items->IsEmpty();
}

void TInheritanceModel::SetNextItem(TInheritanceModel* model) {
    if (!model) return;
    TModelItems* items = GetItems();
    for (int i = items->GetCount() - 1; i >= 0; --i) {
        if (i >= items->GetCount()) continue;
        auto* item = dynamic_cast<TInheritanceModel*>(items->GetElement(i));
        if (!item || item == model) continue;
        if (item->class_ == model->class_ || descends(item->class_, model->class_)) {
            // A model of a more specific class moves below the new one.
            items->SetElementToRemove(item);
            model->AddItem(item);
        } else if (descends(model->class_, item->class_)) {
            item->SetNextItem(model);
        }
    }
    if (model->HasNoOwners()) AddItem(model);
}

void TInheritanceModel::SetElementClass(ClassRef cls) {
    class_ = cls;
    if (cls) SetName(cls->name);
}

void TInheritanceModel::SetElementClassName(const std::string& name) {
    SetElementClass(FindKadexClass(name));
}

TInheritanceModel* TInheritanceModel::MostSpecificModel(ClassRef cls) {
    if (cls != class_ && !GetNoItems()) {
        for (TElement* e : findItems()->Elements())
            if (auto* item = dynamic_cast<TInheritanceModel*>(e); item && item->AcceptsClass(cls))
                return item->MostSpecificModel(cls);
    }
    return class_ ? this : nullptr;
}

TInheritanceModel* TInheritanceModel::MostSpecificModelByName(std::string_view name) {
    ClassRef cls = FindKadexClass(name);
    return cls ? MostSpecificModel(cls) : nullptr;
}

bool TInheritanceModel::AcceptsClass(ClassRef cls) const {
    return !class_ || descends(cls, class_);
}

void TInheritanceModel::AddItem(TInheritanceModel* model) {
    GetItems()->SetNextElement(model);
}

TInheritanceModel* TInheritanceModel::ItemAt(int index) {
    return dynamic_cast<TInheritanceModel*>(GetItems()->GetElement(index));
}

RUXA_DEFINE_CLASS(TModelItems, TEnvelopeEntity, kUnit)
void TModelItems::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TInheritanceModelEntity, TInheritanceModel, kUnit)

void TInheritanceModelEntity::DeclareProperties(ClassBuilder& b) {
    b.String("ItemClassName", &TInheritanceModelEntity::GetItemClassName,
             &TInheritanceModelEntity::SetItemClassName);
    b.Object("ActualItem", &TInheritanceModelEntity::GetActualItem).NotStored();
    b.String("NewClassName", nullptr, &TInheritanceModelEntity::SetNewClassName).NotStored();
    b.String("FindClassName", nullptr, &TInheritanceModelEntity::SetFindClassName).NotStored();
    b.Integer("DeleteActualItem", nullptr, &TInheritanceModelEntity::SetDeleteActualItem).NotStored();
    b.String("ActualClassName", &TInheritanceModelEntity::GetActualClassName,
             &TInheritanceModelEntity::SetActualClassName)
        .NotStored();
    b.Bool("IsError", &TInheritanceModelEntity::GetIsError).NotStored();
    b.Integer("Error", &TInheritanceModelEntity::Error).NotStored();
}

ClassRef TInheritanceModelEntity::DefaultItemClass() const {
    return TInheritanceModel::StaticClass();
}

void TInheritanceModelEntity::SetItemClassName(const std::string& name) {
    ClassRef cls = FindKadexClass(name);
    itemClass_ = descends(cls, TInheritanceModel::StaticClass()) ? cls : TInheritanceModel::StaticClass();
}

std::string TInheritanceModelEntity::GetActualClassName() {
    if (!ActualItem) {
        Error = 3;
        return "NIL";
    }
    return ActualItem->GetElementClassName();
}

void TInheritanceModelEntity::SetNewClassName(const std::string& name) {
    ActualItem = nullptr;
    Error = 0;
    if (name.empty()) return;
    ClassRef cls = FindKadexClass(name);
    if (!cls) {
        Error = 2;
        return;
    }
    auto* item = dynamic_cast<TInheritanceModel*>(ItemClass()->Create());
    if (!item) item = new TInheritanceModel;
    item->SetElementClass(cls);
    SetNextItem(item);
    ActualItem = item;
}

void TInheritanceModelEntity::SetActualClassName(const std::string& name) {
    Error = 0;
    if (!ActualItem) {
        Error = 3;
        return;
    }
    TInheritanceModel* item = ActualItem;
    ActualItem = nullptr;
    delete item;
    SetNewClassName(name);
}

void TInheritanceModelEntity::SetFindClassName(const std::string& name) {
    Error = 0;
    ActualItem = nullptr;
    ClassRef cls = FindKadexClass(name);
    if (!cls) {
        Error = 2;
        return;
    }
    ActualItem = MostSpecificModel(cls);
    if (!ActualItem) Error = 1;
}

void TInheritanceModelEntity::SetDeleteActualItem(int32_t) {
    if (!ActualItem) return;
    TInheritanceModel* item = ActualItem;
    ActualItem = nullptr;
    delete item; // with its own sub-models
    Error = 3;
}

// ---------------------------------------------------------------------------------------------
// System register

RUXA_DEFINE_CLASS(TRegisterClassModel, TInheritanceModel, kUnit)

void TRegisterClassModel::DeclareProperties(ClassBuilder& b) {
    b.String("Alias", &TRegisterClassModel::Alias);
    b.Integer("ImageIndex", &TRegisterClassModel::ImageIndex);
    b.Integer("ImageSelectedIndex", &TRegisterClassModel::ImageSelectedIndex);
    b.String("Editor", &TRegisterClassModel::Editor);
    b.String("Interpret", &TRegisterClassModel::Interpret);
    b.String("SubClass", &TRegisterClassModel::SubClass);
    b.Object("PropertyModels", &TRegisterClassModel::GetPropertyModels).NotStored();
    b.Object("Shell", &TRegisterClassModel::GetShell).NotStored();
}

TOwnerEntity* TRegisterClassModel::GetPropertyModels() {
    return namedPart<TOwnerEntity>(*this, "PROPERTY MODELS");
}
TOwnerEntity* TRegisterClassModel::GetShell() {
    return namedPart<TOwnerEntity>(*this, "SHELL");
}

RUXA_DEFINE_CLASS(TRegisterClassModels, TInheritanceModelEntity, kUnit)

void TRegisterClassModels::DeclareProperties(ClassBuilder& b) {
    b.Object("ActualClassModel", &TRegisterClassModels::GetActualClassModel).NotStored();
}

ClassRef TRegisterClassModels::DefaultItemClass() const {
    return TRegisterClassModel::StaticClass();
}

RUXA_DEFINE_CLASS(TRegisterPropertyModel, TOwnerEntity, kUnit)

void TRegisterPropertyModel::DeclareProperties(ClassBuilder& b) {
    b.String("Alias", &TRegisterPropertyModel::Alias);
    b.Integer("ImageIndex", &TRegisterPropertyModel::ImageIndex);
    b.String("Editor", &TRegisterPropertyModel::Editor);
}

RUXA_DEFINE_CLASS(TSystemRegister, TOwnerEntity, kUnit)

void TSystemRegister::DeclareProperties(ClassBuilder& b) {
    b.Object("Images", &TSystemRegister::GetImages).NotStored();
    b.Object("Cursors", &TSystemRegister::GetCursors).NotStored();
    b.Object("ClassModels", &TSystemRegister::GetClassModels).NotStored();
}

TStringListElement* TSystemRegister::GetImages() {
    return namedPart<TStringListElement>(*this, "IMAGES");
}
TStringListElement* TSystemRegister::GetCursors() {
    return namedPart<TStringListElement>(*this, "CURSORS");
}
TRegisterClassModels* TSystemRegister::GetClassModels() {
    return namedPart<TRegisterClassModels>(*this, "CLASS MODELS");
}

RUXA_DEFINE_CLASS(TObjectModel, TOwnerEntity, kUnit)
void TObjectModel::DeclareProperties(ClassBuilder&) {}

// ---------------------------------------------------------------------------------------------
// Property, element and tool models

RUXA_DEFINE_CLASS(TPropertyModel, TOwnerEntity, kUnit)

void TPropertyModel::DeclareProperties(ClassBuilder& b) {
    b.String("Alias", &TPropertyModel::Alias);
    b.String("Value", &TPropertyModel::Value);
    b.Bool("LinkOnly", &TPropertyModel::LinkOnly);
    b.Object("Links", &TPropertyModel::GetLinks).NotStored();
    b.Bool("NoLinks", &TPropertyModel::GetNoLinks).NotStored();
    b.Object("NewSourceLink", nullptr, &TPropertyModel::SetNewSourceLink).NotStored();
    b.Object("NewDestinationLink", nullptr, &TPropertyModel::SetNewDestinationLink).NotStored();
}

TElement* TPropertyModel::ModelledElement() {
    auto* model = dynamic_cast<TElementModel*>(FindUp(TElementModel::StaticClass()));
    return model ? model->ModelledElement() : nullptr;
}

TOwnerEntity* TPropertyModel::findLinks() const {
    return findPart<TOwnerEntity>(*this, "LINKS");
}
TOwnerEntity* TPropertyModel::GetLinks() {
    return namedPart<TOwnerEntity>(*this, "LINKS");
}

bool TPropertyModel::GetNoLinks() const {
    TOwnerEntity* links = findLinks();
    return !links || links->IsEmpty();
}

void TPropertyModel::SetNewSourceLink(TElement* source) {
    if (!source) return;
    auto* link = new TSourceModelLink;
    link->SetLinkTarget(source);
    GetLinks()->SetNextElement(link);
}

void TPropertyModel::SetNewDestinationLink(TElement* destination) {
    if (!destination) return;
    auto* link = new TDestinationModelLink;
    link->SetLinkTarget(destination);
    GetLinks()->SetNextElement(link);
}

RUXA_DEFINE_CLASS(TModelProperties, TOwnerEntity, kUnit)
void TModelProperties::DeclareProperties(ClassBuilder&) {}

TPropertyModel* TModelProperties::PropertyModel(std::string_view name) {
    if (auto* model = dynamic_cast<TPropertyModel*>(ElementByName(name))) return model;
    auto* model = new TPropertyModel;
    model->SetName(std::string(name));
    SetNextElement(model);
    return model;
}

std::string TModelProperties::GetPropertyAsString(std::string_view name) const {
    return std::to_string(ObjectHandle(const_cast<TModelProperties*>(this)->PropertyModel(name)));
}

bool TModelProperties::SetPropertyAsString(std::string_view name, const std::string& text) {
    PropertyModel(name)->Value = text;
    return true;
}

RUXA_DEFINE_CLASS(TElementModel, TPropertyModel, kUnit)

void TElementModel::DeclareProperties(ClassBuilder& b) {
    b.String("ElementClassName", &TElementModel::ElementClassName);
    b.String("AttachToPropertyName", &TElementModel::AttachToPropertyName);
    b.String("Comment", &TElementModel::Comment);
    b.Integer("ImageIndex", &TElementModel::ImageIndex);
    b.Object("ModelProperties", &TElementModel::GetModelProperties).NotStored();
    b.Object("Properties", &TElementModel::GetModelProperties).NotStored();
    b.Object("ModelElements", &TElementModel::GetModelElements).NotStored();
    b.Object("Images", &TElementModel::GetImages).NotStored();
    b.Bool("NoModelProperties", &TElementModel::GetNoModelProperties).NotStored();
    b.Bool("NoModelElements", &TElementModel::GetNoModelElements).NotStored();
    b.Bool("NoImages", &TElementModel::GetNoImages).NotStored();
    b.String("NewPropertyName", nullptr, &TElementModel::SetNewPropertyName).NotStored();
    b.Object("LastPropertyModel", &TElementModel::GetLastPropertyModel).NotStored();
    b.String("NewElementName", nullptr, &TElementModel::SetNewElementName).NotStored();
    b.String("NewImage", nullptr, &TElementModel::SetNewImage).NotStored();
}

TElement* TElementModel::ModelledElement() {
    std::string name = GetName();
    for (int i = 0; i < owners_.count(); ++i) {
        TElement* owner = owners_.at(i);
        if (owner && sameText(owner->GetName(), name) && sameText(owner->ClassName(), ElementClassName))
            return owner;
    }
    return nullptr;
}

TModelProperties* TElementModel::GetModelProperties() {
    return namedPart<TModelProperties>(*this, "PROPERTIES");
}
TModelProperties* TElementModel::FindModelProperties() const {
    return findPart<TModelProperties>(*this, "PROPERTIES");
}
TOwnerEntity* TElementModel::GetModelElements() {
    return namedPart<TOwnerEntity>(*this, "ELEMENTS");
}
TStringListElement* TElementModel::GetImages() {
    return namedPart<TStringListElement>(*this, "IMAGES");
}

bool TElementModel::GetNoModelProperties() const {
    TEntity* e = FindModelProperties();
    return !e || e->IsEmpty();
}

bool TElementModel::GetNoModelElements() const {
    TEntity* e = findPart<TOwnerEntity>(*this, "ELEMENTS");
    return !e || e->IsEmpty();
}

bool TElementModel::GetNoImages() const {
    TEntity* e = findPart<TStringListElement>(*this, "IMAGES");
    return !e || e->IsEmpty();
}

void TElementModel::SetNewPropertyName(const std::string& name) {
    auto* model = new TPropertyModel;
    model->SetName(name);
    GetModelProperties()->SetNextElement(model);
}

TPropertyModel* TElementModel::GetLastPropertyModel() const {
    return lastOf<TPropertyModel>(FindModelProperties());
}

void TElementModel::SetNewElementName(const std::string& name) {
    auto* model = new TElementModel;
    model->SetName(name);
    GetModelElements()->SetNextElement(model);
}

void TElementModel::SetNewImage(const std::string& value) {
    GetImages()->SetNextValue(value);
}

RUXA_DEFINE_CLASS(TToolModel, TElementModel, kUnit)

void TToolModel::DeclareProperties(ClassBuilder& b) {
    b.Bool("DynamicTool", &TToolModel::DynamicTool);
    b.String("ShortCut", &TToolModel::ShortCut);
    b.Object("ModelTools", &TToolModel::GetModelTools).NotStored();
    b.Bool("NoModelTools", &TToolModel::GetNoModelTools).NotStored();
    b.String("NewToolName", nullptr, &TToolModel::SetNewToolName).NotStored();
    b.Object("LastTool", &TToolModel::GetLastToolElement).NotStored();
}

TOwnerEntity* TToolModel::GetModelTools() {
    return namedPart<TOwnerEntity>(*this, "TOOLS");
}
TOwnerEntity* TToolModel::FindModelTools() const {
    return findPart<TOwnerEntity>(*this, "TOOLS");
}

bool TToolModel::GetNoModelTools() const {
    TEntity* e = FindModelTools();
    return !e || e->IsEmpty();
}

void TToolModel::SetNewToolName(const std::string& name) {
    auto* model = new TToolModel;
    model->SetName(name);
    GetModelTools()->SetNextElement(model);
}

TToolModel* TToolModel::GetLastTool() const {
    return lastOf<TToolModel>(FindModelTools());
}
TElement* TToolModel::GetLastToolElement() const {
    return GetLastTool();
}

// ---------------------------------------------------------------------------------------------
// Model links

RUXA_DEFINE_CLASS(TModelLink, TOwnerEntity, kUnit)

void TModelLink::DeclareProperties(ClassBuilder& b) {
    b.Object("Source", &TModelLink::GetSource).NotStored();
    b.Object("Destination", &TModelLink::GetDestination).NotStored();
}

TElement* TModelLink::GetDestination() {
    return nullptr;
}
TElement* TModelLink::GetSource() {
    return nullptr;
}

void TModelLink::SetLinkTarget(TElement* target) {
    FreeAll();
    SetNextElement(target);
}

TElement* TModelLink::Target() const {
    return list_.empty() ? nullptr : list_.front();
}

RUXA_DEFINE_CLASS(TSourceModelLink, TModelLink, kUnit)
void TSourceModelLink::DeclareProperties(ClassBuilder&) {}
TElement* TSourceModelLink::GetSource() {
    return Target();
}
TElement* TSourceModelLink::GetDestination() {
    return FindUp(TPropertyModel::StaticClass());
}

RUXA_DEFINE_CLASS(TDestinationModelLink, TModelLink, kUnit)
void TDestinationModelLink::DeclareProperties(ClassBuilder&) {}
TElement* TDestinationModelLink::GetDestination() {
    return Target();
}
TElement* TDestinationModelLink::GetSource() {
    return FindUp(TPropertyModel::StaticClass());
}

void ApplyModelLink(TModelLink* link) {
    if (!link) return;
    TElement* s = link->GetSource();
    TElement* d = link->GetDestination();
    if (!s || !d) return;
    // A property end is exactly a property model; an element end is any element model.
    auto kind = [](TElement* e) {
        if (e->ClassType() == TPropertyModel::StaticClass()) return 1;
        if (e->InheritsFrom(TElementModel::StaticClass())) return 2;
        return 0;
    };
    int sk = kind(s), dk = kind(d);
    if (!sk || !dk) return;
    TElement* es = static_cast<TPropertyModel*>(s)->ModelledElement();
    TElement* ed = static_cast<TPropertyModel*>(d)->ModelledElement();
    if (!es || !ed) return;
    std::string value = sk == 1 ? es->GetPropertyAsString(s->GetName()) : std::to_string(ObjectHandle(es));
    if (dk == 1) {
        ed->SetPropertyAsString(d->GetName(), value);
    } else if (auto* entity = dynamic_cast<TEntity*>(ed); entity && entity->IndexOf(es) < 0) {
        entity->SetNextElement(es);
    }
}

} // namespace ruxa
