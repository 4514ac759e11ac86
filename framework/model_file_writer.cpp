#include "framework/model_file_writer.h"

#include <memory>

#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/model_file_format.h"
#include "framework/model_file_reader.h"
#include "platform/dialogs.h"
#include "platform/file_rewrite.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "ModelFiles";
} // namespace

// ---------------------------------------------------------------------------------------------
// TModelWalker

RUXA_DEFINE_CLASS(TModelWalker, TRecursor, kUnit)
void TModelWalker::DeclareProperties(ClassBuilder&) {}

void TModelWalker::PostWarning(const std::string& text) {
    posted_.push_back(text);
    PostError(text);
}

void TModelWalker::GoInside(TElement* element) {
    if (path_.count(element)) {
        PostWarning(framework_messages::CycleCut(element->GetName()));
        return;
    }
    path_.insert(element);
    TRecursor::GoInside(element);
    path_.erase(element);
}

// ---------------------------------------------------------------------------------------------
// TKadexSaver

RUXA_DEFINE_CLASS(TKadexSaver, TModelWalker, kUnit)
void TKadexSaver::DeclareProperties(ClassBuilder& b) {
    b.String("FileName", &TKadexSaver::GetFileName, &TKadexSaver::SetFileName);
}

void TKadexSaver::Execute() {
    TElement* input = GetInput();
    if (!input) return;
    // Progress for trees of more than 500 elements.
    auto* inputEntity = dynamic_cast<TEntity*>(input);
    int32_t count = inputEntity ? inputEntity->WholeCount() : 500;
    elementCount_ = count;
    if (count > 500) StartProgress(framework_messages::SavingModel(FileName, count), 0, count);
    // A new visit mark over the whole tree; IDs above it are record numbers (or outside elements).
    input->MarkAll();
    mark_ = CurrentVisitMark();
    classes_.clear();
    skipValueWritten_.clear();
    lastClass_ = nullptr;
    lastClassIndex_ = -1;
    records_.clear();
    counter_ = 0;
    path_.clear();
    WriteHeader();
    struct End {
        TKadexSaver& s;
        ~End() { s.EndProgress(); }
    } end{*this};
    TRecursor::Execute();
}

bool TKadexSaver::HasRecord(const TElement* element) const {
    int32_t id = element->ID;
    return id >= 0 && id < counter_ && records_[static_cast<size_t>(id)] == element;
}

int32_t TKadexSaver::ClassIndexOf(ClassRef cls) {
    if (cls == lastClass_) return lastClassIndex_;
    auto it = classes_.find(cls);
    if (it != classes_.end()) {
        lastClass_ = cls;
        lastClassIndex_ = it->second;
        return it->second;
    }
    if (!FindKadexClass(cls->name)) {
        PostWarning(cls->name + " - Unknown class !");
        RegisterKadexClass(cls);
    }
    int32_t number = static_cast<int32_t>(classes_.size());
    classes_.emplace(cls, number);
    lastClass_ = cls;
    lastClassIndex_ = number;
    WriteClassRecord(cls, number);
    return number;
}

void TKadexSaver::DoElement(TElement* element) {
    if (element->ID > mark_) return; // written already, or outside the tree
    int32_t id = counter_++;
    element->ID = id;
    records_.push_back(element);
    if (counter_ % 500 == 0) {
        ProgressPosition(counter_);
        ProgressText(framework_messages::SavedCount(counter_));
        dialogs().processMessages();
    }
    TElement* previous = current_;
    current_ = element;
    int32_t classIndex = ClassIndexOf(element->ClassType());
    WriteElementHead(classIndex, id);
    WritePropertyValues(element);
    WriteOwnedElements(element);
    current_ = previous;
}

const std::vector<bool>& TKadexSaver::SkipValueWritten(ClassRef cls) {
    auto it = skipValueWritten_.find(cls);
    if (it != skipValueWritten_.end()) return it->second;
    std::vector<bool> flags(static_cast<size_t>(cls->PropCount()), false);
    // What a new instance says is of no concern to the user: its messages go nowhere.
    Dialogs* port = &dialogs();
    setDialogs(nullptr);
    try {
        std::unique_ptr<TElement> fresh(cls->Create());
        for (int i = 0; i < cls->PropCount(); ++i) {
            const PropInfo& p = *cls->props[static_cast<size_t>(i)];
            if (!p.canRead() || !p.canWrite()) continue;
            try {
                switch (p.kind) {
                case TypeKind::tkInteger:
                case TypeKind::tkEnumeration:
                case TypeKind::tkSet:
                    flags[static_cast<size_t>(i)] = static_cast<int32_t>(p.written().getOrd(*fresh)) != 0;
                    break;
                case TypeKind::tkFloat:
                    flags[static_cast<size_t>(i)] = p.written().getFloat(*fresh) != 0.0;
                    break;
                case TypeKind::tkString:
                case TypeKind::tkLString:
                    flags[static_cast<size_t>(i)] = !p.written().getStr(*fresh).empty();
                    break;
                default:
                    break;
                }
            } catch (...) {
                // A value a new instance cannot give: written as before, zero left out.
            }
        }
    } catch (...) {
    }
    setDialogs(port);
    return skipValueWritten_.emplace(cls, std::move(flags)).first->second;
}

void TKadexSaver::WritePropertyValues(TElement* element) {
    ClassRef cls = element->ClassType();
    const std::vector<bool>& skipValueWritten = SkipValueWritten(cls);
    int n = cls->PropCount();
    for (int i = 0; i < n; ++i) {
        const PropInfo& p = *cls->props[static_cast<size_t>(i)];
        if (!p.canRead() || !p.canWrite() || !p.isStoredOn(*element)) continue;
        currentProperty_ = i;
        writeSkipValue_ = skipValueWritten[static_cast<size_t>(i)];
        switch (p.kind) {
        case TypeKind::tkInteger:
        case TypeKind::tkEnumeration:
        case TypeKind::tkSet:
            WriteOrdinal(static_cast<int32_t>(p.written().getOrd(*element)));
            break;
        case TypeKind::tkChar:
            WriteCharValue(static_cast<unsigned char>(p.written().getOrd(*element)));
            break;
        case TypeKind::tkFloat:
            WriteFloatValue(p.written().getFloat(*element));
            break;
        case TypeKind::tkString:
        case TypeKind::tkLString:
            WriteStringValue(p.written().getStr(*element));
            break;
        case TypeKind::tkClass: {
            TElement* target = nullptr;
            try {
                target = p.written().getObj(*element);
            } catch (...) {
                WriteOrdinal(-1);
                break;
            }
            if (target) {
                int saved = currentProperty_;
                WriteElementReference(target);
                currentProperty_ = saved;
            }
            break;
        }
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TStreamSaver

RUXA_DEFINE_CLASS(TStreamSaver, TKadexSaver, kUnit)
void TStreamSaver::DeclareProperties(ClassBuilder&) {}

void TStreamSaver::Execute() {
    posted_.clear();
    ValueWriter writer;
    writer_ = &writer;
    try {
        TKadexSaver::Execute();
    } catch (...) {
        writer_ = nullptr;
        throw;
    }
    writer_ = nullptr;
    writer.WriteListEnd();
    writeFileAtomic(resolvePathForWrite(FileName), writer.Bytes());
}

void TStreamSaver::WriteHeader() {
    writer_->Reserve(static_cast<size_t>(elementCount_) * 32 + 256);
    writer_->WriteRaw(kModelFileMagic);
    writer_->WriteString("MOREVIK");
    writer_->WriteString("1.01 BETA");
    writer_->WriteString(Comment.empty() ? "No comment" : Comment);
    writer_->WriteListBegin();
}

void TStreamSaver::WriteClassRecord(ClassRef cls, int32_t number) {
    writer_->WriteInteger(-1);
    writer_->WriteString(cls->name);
    writer_->WriteInteger(number);
    writer_->WriteListBegin();
    for (const PropInfo* p : cls->props) {
        writer_->WriteString(p->name);
        writer_->WriteInteger(static_cast<int32_t>(p->kind));
        if (current_ && p->isStoredOn(*current_)) {
            if (!p->canRead() || !p->canWrite())
                PostWarning(cls->name + " property \"" + p->name + "\" is Read or Write Only!");
            if (p->kind == TypeKind::tkClass && !p->objectClass)
                PostWarning(cls->name + " property \"" + p->name + "\" is not Element!");
        }
    }
    writer_->WriteListEnd();
}

void TStreamSaver::WriteElementHead(int32_t classIndex, int32_t id) {
    writer_->WriteInteger(classIndex);
    writer_->WriteInteger(id);
}

void TStreamSaver::WritePropertyValues(TElement* element) {
    writer_->WriteListBegin();
    TKadexSaver::WritePropertyValues(element);
    writer_->WriteListEnd();
}

void TStreamSaver::WriteOwnedElements(TElement* element) {
    auto* entity = dynamic_cast<TEntity*>(element);
    if (!entity || entity->IsEmpty()) {
        writer_->WriteInteger(0);
        return;
    }
    writer_->WriteInteger(1);
    writer_->WriteListBegin();
    for (TElement* e : entity->Elements()) {
        int32_t id = e ? e->ID : -1;
        writer_->WriteInteger(id);
        if (id < 0) PostWarning((e ? e->GetName() : std::string("nil")) + ": " + std::to_string(id) + "\r");
    }
    writer_->WriteListEnd();
}

void TStreamSaver::WriteOrdinal(int32_t value) {
    if (value == 0 && !writeSkipValue_) return;
    writer_->WriteInteger(currentProperty_);
    writer_->WriteInteger(value);
}

void TStreamSaver::WriteCharValue(unsigned char value) {
    writer_->WriteInteger(currentProperty_);
    writer_->WriteChar(value);
}

void TStreamSaver::WriteFloatValue(double value) {
    if (value == 0.0 && !writeSkipValue_) return;
    writer_->WriteInteger(currentProperty_);
    writer_->WriteFloat(value);
}

void TStreamSaver::WriteStringValue(const std::string& value) {
    if (value.empty() && !writeSkipValue_) return;
    writer_->WriteInteger(currentProperty_);
    writer_->WriteString(value);
}

void TStreamSaver::WriteElementReference(TElement* element) {
    if (!element) return;
    writer_->WriteInteger(currentProperty_);
    int32_t id = element->ID;
    if (HasRecord(element) || id == mark_) {
        writer_->WriteInteger(id);
        return;
    }
    // Outside the tree: a nested copy of the element and what it holds.
    writer_->WriteInteger(-2);
    writer_->WriteListBegin();
    if (id == -2)
        element->ID = mark_;
    else
        element->Mark();
    if (QGoInside(element)) GoInside(element);
    DoElement(element);
    writer_->WriteListEnd();
    element->ID = id == -2 ? -2 : -1;
}

RUXA_DEFINE_CLASS(TSave, TStreamSaver, kUnit)
void TSave::DeclareProperties(ClassBuilder&) {}

// ---------------------------------------------------------------------------------------------
// TSaver

RUXA_DEFINE_CLASS(TSaver, TModelWalker, kUnit)
void TSaver::DeclareProperties(ClassBuilder&) {}

TSaver::TSaver() {
    SetName("KADEX.KDX");
}

void TSaver::Execute() {
    posted_.clear();
    ValueWriter writer;
    writer.WriteRaw(kComponentStreamSignature);
    writer.WriteListBegin();
    if (TElement* input = GetInput()) {
        writer_ = &writer;
        counter_ = 0;
        path_.clear();
        input->MarkAll();
        mark_ = CurrentVisitMark();
        try {
            TRecursor::Execute();
        } catch (...) {
            writer_ = nullptr;
            throw;
        }
        writer_ = nullptr;
    }
    writer.WriteListEnd();
    writeFileAtomic(resolvePathForWrite(GetName()), writer.Bytes());
}

void TSaver::DoElement(TElement* element) {
    if (element->ID > mark_) return;
    element->ID = counter_++;
    element->WriteData(*writer_);
}

void registerModelFileClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    for (ClassRef c :
         {TSaver::StaticClass(), TSave::StaticClass(), TLoader::StaticClass(), TLoad::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa
