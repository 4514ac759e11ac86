#pragma once
// Shared by the model-file tests: class registration, saving and loading through files, and a
// text picture of a tree (classes, stored property texts, held elements, shared ones by number).

#include <memory>
#include <string>
#include <unordered_map>

#include "fixtures/temp_dir.h"
#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/model_file_reader.h"
#include "framework/model_file_writer.h"
#include "framework/property_access.h"
#include "sample_classes.h"

namespace ruxa::testing {

inline void registerTestClasses() {
    registerFrameworkClasses();
    for (ClassRef c : {TProbe::StaticClass(), TProbeEntity::StaticClass(), TSample::StaticClass(),
                       TSampleChild::StaticClass()})
        if (!FindKadexClass(c->name)) RegisterKadexClass(c);
}

inline std::string saveToFile(const TempDir& dir, const std::string& name, TElement* root,
                              std::vector<std::string>* posted = nullptr) {
    TSave save(dir.file(name));
    save.SetInput(root);
    save.Execute();
    if (posted) *posted = save.PostedTexts();
    return dir.file(name);
}

inline TElement* loadFile(const std::string& path, std::vector<std::string>* posted = nullptr) {
    TLoad load(path);
    load.Execute();
    if (posted) *posted = load.PostedTexts();
    return load.GetOutput();
}

// Pre-order picture of a tree; an element met again shows as "@n", n its first position.
class TreePicture {
public:
    std::string operator()(TElement* root) {
        seen_.clear();
        out_.clear();
        add(root, 0);
        return out_;
    }

private:
    void add(TElement* e, int depth) {
        out_ += std::string(static_cast<size_t>(depth) * 2, ' ');
        auto it = seen_.find(e);
        if (it != seen_.end()) {
            out_ += "@" + std::to_string(it->second) + "\n";
            return;
        }
        seen_.emplace(e, static_cast<int>(seen_.size()));
        out_ += e->ClassName();
        for (const PropInfo* p : e->ClassType()->props) {
            if (!p->isStoredOn(*e) || !p->canRead() || !p->canWrite()) continue;
            out_ += " " + p->name + "=";
            if (p->kind == TypeKind::tkClass) {
                TElement* t = p->access->getObj(*e);
                out_ += t ? t->ClassName() + ":" + t->GetName() : "nil";
            } else {
                out_ += GetPropertyText(*e, *p);
            }
        }
        out_ += "\n";
        if (auto* entity = dynamic_cast<TEntity*>(e))
            for (TElement* child : entity->Elements()) add(child, depth + 1);
    }
    std::unordered_map<const TElement*, int> seen_;
    std::string out_;
};

} // namespace ruxa::testing
