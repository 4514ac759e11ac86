// The kind-0 loader: the forest unit's record cursor over the record reader and the loaders.

#include <memory>

#include "framework/kadex_classes.h"
#include "import/plan_records.h"
#include "import/plan_records_loaders.h"
#include "import/plan_records_reader.h"
#include "model/unit_levels.h"
#include "platform/files.h"
#include "sources/load_messages.h"
#include "sources/source_reader.h"

namespace ruxa {

namespace {

class PlanRecordFileCursor : public PlanRecordCursor {
public:
    bool open(const std::string& path) override {
        reader_.FileName = path;
        reader_.Open();
        return reader_.IsOpen();
    }
    void close() override { reader_.Close(); }
    void first() override { reader_.First(); }
    void next() override { reader_.Next(); }
    bool eof() const override { return reader_.Eof(); }
    long recordsPassed() const override { return reader_.RecordsPassed(); }
    std::string notWhole() const override { return reader_.NotWhole(); }
    std::string compartmentField() const override { return reader_.Field(7); }
    bool readHeader(TLHC& header, bool tell) override { return NactiLHC_LHP(header, reader_, tell); }
    std::unique_ptr<TOddeleni> readCompartment() override { return NactiOddeleni_LHP(reader_); }
    bool seekCompartment(int32_t number) override { return reader_.SeekCompartment(number); }
    void readMoreOfCompartment(TOddeleni& compartment) override {
        NactiDalsiZaznamyOddeleni_LHP(compartment, reader_);
    }
    void mergeMapBlockGroups(const std::string& p0110, TOddeleni& compartment) override {
        LoadMapBlockGroups(p0110, compartment);
    }

private:
    TUnivStareLHP reader_;
};

// What the reader and the loaders tell goes to the loaders' collection (load_messages.h), which the
// unit's walk shows.
class PlanRecordLoader : public PlanRecordReader {
public:
    std::unique_ptr<PlanRecordCursor> createCursor() override {
        return std::make_unique<PlanRecordFileCursor>();
    }
    // The record files, and the unit list that gives the header its name and validity.
    SourceDataState dataState(TLesniCelek& unit) override {
        SourceDataState state = PlanRecordReader::dataState(unit);
        const std::string list = UnitListPath();
        state.entries.push_back(DataFileEntry(resolvePath(list).value_or(list)));
        return state;
    }
};

} // namespace

void registerPlanRecordLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterKadexClass(TUnivStareLHP::StaticClass());
    sourceReaders().add(std::make_unique<PlanRecordLoader>());
}

} // namespace ruxa
