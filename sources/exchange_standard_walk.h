#pragma once
// The exchange-standard sources (kinds 3, 4 and 8): the loader that opens the files of the
// standard folder, indexes PP.FST, BZL.FST and JP.FST by compartment with the byte offset of each
// compartment's first record (and of each further run of its records, in a file not sorted by
// compartment), positions the readers on a compartment and merges the records of the three files
// into one compartment: every record of it, wherever it stands in its file, once per walk. The
// readers and importers themselves live in import/, which gives them through ExchangeStandardFiles
// when it registers the loaders; the loader owns the readers and importers it opened, until it
// opens the folder again or serves another unit.
// Failures are messages (the loaders' collection, loadMessages(), one box per load; a missing
// folder at once), never exceptions out of the walk.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sources/load_messages.h"
#include "sources/source_kinds.h"
#include "sources/source_reader.h"

namespace ruxa {

class TLesniCelek;

// The column slots that the merge reads.
enum ExchangeSlot : int {
    SlotODD = 7,
    SlotDIL = 8,
    SlotPOR = 9,
    SlotPSK = 22,
    SlotETAZ = 37,
    SlotDR_ZKR = 62,
    SlotBZL = 82,
    SlotJP = 87,
};

// One data file of the standard as the merge drives it.
class ExchangeDataFile {
public:
    virtual ~ExchangeDataFile() = default;
    virtual void Next() = 0;
    virtual bool Konec() const = 0;
    virtual int32_t CisloOddeleni() const = 0;
    virtual int64_t SeekRadku() const = 0;
    // The file line on which the current record starts (1-based).
    virtual int32_t LineOfRecord() const = 0;
    virtual int32_t GetCisloNactenehoRadku() const = 0;
    virtual void SetCisloNactenehoRadku(int32_t value) = 0;
    virtual int32_t GetPocetDatovychRadku() const = 0;
    // Both fast-scan switches (end by the record count, records read up to ODD).
    virtual void SetFastScan(bool on) = 0;
    // Moves the file to a byte offset (the line given is the one that starts there); false when
    // the file is not open.
    virtual bool SetFilePosition(int64_t offset, int32_t line) = 0;
    // Moves the file to its end.
    virtual void SetFilePositionToEnd() = 0;
    virtual void ReadBlock() = 0;
    // The current record's value of a known column slot, as UTF-8 (empty when the file lacks it).
    virtual std::string GetValueText(int slot) const = 0;
    // The file is there and opened but does not read whole: what is wrong, as a Czech phrase
    // (its header, a record cut at its end, fewer records than the header announces). What lies
    // behind the header is known once the reader came to the end of its records; empty while the
    // file reads whole, and for a file that is missing or did not open.
    virtual std::string NotWhole() const { return {}; }
    // The file is there but did not open or could not be read: the system's reason; empty
    // otherwise. The loader tells it.
    virtual std::string OpenFailure() const { return {}; }
};

// The importer of one data file: runs the current record of its reader into the unit.
class ExchangeRecordImporter {
public:
    virtual ~ExchangeRecordImporter() = default;
    virtual void ImportRecord(bool nastavuj) = 0;
    virtual void SetNevytvaretNoveOddeleni(bool value) = 0;
};

// What import/ provides to the loader.
class ExchangeStandardFiles {
public:
    virtual ~ExchangeStandardFiles() = default;
    // A data reader on a file; a missing or unreadable file gives a reader that is at its end.
    virtual std::unique_ptr<ExchangeDataFile> OpenDataFile(const std::string& path) = 0;
    // The importer of a reader (fileName bare, "PP.FST"; origin "IS 97" or "IS 98"); it keeps
    // references to the unit and the reader, neither owned.
    virtual std::unique_ptr<ExchangeRecordImporter> CreateImporter(TLesniCelek& unit,
                                                                   ExchangeDataFile& reader,
                                                                   const std::string& fileName,
                                                                   const std::string& origin) = 0;
    // Fills the still empty code lists of the unit's code-list root from the folder (IS 98); the
    // first code-list file that is there and does not open, with the system's reason, or that does
    // not read whole, with what is wrong (nothing of it is loaded, so the next opening reads it
    // again); nullopt when there is none.
    struct UnopenedFile {
        std::string path, reason;
        bool notWhole = false; // the file opened: `reason` says what is wrong with it
    };
    virtual std::optional<UnopenedFile> LoadCodeLists(TLesniCelek& unit, const std::string& folder) = 0;
    // Asks for the standard folder; "NicSeNevybralo" when nothing was chosen.
    virtual std::string ChooseDirectory() = 0;
};

// The loader of one exchange-standard kind (3 IS 97; 4 and 8 IS 98).
class ExchangeStandardLoader : public SourceReader {
public:
    ExchangeStandardLoader(int kind, std::shared_ptr<ExchangeStandardFiles> files);
    ~ExchangeStandardLoader() override;

    int kind() const override { return kind_; }
    // PP.FST in the folder; JP.FST and the catalogue tell the kind (one test for the three kinds).
    const SourceDetection* detection() const override;
    // Opens the folder, indexes it and loads the first compartment into the unit's set; once a
    // walk has moved the readers, reads only the unit header, through a reader of its own.
    bool loadHeader(TLesniCelek& unit) override;
    std::vector<std::string> compartmentNumbers(TLesniCelek& unit) override;
    FirstStep loadFirstCompartment(TLesniCelek& unit) override;
    std::unique_ptr<TOddeleni> loadNextCompartment(TLesniCelek& unit, bool showProgress) override;
    bool isEndOfData(TLesniCelek& unit) override;
    std::string lastError() const override { return lastError_; }
    // The data files and LHC.FST of the standard folder the unit's walk reads, by their stamps on
    // disk; nothing before the folder was opened for the unit.
    SourceDataState dataState(TLesniCelek& unit) override;
    // Closes the files and drops the index: the next request opens the folder afresh.
    void forgetWalk(TLesniCelek& unit) override;

    // The index of a file after the last opening: padded compartment -> byte offset (tests).
    const std::vector<std::string>& Index(const std::string& fileName) const;
    // The lowest current compartment of the three readers (30000 for a reader at its end).
    int32_t LowestStandardCompartment() const;

private:
    // A run of one compartment's records in a file: where its first record stands.
    struct Run {
        int32_t compartment = 0;
        int32_t line = 0;   // the file line of its first record
        int32_t record = 0; // the number of its first record, counted by the index
    };
    struct File {
        std::string name; // "PP.FST"
        std::unique_ptr<ExchangeDataFile> reader;
        std::unique_ptr<ExchangeRecordImporter> importer;
        std::vector<std::string> index; // "  7=1234" in the order found
        std::map<int64_t, Run> runs;    // every run, by the byte offset of its first record
        // The offsets of each compartment's runs, in the order of the file; more than one when the
        // file is not sorted by compartment.
        std::map<int32_t, std::vector<int64_t>> runsOf;
        std::set<int64_t> fedRuns;    // the runs the walk has fed (or begun to)
        RecordsByCompartment indexed; // the records of each compartment that the index met
        RecordsByCompartment fed;     // the records of each compartment that the walk fed
    };
    // Where a reader stands, to come back to after it read a run elsewhere in its file.
    struct Place {
        bool ended = false;
        int64_t offset = 0;
        int32_t line = 0;
        int32_t count = 0;
    };

    bool isIS98() const { return kind_ != DataKindExchange1; }
    bool open(TLesniCelek& unit);
    void buildIndex();
    bool endOfData() const;
    // Positions each reader at its first indexed record and merges the first compartment; nil when
    // nothing is left.
    std::unique_ptr<TOddeleni> position(TLesniCelek& unit);
    std::unique_ptr<TOddeleni> merge(TLesniCelek& unit, bool showProgress);
    // Moves a reader past the records it must not feed where it stands: those of compartments at
    // or above the limit, and the runs already fed with their compartment.
    static void stepOver(File& f);
    // Puts a reader on the first record of one of its runs; false when its file is not open.
    static bool moveToRun(File& f, int64_t offset);
    static Place placeOf(const File& f);
    static void moveBack(File& f, const Place& place);
    // At the end of a walk: tells, per file, the compartments whose records it fed not at all or
    // only in part; such a walk is not whole.
    void walkEnded(TLesniCelek& unit);
    // The unit header from the first record of LHC.FST, on a reader of its own.
    void readHeaderApart(TLesniCelek& unit);
    // After an index: notes the data files that hold records. The data files noted since the
    // unit's folder was first indexed whose index is empty now (full paths).
    void noteFilesWithRecords();
    std::vector<std::string> lostFiles() const;
    // Opened for this unit (and nothing since), else open and index.
    bool ensureOpen(TLesniCelek& unit);
    // This loader, unless the unit's folder settled no kind at detection and now tells another:
    // the unit takes that kind and its loader.
    SourceReader& loaderOfKind(TLesniCelek& unit);
    File* file(const char* name);
    // The data files and LHC.FST of the last opening.
    std::vector<const File*> openedFiles() const;
    // The sentence of the first of them, or of the code-list files, that is there but did not open
    // or read whole; nullopt when none.
    std::optional<std::string> unreadFile() const;

    int kind_;
    std::shared_ptr<ExchangeStandardFiles> files_;
    int32_t unitHandle_ = 0; // the unit the files were opened for
    int32_t failedUnit_ = 0; // the unit whose folder was missing at the last opening
    bool freshIndex_ = false;
    std::vector<File> data_; // PP, BZL, JP
    File lhc_;
    std::optional<ExchangeStandardFiles::UnopenedFile> codeListUnread_; // of the last opening
    std::vector<std::string> compartments_;
    bool walkTold_ = false; // the end of the walk since the last opening was looked at
    std::string lastError_;
    std::string folder_; // the standard folder of the last opening
    // The data files in which an index of this unit's folder found records: one among them that
    // an index finds empty went or changed under the unit.
    int32_t recordsUnit_ = 0;
    std::string recordsFolder_;
    std::vector<std::string> filesWithRecords_;
};

// Registers the loaders of kinds 3, 4 and 8 over the files that import/ gives.
void registerExchangeStandardLoaders(std::shared_ptr<ExchangeStandardFiles> files);

} // namespace ruxa
