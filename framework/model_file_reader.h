#pragma once
// The reader of model files: recognises the file by its first four bytes ("KDX0" model files,
// "TPF0" component streams), matches the stored properties to the running classes by name and
// survives classes, properties and kinds that changed, reporting what it cannot apply as code-8
// texts. The root becomes the Output; the caller takes it over. Setters that act on disk consult
// ReadingModelFile() (model_file_format.h), which holds while a file is read.

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/element.h"
#include "framework/property_access.h"
#include "framework/tools.h"

namespace ruxa {

class ValueReader;

struct EBadStream : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct EBadStreamName : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TKadexLoader : public TTool {
    RUXA_CLASS(TKadexLoader)
    TKadexLoader();
    explicit TKadexLoader(const std::string& fileName);
    ~TKadexLoader() override;
    std::string GetParameterName(int) const override { return "FileName"; }

    std::string FileName;
    TQuickEntity* GetContainer() const { return container_; }
    // The code-8 texts posted by the last run, in order.
    const std::vector<std::string>& PostedTexts() const { return posted_; }

protected:
    // One stored property of a class record.
    struct StoredProperty {
        std::string name;
        int32_t storedKind = 0;
        int runningIndex = -1; // -1: the value is skipped
        const PropInfo* running = nullptr;
        bool lost = false;
        bool typeMishmash = false;
    };
    struct StoredClass {
        std::string name; // the stored name; an unknown class's name + " ?"
        ClassRef cls = nullptr;
        std::vector<StoredProperty> props;
    };

    // Reads the records after the header of a model file from `reader`.
    void ReadModel(ValueReader& reader);
    void ReadRecords(ValueReader& reader);
    void ReadClassRecord(ValueReader& reader);
    void BeginClass(const std::string& name);
    void AddClassProperty(const std::string& name, int32_t storedKind);
    void BeginElement(int32_t classIndex);
    void ReadPropertyValues(ValueReader& reader);
    void SetPropertyValue(const StoredProperty& item, TypeKind kind, const PropValue& value);
    void ReadOwnedElements(ValueReader& reader);
    void AddOwnedElement(int32_t id);
    TElement* ReadReference(ValueReader& reader, const StoredProperty& item);
    void PostWarning(const std::string& text);
    // Progress by the bytes read, as a reader with a 4096-byte buffer reports it.
    void StepProgress(const ValueReader& reader);

    std::vector<std::string> posted_;
    int64_t lastPosition_ = 0;
    TQuickEntity* container_ = nullptr;
    std::deque<StoredClass> classes_; // nested lists add records while an entry is in use
    StoredClass* currentClass_ = nullptr;
    TElement* current_ = nullptr;
    int32_t lastElementId_ = -1;
    int depth_ = 0;
    // Elements without an owner list that an entity took already: a second holder would free
    // them a second time.
    std::unordered_set<const TElement*> placed_;
    // The elements given to object properties, with the element whose property got them.
    std::vector<std::pair<TElement*, TElement*>> applied_;
    // The elements of a read that failed, freed before the error goes on.
    std::vector<TElement*> failed_;
};

class TStreamLoader : public TKadexLoader {
    RUXA_CLASS(TStreamLoader)
    using TKadexLoader::TKadexLoader;
    // Raises EBadStreamName, EBadStream, and EReadError (model_file_format.h) for a file that
    // cannot be read; the text names the file.
    void Execute() override;
    // Reads a model file or a component stream from memory; FileName only names it in texts.
    void LoadFromBytes(const std::string& bytes);

protected:
    void LoadComponentStream(const std::string& bytes);
};

// The class callers create.
class TLoad : public TStreamLoader {
    RUXA_CLASS(TLoad)
    using TStreamLoader::TStreamLoader;
};

// The component-stream reader; its name is the file name. Errors are shown in message boxes.
class TLoader : public TTool {
    RUXA_CLASS(TLoader)
    TLoader();
    void Execute() override;
    // Reads a component stream from memory.
    void LoadFromBytes(const std::string& bytes);
};

} // namespace ruxa
