#include "framework/model_file_reader.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <unordered_map>

#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/kadex_message.h"
#include "framework/model_file_format.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "ModelFiles";
// Nested lists (references to elements outside the written tree) deeper than this are refused.
constexpr int kMaxNesting = 200;

bool isStringKind(int32_t k) {
    return k == int32_t(TypeKind::tkString) || k == int32_t(TypeKind::tkLString);
}

std::string kindName(int32_t k) {
    const auto& names = TypeKindNames();
    if (k >= 0 && k < static_cast<int32_t>(names.size())) return names[static_cast<size_t>(k)];
    return std::to_string(k);
}

// The file's bytes; EBadStreamName and EBadStream as the loaders report them.
std::string loadFileBytes(const std::string& fileName, const char* emptyNameText) {
    if (fileName.empty()) throw EBadStreamName(std::string(emptyNameText) + fileName + " !");
    std::optional<std::string> path = resolvePath(fileName);
    std::optional<std::string> bytes;
    if (path && fileExists(*path)) bytes = tryReadFile(*path);
    if (!bytes) throw EBadStream(framework_messages::ModelFileMissing(fileName));
    return std::move(*bytes);
}

// Drops from a freshly read entity the elements without an owner list that another entity holds
// already (or that it holds twice): they would be freed twice.
void dropSecondHolders(TEntity& entity, std::unordered_set<const TElement*>& placed) {
    const std::vector<TElement*>& items = entity.Elements();
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        TElement* e = items[static_cast<size_t>(i)];
        if (!e || e->HasOwner(&entity)) continue;
        bool again = placed.count(e) > 0;
        for (int j = 0; j < i && !again; ++j) again = items[static_cast<size_t>(j)] == e;
        if (again)
            entity.RemoveAt(i);
        else
            placed.insert(e);
    }
}
// Frees the elements of a read that failed: nobody has them. Every list is emptied first, so no
// destructor reaches an element freed before it.
void freeReadElements(std::vector<TElement*> all) {
    for (TElement* e : all)
        if (auto* entity = dynamic_cast<TEntity*>(e))
            for (int i = entity->GetCount() - 1; i >= 0; --i) entity->RemoveAt(i);
    for (TElement* e : all) e->ReleaseOwnedParts(); // what they own is in the list too
    for (TElement* e : all) delete e;
}

// Frees the elements read that neither the root nor a property that got them can reach (records
// whose holder was damaged, copies for references that were not applied): they would be lost.
void freeUnreached(const std::vector<TElement*>& all, TElement* root,
                   const std::vector<std::pair<TElement*, TElement*>>& applied) {
    std::unordered_map<const TElement*, std::vector<TElement*>> given; // element -> what its properties got
    for (const auto& [holder, target] : applied) given[holder].push_back(target);
    int32_t mark = NewVisitMark();
    std::vector<std::pair<TElement*, int32_t>> saved;
    saved.reserve(all.size());
    std::vector<TElement*> stack;
    auto reach = [&](TElement* e) {
        if (!e || e->ID == mark) return;
        saved.emplace_back(e, e->ID);
        e->ID = mark;
        stack.push_back(e);
    };
    reach(root);
    while (!stack.empty()) {
        TElement* e = stack.back();
        stack.pop_back();
        if (!given.empty())
            if (auto it = given.find(e); it != given.end())
                for (TElement* target : it->second) reach(target);
        if (auto* entity = dynamic_cast<TEntity*>(e))
            for (TElement* held : entity->Elements()) reach(held);
    }
    std::vector<TElement*> lost;
    for (TElement* e : all)
        if (e->ID != mark) lost.push_back(e);
    for (auto& [e, id] : saved) e->ID = id; // reading leaves the IDs as the constructors set them
    if (!lost.empty()) freeReadElements(lost);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TKadexLoader

RUXA_DEFINE_CLASS(TKadexLoader, TTool, kUnit)
void TKadexLoader::DeclareProperties(ClassBuilder& b) {
    b.String("FileName", &TKadexLoader::FileName);
    b.Object("_Container", &TKadexLoader::GetContainer);
}

TKadexLoader::TKadexLoader() = default;
TKadexLoader::TKadexLoader(const std::string& fileName) : FileName(fileName) {}
TKadexLoader::~TKadexLoader() {
    if (container_) {
        container_->ClearList();
        delete container_;
    }
}

void TKadexLoader::PostWarning(const std::string& text) {
    posted_.push_back(text);
    PostError(text);
}

void TKadexLoader::StepProgress(const ValueReader& reader) {
    int64_t size = static_cast<int64_t>(reader.Size());
    int64_t buffered =
        std::min<int64_t>((static_cast<int64_t>(reader.Position()) + 4095) / 4096 * 4096, size);
    if (buffered <= lastPosition_ || buffered % 200 != 0) return;
    lastPosition_ = buffered;
    ProgressPosition(static_cast<int32_t>(buffered));
    ProgressText(framework_messages::ReadProgress(buffered, size));
    dialogs().processMessages();
}

void TKadexLoader::ReadModel(ValueReader& reader) {
    ModelFileReadingScope reading;
    SetOutput(nullptr);
    lastPosition_ = 0;
    StartProgress(framework_messages::LoadingModel(FileName), 0, static_cast<int32_t>(reader.Size()));
    dialogs().processMessages();
    struct End {
        TKadexLoader& l;
        ~End() { l.EndProgress(); }
    } end{*this};
    if (container_)
        container_->ClearList();
    else
        container_ = new TQuickEntity;
    classes_.clear();
    currentClass_ = nullptr;
    current_ = nullptr;
    lastElementId_ = -1;
    depth_ = 0;
    placed_.clear();
    applied_.clear();
    failed_.clear();
    struct Release {
        TKadexLoader& l;
        ~Release() {
            if (std::uncaught_exceptions() > 0) l.failed_ = l.container_->Elements();
            l.container_->ClearList();
        }
    } release{*this};
    // The header: tag, version, comment.
    reader.ReadString();
    reader.ReadString();
    reader.ReadString();
    ReadRecords(reader);
    const std::vector<TElement*>& all = container_->Elements();
    if (lastElementId_ >= 0 && lastElementId_ < static_cast<int32_t>(all.size()))
        SetOutput(all[static_cast<size_t>(lastElementId_)]);
    freeUnreached(all, GetOutput(), applied_);
    applied_.clear();
}

void TKadexLoader::ReadRecords(ValueReader& reader) {
    if (depth_ >= kMaxNesting) throw EReadError(framework_messages::NestingTooDeep(reader.Position()));
    ++depth_;
    struct Leave {
        int& d;
        ~Leave() { --d; }
    } leave{depth_};
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        int32_t a = reader.ReadInteger();
        if (a == -1) {
            ReadClassRecord(reader);
            continue;
        }
        try {
            BeginElement(a);
            int32_t id = reader.ReadInteger();
            {
                struct StoredValues {
                    TElement* e;
                    ~StoredValues() { e->EndStoredValues(); }
                } values{current_};
                current_->BeginStoredValues();
                ReadPropertyValues(reader);
            }
            ReadOwnedElements(reader);
            lastElementId_ = id;
        } catch (const std::exception&) {
            // The record is abandoned where reading stopped; the next one is tried.
        }
        StepProgress(reader);
    }
    reader.ReadListEnd();
}

void TKadexLoader::ReadClassRecord(ValueReader& reader) {
    std::string name = reader.ReadString();
    reader.ReadInteger(); // the class number: the position in the class table is what counts
    BeginClass(name);
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        std::string prop = reader.ReadString();
        int32_t kind = reader.ReadInteger();
        AddClassProperty(prop, kind);
    }
    reader.ReadListEnd();
}

void TKadexLoader::BeginClass(const std::string& name) {
    StoredClass entry;
    entry.cls = FindKadexClass(name);
    entry.name = name;
    if (!entry.cls) {
        PostWarning(name + " - Unknown class !");
        entry.cls = TOwnerEntity::StaticClass();
        entry.name = name + " ?";
    }
    classes_.push_back(std::move(entry));
    currentClass_ = &classes_.back();
    current_ = nullptr;
}

void TKadexLoader::AddClassProperty(const std::string& name, int32_t s) {
    StoredClass& entry = *currentClass_;
    StoredProperty item;
    item.name = name;
    item.storedKind = s;
    int index = entry.cls->PropertyIndexOf(name);
    if (index < 0) {
        item.lost = true;
        PostWarning(entry.name + " lost property: " + name);
        entry.props.push_back(std::move(item));
        return;
    }
    const PropInfo* p = entry.cls->PropAt(index);
    item.name = p->name;
    item.running = p;
    item.runningIndex = index;
    int32_t r = static_cast<int32_t>(p->kind);
    constexpr int32_t kClass = int32_t(TypeKind::tkClass);
    std::string quoted = entry.name + " property \"" + name + "\"";
    if (r == s || (isStringKind(r) && isStringKind(s))) {
    } else if ((isStringKind(r) && s != kClass) || (isStringKind(s) && r != kClass)) {
        item.typeMishmash = true;
        PostWarning(quoted + " type conv.: " + kindName(s) + " to " + kindName(r));
    } else {
        item.runningIndex = -1;
        PostWarning(quoted + " type error: " + std::to_string(s));
    }
    if (p->storedConstant() && (!p->canRead() || !p->canWrite()))
        PostWarning(quoted + " is Read or Write Only!");
    entry.props.push_back(std::move(item));
}

void TKadexLoader::BeginElement(int32_t classIndex) {
    if (classIndex < 0 || classIndex >= static_cast<int32_t>(classes_.size()))
        throw EReadError(framework_messages::UnknownClassNumber(classIndex));
    currentClass_ = &classes_[static_cast<size_t>(classIndex)];
    TElement* e = currentClass_->cls->Create();
    current_ = e;
    container_->SetNextElement(e);
}

void TKadexLoader::ReadPropertyValues(ValueReader& reader) {
    reader.ReadListBegin();
    while (!reader.EndOfList()) {
        int32_t p = reader.ReadInteger();
        StoredClass* entry = currentClass_;
        if (!entry || p < 0 || p >= static_cast<int32_t>(entry->props.size()))
            throw EReadError(framework_messages::UnknownPropertyNumber(p));
        const StoredProperty& item = entry->props[static_cast<size_t>(p)];
        TypeKind runningKind = item.running ? item.running->kind : TypeKind::tkUnknown;
        switch (static_cast<TypeKind>(item.storedKind)) {
        case TypeKind::tkInteger:
        case TypeKind::tkEnumeration:
        case TypeKind::tkSet: {
            int32_t n = reader.ReadInteger();
            if (item.typeMishmash)
                SetPropertyValue(item, runningKind, std::to_string(n));
            else
                SetPropertyValue(item, static_cast<TypeKind>(item.storedKind), int64_t(n));
            break;
        }
        case TypeKind::tkChar: {
            unsigned char c = reader.ReadChar();
            if (item.typeMishmash)
                SetPropertyValue(item, runningKind, cp1250CharText(c));
            else
                SetPropertyValue(item, TypeKind::tkChar, int64_t(c));
            break;
        }
        case TypeKind::tkFloat: {
            double x = reader.ReadFloat();
            if (item.typeMishmash)
                SetPropertyValue(item, runningKind, FloatToStr(x));
            else
                SetPropertyValue(item, TypeKind::tkFloat, x);
            break;
        }
        case TypeKind::tkString:
        case TypeKind::tkLString: {
            std::string s = reader.ReadString();
            if (!item.typeMishmash) {
                SetPropertyValue(item, static_cast<TypeKind>(item.storedKind), s);
                break;
            }
            switch (runningKind) {
            case TypeKind::tkInteger:
            case TypeKind::tkEnumeration:
            case TypeKind::tkSet:
                SetPropertyValue(item, runningKind, int64_t(parseInt(s).value_or(0)));
                break;
            case TypeKind::tkChar:
                SetPropertyValue(item, runningKind, int64_t(s.empty() ? '-' : cp1250CharOf(s)));
                break;
            case TypeKind::tkFloat:
                SetPropertyValue(item, runningKind, ParseFloatAnySep(s));
                break;
            default:
                break;
            }
            break;
        }
        case TypeKind::tkClass: {
            TElement* target = ReadReference(reader, item);
            SetPropertyValue(item, TypeKind::tkClass, target);
            break;
        }
        default:
            break; // the writer writes no values of other kinds
        }
    }
    reader.ReadListEnd();
}

TElement* TKadexLoader::ReadReference(ValueReader& reader, const StoredProperty& item) {
    int32_t r = reader.ReadInteger();
    if (r == -1) return nullptr;
    const std::vector<TElement*>& all = container_->Elements();
    if (r == -2) {
        StoredClass* entry = currentClass_;
        TElement* element = current_;
        int32_t lastBefore = lastElementId_;
        lastElementId_ = -1;
        ReadRecords(reader);
        TElement* target = nullptr;
        if (lastElementId_ >= 0 && lastElementId_ < static_cast<int32_t>(all.size()))
            target = all[static_cast<size_t>(lastElementId_)];
        if (target) target->ID = -1; // outside every walk: a later save writes it as a copy again
        lastElementId_ = lastBefore;
        currentClass_ = entry;
        current_ = element;
        return target;
    }
    if (r >= 0 && r < static_cast<int32_t>(all.size())) return all[static_cast<size_t>(r)];
    PostWarning("Loader Error: " + currentClass_->name + " ClassProperty " + item.name);
    return nullptr;
}

void TKadexLoader::SetPropertyValue(const StoredProperty& item, TypeKind kind, const PropValue& value) {
    if (!currentClass_ || !current_ || item.runningIndex < 0 || !item.running) return;
    const PropInfo& p = *item.running;
    // The two string kinds are one.
    bool sameKind = p.kind == kind || (isStringKind(int32_t(p.kind)) && isStringKind(int32_t(kind)));
    if (!sameKind || !p.canRead() || !p.canWrite()) return;
    if (const auto* target = std::get_if<TElement*>(&value); target && *target) {
        if (!p.objectClass || !(*target)->InheritsFrom(p.objectClass)) {
            PostWarning("Loader Error: " + currentClass_->name + " ClassProperty " + item.name + ": " +
                        (*target)->ClassName() + " is not " +
                        (p.objectClass ? p.objectClass->name : std::string("TElement")));
            return;
        }
    }
    try {
        if (SetPropValue(*current_, p, value))
            if (const auto* target = std::get_if<TElement*>(&value); target && *target)
                applied_.emplace_back(current_, *target);
    } catch (const std::exception&) {
        PostWarning("Loader Property Set Error: " + currentClass_->name + " " + p.name);
    }
}

void TKadexLoader::ReadOwnedElements(ValueReader& reader) {
    if (reader.ReadInteger() == 0) return;
    reader.ReadListBegin();
    while (!reader.EndOfList()) AddOwnedElement(reader.ReadInteger());
    reader.ReadListEnd();
}

void TKadexLoader::AddOwnedElement(int32_t id) {
    auto* entity = dynamic_cast<TEntity*>(current_);
    const std::vector<TElement*>& all = container_->Elements();
    if (!entity || id < 0 || id >= static_cast<int32_t>(all.size())) return;
    TElement* e = all[static_cast<size_t>(id)];
    if (e == entity) {
        PostWarning(framework_messages::EntityHoldsItself(entity->GetName()));
        return;
    }
    if (placed_.count(e)) {
        PostWarning(framework_messages::ElementOwnedOnce(e->GetName()));
        return;
    }
    entity->SetNextElement(e);
    if (!e->HasOwner(entity)) placed_.insert(e);
}

// ---------------------------------------------------------------------------------------------
// TStreamLoader

RUXA_DEFINE_CLASS(TStreamLoader, TKadexLoader, kUnit)
void TStreamLoader::DeclareProperties(ClassBuilder&) {}

void TStreamLoader::Execute() {
    LoadFromBytes(loadFileBytes(FileName, framework_messages::EmptyFileName()));
}

void TStreamLoader::LoadFromBytes(const std::string& bytes) {
    posted_.clear();
    SetOutput(nullptr);
    std::string_view magic = std::string_view(bytes).substr(0, 4);
    if (magic == kComponentStreamSignature) {
        LoadComponentStream(bytes);
        return;
    }
    if (magic != kModelFileMagic) throw EBadStream(framework_messages::UnknownFileType(FileName));
    ValueReader reader(bytes, 4);
    try {
        ReadModel(reader);
    } catch (const std::exception& e) {
        SetOutput(nullptr);
        freeReadElements(failed_);
        failed_.clear();
        throw EReadError(framework_messages::ModelReadFailed(FileName, e.what()));
    }
}

void TStreamLoader::LoadComponentStream(const std::string& bytes) {
    TLoader loader;
    loader.SetName(FileName);
    loader.LoadFromBytes(bytes);
    SetOutput(loader.GetOutput());
}

RUXA_DEFINE_CLASS(TLoad, TStreamLoader, kUnit)
void TLoad::DeclareProperties(ClassBuilder&) {}

// ---------------------------------------------------------------------------------------------
// TLoader

RUXA_DEFINE_CLASS(TLoader, TTool, kUnit)
void TLoader::DeclareProperties(ClassBuilder&) {}

TLoader::TLoader() {
    SetName("KADEX.KDX");
}

void TLoader::Execute() {
    LoadFromBytes(loadFileBytes(GetName(), framework_messages::EmptyStreamName()));
}

void TLoader::LoadFromBytes(const std::string& bytes) {
    ModelFileReadingScope reading;
    SetOutput(nullptr);
    auto showError = [](const std::string& text) {
        dialogs().messageBox(text, "", MessageKind::Error, BtnsOk);
    };
    ValueReader reader(bytes);
    TQuickEntity container;
    std::unordered_set<const TElement*> placed;
    struct Release {
        TQuickEntity& c;
        ~Release() { c.ClearList(); }
    } release{container};
    try {
        if (reader.ReadRaw(4) != kComponentStreamSignature)
            throw EReadError(framework_messages::BadStreamSignature());
        reader.ReadListBegin();
    } catch (const EReadError&) {
        showError(framework_messages::ElementReadFailed(""));
        return;
    }
    while (true) {
        std::string name;
        TElement* element = nullptr;
        try {
            if (!reader.EndOfList()) {
                name = reader.ReadString();
                ClassRef cls = FindKadexClass(name);
                if (!cls) {
                    showError(framework_messages::UnregisteredElement(name));
                    freeReadElements(container.Elements());
                    return;
                }
                element = cls->Create();
                element->ReadData(reader, container);
            }
        } catch (const std::exception&) {
            showError(framework_messages::ElementReadFailed(name));
            std::vector<TElement*> all = container.Elements();
            if (element) all.push_back(element);
            freeReadElements(all);
            return;
        }
        if (!element) break;
        if (auto* entity = dynamic_cast<TEntity*>(element)) dropSecondHolders(*entity, placed);
        container.SetNextElement(element);
    }
    reader.ReadListEnd();
    if (!container.Elements().empty()) SetOutput(container.Elements().back());
    freeUnreached(container.Elements(), GetOutput(), {});
}

} // namespace ruxa
