// How detection recognises the databases reached through a name (kinds 5 and 9): the chooser's
// "ALIAS" answer and a name that holds "Qst-Oracle".

#include "sources/directory_chooser.h"
#include "sources/source_kinds.h"
#include "sources/source_reader.h"

namespace ruxa {

namespace {

class AliasDatabaseDetection : public SourceDetection {
public:
    int order() const override { return DetectAliasDatabase; }
    std::optional<int> recognise(DetectedFolder& folder) const override {
        // The whole text must equal "ALIAS", letter case included, so a folder path that merely
        // contains the word is left to the other tests. Returning nullopt does not reset anything:
        // a kind named by an earlier test stands.
        if (folder.dir == kAliasChosen) return DataKindAliasDatabase;
        return std::nullopt;
    }
};

class EnterpriseDatabaseDetection : public SourceDetection {
public:
    int order() const override { return DetectEnterpriseDatabase; }
    std::optional<int> recognise(DetectedFolder& folder) const override {
        // The marker may stand anywhere in the text, but its letter case counts: "x/Qst-Oracle"
        // matches, "x/qst-oracle" does not.
        if (folder.dir.find("Qst-Oracle") != std::string::npos) return DataKindEnterpriseOracle;
        return std::nullopt;
    }
};

} // namespace

int AliasDatabaseReader::kind() const {
    return DataKindAliasDatabase;
}

const SourceDetection* AliasDatabaseReader::detection() const {
    static const AliasDatabaseDetection detection;
    return &detection;
}

int EnterpriseDatabaseReader::kind() const {
    return DataKindEnterpriseOracle;
}

const SourceDetection* EnterpriseDatabaseReader::detection() const {
    // One stateless object serves every reader of this class and lives until the program ends, so
    // callers must not delete the pointer.
    static const EnterpriseDatabaseDetection detection;
    return &detection;
}

} // namespace ruxa
