#pragma once
// The writers of model files ("KDX0": class records with property names and kinds, then element
// records with their stored values by position) and of component streams ("TPF0": every element
// writes its own data). Both walk the tree from Input in post-order, write an element the first
// time the walk meets it and replace the file atomically, so a failed save leaves the old file.
// An entity met again while the walk is still inside it (an entity that holds itself, directly or
// through others) is not entered again; a code-8 text names it.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/walkers.h"

namespace ruxa {

class ValueWriter;

// The walk shared by both writers, with its guard against cycles and the code-8 texts of the last
// run.
class TModelWalker : public TRecursor {
    RUXA_CLASS(TModelWalker)
    void GoInside(TElement* element) override;
    bool QAfter(TElement* element) override { return !path_.count(element); }
    // The code-8 texts posted by the last run, in order.
    const std::vector<std::string>& PostedTexts() const { return posted_; }

protected:
    void PostWarning(const std::string& text);
    std::vector<std::string> posted_;
    std::unordered_set<const TElement*> path_;
};

class TKadexSaver : public TModelWalker {
    RUXA_CLASS(TKadexSaver)
    TKadexSaver() = default;
    explicit TKadexSaver(const std::string& fileName) : FileName(fileName) {}
    std::string GetFileName() const { return FileName; }
    void SetFileName(const std::string& name) { FileName = name; }
    std::string GetParameterName(int) const override { return "FileName"; }

    void Execute() override;
    void DoElement(TElement* element) override;

    std::string FileName;
    std::string Comment;

protected:
    virtual void WriteHeader() {}
    virtual void WriteClassRecord(ClassRef, int32_t) {}
    virtual void WriteElementHead(int32_t, int32_t) {}
    virtual void WritePropertyValues(TElement* element);
    virtual void WriteOwnedElements(TElement*) {}
    virtual void WriteOrdinal(int32_t) {}
    virtual void WriteCharValue(unsigned char) {}
    virtual void WriteFloatValue(double) {}
    virtual void WriteStringValue(const std::string&) {}
    virtual void WriteElementReference(TElement*) {}

    // The class number in this file; a class met for the first time gets its record first.
    int32_t ClassIndexOf(ClassRef cls);
    // The element got its record in this save.
    bool HasRecord(const TElement* element) const;
    // For each property of the class: whether the value the writer otherwise leaves out (0, 0.0,
    // empty) must be written because a new instance of the class holds another value, which the
    // reader would keep. Found once per class and save, on a new instance.
    const std::vector<bool>& SkipValueWritten(ClassRef cls);

    int32_t counter_ = 0;
    int32_t mark_ = 0;
    int32_t elementCount_ = 0; // the elements below the root, as the progress counts them
    int currentProperty_ = 0;
    TElement* current_ = nullptr;
    std::vector<TElement*> records_;
    std::unordered_map<ClassRef, int32_t> classes_;
    std::unordered_map<ClassRef, std::vector<bool>> skipValueWritten_;
    bool writeSkipValue_ = false; // the property being written: write 0, 0.0 and empty too
    ClassRef lastClass_ = nullptr;
    int32_t lastClassIndex_ = -1;
};

class TStreamSaver : public TKadexSaver {
    RUXA_CLASS(TStreamSaver)
    using TKadexSaver::TKadexSaver;
    void Execute() override;

protected:
    void WriteHeader() override;
    void WriteClassRecord(ClassRef cls, int32_t number) override;
    void WriteElementHead(int32_t classIndex, int32_t id) override;
    void WritePropertyValues(TElement* element) override;
    void WriteOwnedElements(TElement* element) override;
    void WriteOrdinal(int32_t value) override;
    void WriteCharValue(unsigned char value) override;
    void WriteFloatValue(double value) override;
    void WriteStringValue(const std::string& value) override;
    void WriteElementReference(TElement* element) override;

    ValueWriter* writer_ = nullptr;
};

// The class callers create.
class TSave : public TStreamSaver {
    RUXA_CLASS(TSave)
    using TStreamSaver::TStreamSaver;
};

// The component-stream writer; its name is the file name.
class TSaver : public TModelWalker {
    RUXA_CLASS(TSaver)
    TSaver();
    void Execute() override;
    void DoElement(TElement* element) override;

private:
    int32_t counter_ = 0;
    int32_t mark_ = 0;
    ValueWriter* writer_ = nullptr;
};

// Registers TSaver, TSave, TLoader and TLoad, in this order.
void registerModelFileClasses();

} // namespace ruxa
