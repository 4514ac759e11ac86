#include "framework/small_tools.h"

#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/model_file_format.h"
#include "framework/rectangles.h"
#include "framework/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "SmallTools";
}

RUXA_DEFINE_CLASS(TPropsAndClass, TPropertyList, kUnit)

void TPropsAndClass::DeclareProperties(ClassBuilder& b) {
    b.String("OwnerClassName", &TPropsAndClass::OwnerClassName);
    b.String("SocketName", &TPropsAndClass::SocketName);
    b.String("SocketClassName", &TPropsAndClass::SocketClassName);
}

// ---------------------------------------------------------------------------------------------
// TGroupper

RUXA_DEFINE_CLASS(TGroupper, TTool, kUnit)

void TGroupper::DeclareProperties(ClassBuilder& b) {
    b.Object("Criterion", &TGroupper::GetCriterion, &TGroupper::SetCriterion);
    b.String("OwnerClass", &TGroupper::GetOwnerClass, &TGroupper::SetOwnerClass);
    b.Bool("DoItEmpty", &TGroupper::DoItEmpty);
    b.String("NextAssigment", nullptr, &TGroupper::SetNextAssigment).NotStored();
}

TGroupper::~TGroupper() = default;

void TGroupper::SetCriterion(TEntity* criterion) {
    if (criterion_ && IndexOf(criterion_) < 0) criterion_ = nullptr;
    if (criterion == criterion_) return;
    if (criterion_) FreeElement(criterion_);
    criterion_ = criterion;
    if (criterion) SetNextElement(criterion);
}

void TGroupper::SetOwnerClass(const std::string& name) {
    OwnerClass = FindKadexClass(name);
}

TStringListElement* TGroupper::Assignments() {
    if (!assignments_) assignments_ = std::make_unique<TStringListElement>();
    return assignments_.get();
}

void TGroupper::SetNextAssigment(const std::string& text) {
    std::string name, value;
    if (!SplitNameValue(text, name, value)) return;
    Assignments()->AddNameValue(name, value);
}

void TGroupper::Execute() {
    dialogs().processMessages();
    if (criterion_ && IndexOf(criterion_) < 0) criterion_ = nullptr;
    TElement* input = GetInput();
    if (!input || !criterion_) return;
    if (!OwnerClass) OwnerClass = TNameEntity::StaticClass();
    if (!GetOutput()) SetOutput(new TOwnerEntity);
    auto* output = dynamic_cast<TEntity*>(GetOutput());
    if (!output) return;

    TEntity* group = nullptr;
    if (auto* key = dynamic_cast<TPropertyList*>(criterion_)) {
        group = FindOrCreateGroup(output, key);
    } else {
        group = output;
        std::vector<TElement*> keys = criterion_->Elements();
        for (TElement* e : keys)
            if (auto* key = dynamic_cast<TPropertyList*>(e)) group = FindOrCreateGroup(group, key);
    }

    if (assignments_) {
        for (TElement* e : assignments_->Elements()) {
            auto* item = dynamic_cast<TStringElement*>(e);
            if (!item) continue;
            try {
                group->SetPropertyAsString(item->GetName(), input->GetPropertyAsString(item->GetAsString()));
            } catch (...) {
            }
        }
    }

    if (!DoItEmpty) {
        group->SetNextElement(input);
        if (dynamic_cast<TRectEntity*>(group)) UpdateBoundsUp(group);
    }
}

TEntity* TGroupper::FindOrCreateGroup(TEntity* parent, TPropertyList* key) {
    key->SetElement(GetInput());
    std::string name = key->GetCatenation();
    if (name.empty()) name = "___";
    auto* keyAndClass = dynamic_cast<TPropsAndClass*>(key);

    ClassRef socketClass = nullptr;
    if (keyAndClass && !keyAndClass->SocketClassName.empty())
        socketClass = FindKadexClass(keyAndClass->SocketClassName);
    // Only an entity can take the filed elements.
    if (socketClass && !socketClass->InheritsFrom(TEntity::StaticClass()))
        socketClass = TOwnerEntity::StaticClass();

    // The group: the parent's first entity of that name (an element filed there under the same
    // name is no group).
    TEntity* group = nullptr;
    for (TElement* e : parent->Elements())
        if (auto* g = dynamic_cast<TEntity*>(e); g && sameText(g->GetName(), name)) {
            group = g;
            break;
        }
    if (group) {
        if (!socketClass) return group;
        if (auto* socket = dynamic_cast<TEntity*>(group->ElementByName(keyAndClass->SocketName)))
            return socket;
    } else {
        ClassRef cls = nullptr;
        if (keyAndClass && !keyAndClass->OwnerClassName.empty()) {
            cls = FindKadexClass(keyAndClass->OwnerClassName);
            if (!cls) cls = TOwnerEntity::StaticClass();
        } else {
            cls = OwnerClass;
        }
        if (!cls || !cls->InheritsFrom(TEntity::StaticClass())) cls = TOwnerEntity::StaticClass();
        group = static_cast<TEntity*>(cls->Create());
        group->SetName(name);
        parent->SetNextElement(group);
    }
    if (!socketClass) return group;
    auto* socket = static_cast<TEntity*>(socketClass->Create());
    socket->SetName(keyAndClass->SocketName);
    group->SetNextElement(socket);
    return socket;
}

void TGroupper::UpdateBoundsUp(TElement* entity) {
    auto* rect = dynamic_cast<TRectEntity*>(entity);
    if (!rect) return;
    rect->SetUpdateByElement(GetInput());
    for (int i = 0; i < rect->GetOwnersCount(); ++i) UpdateBoundsUp(rect->GetOwner(i));
}

// ---------------------------------------------------------------------------------------------
// TIniFileTool

RUXA_DEFINE_CLASS(TIniFileTool, TTool, kUnit)

void TIniFileTool::DeclareProperties(ClassBuilder& b) {
    b.String("FileName", &TIniFileTool::GetFileName, &TIniFileTool::SetFileName);
    b.String("Section", &TIniFileTool::Section);
    b.String("Ident", &TIniFileTool::Ident);
    b.String("DefaultValue", &TIniFileTool::DefaultValue);
    b.Object("PreSetStringListElement", &TIniFileTool::PreSetStringListElement);
    b.String("Value", &TIniFileTool::GetValue, &TIniFileTool::SetValue).NotStored();
    b.Object("IdentsElement", &TIniFileTool::GetIdentsElement).NotStored();
    b.Object("ValuesElement", &TIniFileTool::GetValuesElement, &TIniFileTool::SetValuesElement).NotStored();
}

void TIniFileTool::SetFileName(const std::string& name) {
    fileName_ = name;
    if (name.empty() || ruxa::fileExists(name)) return;
    if (extractFileDir(name).empty()) {
        std::string inSystem = joinPath(WindowsDir(), name);
        if (ruxa::fileExists(inSystem)) fileName_ = inSystem;
    }
}

bool TIniFileTool::fileExists() const {
    return !fileName_.empty() && ruxa::fileExists(fileName_);
}

std::string TIniFileTool::GetValue() const {
    if (!fileExists()) return {};
    return IniFile(fileName_).readString(Section, Ident, DefaultValue);
}

void TIniFileTool::SetValue(const std::string& value) {
    if (ReadingModelFile() || !fileExists()) return; // a model file being read touches no ini file
    IniFile(fileName_).writeString(Section, Ident, value);
}

TStringListElement* TIniFileTool::targetList() {
    if (PreSetStringListElement) return PreSetStringListElement;
    auto* list = new TStringListElement;
    SetNextElement(list);
    return list;
}

TStringListElement* TIniFileTool::GetIdentsElement() {
    if (!fileExists()) return nullptr;
    auto values = IniFile(fileName_).sectionValues(Section);
    if (values.empty()) return nullptr;
    TStringListElement* list = targetList();
    for (const auto& [key, value] : values) list->AddNameValue(key, value);
    return list;
}

TStringListElement* TIniFileTool::GetValuesElement() {
    if (!fileExists()) return nullptr;
    auto values = IniFile(fileName_).sectionValues(Section);
    if (values.empty()) return nullptr;
    TStringListElement* list = targetList();
    for (const auto& kv : values) {
        std::string name, value;
        if (SplitNameValue(kv.second, name, value))
            list->AddNameValue(name, value);
        else
            list->SetNextName(kv.second);
    }
    return list;
}

void TIniFileTool::SetValuesElement(TStringListElement* list) {
    if (ReadingModelFile() || !list || fileName_.empty()) return;
    IniFile ini(fileName_);
    for (int i = 0; i < list->GetCount(); ++i) {
        if (!list->ItemAt(i)) continue;
        ini.writeString(Section, list->GetItemName(i), list->GetItemValue(i));
    }
}

// ---------------------------------------------------------------------------------------------
// TLesniStringListElement

RUXA_DEFINE_CLASS(TLesniStringListElement, TOwnerEntity, kUnit)

void TLesniStringListElement::DeclareProperties(ClassBuilder& b) {
    b.Object("StringListElement", &TLesniStringListElement::GetStringListElement,
             &TLesniStringListElement::SetStringListElement);
    b.String("AktualniPolozka", &TLesniStringListElement::AktualniPolozka);
    b.Bool("AktualniJeVSeznamu", &TLesniStringListElement::GetAktualniJeVSeznamu).NotStored();
    b.Bool("AktualniJeVSeznamuAMaAno", &TLesniStringListElement::GetAktualniJeVSeznamuAMaAno).NotStored();
}

void TLesniStringListElement::SetStringListElement(TStringListElement* list) {
    list_ = list;
    if (list && IndexOf(list) < 0) SetNextElement(list);
}

bool TLesniStringListElement::GetAktualniJeVSeznamu() const {
    if (!list_ || IndexOf(list_) < 0) return false;
    return list_->FindItem(AktualniPolozka) != nullptr;
}

bool TLesniStringListElement::GetAktualniJeVSeznamuAMaAno() {
    AktualniPolozka = upperCase(AktualniPolozka);
    if (!list_ || IndexOf(list_) < 0) return false;
    for (TElement* e : list_->Elements()) {
        auto* item = dynamic_cast<TStringElement*>(e);
        if (item && upperCase(item->GetName()) == AktualniPolozka && item->GetAsString() == "ANO")
            return true;
    }
    return false;
}

void LoadIniSectionList(TLesniStringListElement*& list, const std::string& fileName,
                        const std::string& section) {
    list = new TLesniStringListElement;
    TIniFileTool tool;
    tool.SetFileName(fileName);
    tool.Section = section;
    TStringListElement* values = tool.GetValuesElement();
    list->SetStringListElement(values);
    if (!values) dialogs().showMessage(framework_messages::MissingIniSection(fileName, section));
}

void registerSmallToolClasses() {
    for (ClassRef c : {TGroupper::StaticClass(), TPropsAndClass::StaticClass(), TIniFileTool::StaticClass(),
                       TLesniStringListElement::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa
