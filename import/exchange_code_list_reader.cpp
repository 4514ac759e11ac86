// The exchange-standard code-list reader and the loading of code lists through it.

#include "import/exchange_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "codelists/text_helpers.h"
#include "framework/string_helpers.h"
#include "framework/string_lists.h"
#include "import/exchange_reader_support.h"
#include "import/import_messages.h"
#include "model/forest_set.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/load_messages.h"

namespace ruxa {

using exchange_readers::headerList;
using exchange_readers::kUnit;
using exchange_readers::QuotedStart;

// ---- The code-list reader ----

RUXA_DEFINE_CLASS(TPrenasecZeStandarduCiselnik, TOwnerEntity, kUnit)

void TPrenasecZeStandarduCiselnik::DeclareProperties(ClassBuilder& b) {
    using T = TPrenasecZeStandarduCiselnik;
    // The values behind these properties come from the file, through the constructor and Next().
    b.String("JmenoCiselniku", &T::JmenoCiselniku).NotStored();
    b.String("OddelovacPropert", &T::OddelovacPropert).NotStored();
    b.Integer("PocetHodnotHlavicky", &T::PocetHodnotHlavicky).NotStored();
    b.Integer("PocetDatovychRadku", &T::PocetDatovychRadku).NotStored();
    b.Integer("CisloNactenehoRadku", &T::CisloNactenehoRadku).NotStored();
    b.Object("NosicHlavicka", &T::GetNosicHlavicka).NotStored();
    b.String("CtenyStr", &T::CtenyStr).NotStored();
    b.String("CtenyChar", &T::CtenyChar).NotStored();
    b.Bool("Konec", &T::GetKonec).NotStored();
}

TPrenasecZeStandarduCiselnik::TPrenasecZeStandarduCiselnik() = default;

// Reads the whole file into text_, then takes the header from it: list name, column count, column
// names, separator, record count. A file that cannot be read leaves its reason in openFailure_,
// while a malformed header throws EConvertError.
TPrenasecZeStandarduCiselnik::TPrenasecZeStandarduCiselnik(const std::string& fileName) {
    auto resolved = resolvePath(fileName);
    // A path that does not resolve sets neither opened_ nor a failure reason.
    if (!resolved) return;
    int error = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(openFileForRead(*resolved, error), &std::fclose);
    if (f) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) text_.append(buf, n);
        // A folder of the name, or a read that failed.
        if (std::ferror(f.get())) error = errno ? errno : EIO;
    }
    if (error) {
        // Drops what was read before the error, so that part of a file is never parsed as a list.
        text_.clear();
        openFailure_ = systemErrorReason(error);
        return;
    }
    opened_ = true;
    file_ = extractFileName(toNativeSeparators(fileName));
    // Fails only for an empty file, which NotWhole() then reports; a blank first line passes as an
    // empty name.
    if (!readLine(JmenoCiselniku)) return;
    auto count = [&](std::string (*notInteger)(const std::string&)) {
        std::string line;
        readLine(line);
        const std::string t = trim(line);
        int32_t n = 0;
        if (!ParseExchangeInteger(t, n)) throw EConvertError(notInteger(QuotedStart(t)));
        return n;
    };
    const int32_t n = count(import_messages::ColumnCountNotInteger);
    // Records without columns would consume nothing, each told as a bad line, as many as announced;
    // a count above the bound is refused before a name is kept, as a data file's is.
    if (n <= 0) throw EConvertError(import_messages::ColumnCountNotPositive(std::to_string(n)));
    if (n > kExchangeMaxColumns) throw EConvertError(import_messages::TooManyColumns(n, kExchangeMaxColumns));
    TStringListElement* list = GetNosicHlavicka();
    // The announced count is only believed as far as the file goes.
    for (int32_t i = 0; i < n; ++i) {
        std::string name;
        if (!readLine(name)) throw EConvertError(import_messages::HeaderEndsBeforeColumns(n, i));
        // Values start empty and Next() fills them by index, so the items must stay in file order.
        list->AddNameValue(upperCase(cp1250ToUtf8(name)), "");
    }
    std::string sep;
    readLine(sep);
    // Only the first character counts; a blank line leaves the separator empty.
    OddelovacPropert = sep.substr(0, 1);
    PocetHodnotHlavicky = n;
    PocetDatovychRadku = count(import_messages::RecordCountNotInteger);
}

TStringListElement* TPrenasecZeStandarduCiselnik::GetNosicHlavicka() {
    return headerList(*this, list_);
}

// Returns false only at the end of the text; a blank line is true with an empty string. "a\r\nb"
// gives "a", then "b", then false, so a last line needs no line end.
bool TPrenasecZeStandarduCiselnik::readLine(std::string& line) {
    line.clear();
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos_ = end < text_.size() ? end + 1 : end;
    return true;
}

bool TPrenasecZeStandarduCiselnik::get(char& c) {
    if (pos_ >= text_.size()) return false;
    c = text_[pos_++];
    CtenyChar = std::string(1, c);
    return true;
}

// Reads one record into the values of the header list. The counter rises before the end is
// checked, so the caller must ask GetKonec() again after each call before using the values.
void TPrenasecZeStandarduCiselnik::Next() {
    ++CisloNactenehoRadku;
    if (GetKonec()) return;
    // A file that ends before the announced records ends the data.
    if (pos_ >= text_.size()) {
        ended_ = true;
        return;
    }
    TStringListElement* list = GetNosicHlavicka();
    const char sep = OddelovacPropert.empty() ? '\0' : OddelovacPropert[0];
    // The file line on which the record starts.
    line_ += static_cast<int32_t>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(counted_),
                                             text_.begin() + static_cast<std::ptrdiff_t>(pos_), '\n'));
    // The next call counts line ends from here, so no stretch of the text is scanned twice.
    counted_ = pos_;
    char last = '\0';
    // Takes a fixed number of values, not a line. With two columns "1;Oak\r\n" ends on LF and is
    // in order; "1;Oak;x\r\n" stops after the second ";", is told as a bad line, and the next
    // record starts at "x".
    for (int32_t i = 0; i < PocetHodnotHlavicky; ++i) {
        std::string v;
        char c;
        while (get(c)) {
            last = c;
            if (c == sep) break;
            if (c == '\r') {
                // The character after the CR is consumed with it; last then shows whether it was
                // the LF.
                if (get(c)) last = c;
                break;
            }
            v.push_back(c);
        }
        CtenyStr = v;
        // Every column is overwritten, so at the end of the text the columns left become empty and
        // keep nothing of the previous record.
        list->SetItemValue(i, v);
    }
    // The value quoted as the code list's values are converted.
    if (last != '\n')
        loadMessages().add(import_messages::BadLineLength(
            import_messages::StartOfValue(ExchangeLettersToUtf8(CtenyStr)), file_, line_));
}

// An empty result means the data were whole. Ask after the reading loop, since ended_ is set only
// when Next() runs out of text.
std::string TPrenasecZeStandarduCiselnik::NotWhole() const {
    if (opened_ && text_.empty()) return import_messages::FileEmpty();
    if (ended_)
        return import_messages::FewerRecordsThanAnnounced(CisloNactenehoRadku - 1, PocetDatovychRadku);
    return {};
}

// ---- Loading code lists ----

std::string LoadStandardCodeList(const std::string& fileName, TLesniMnozina& set) {
    TPrenasecZeStandarduCiselnik reader(fileName);
    // A file that could not be read is returned as text; faults in its content are thrown as
    // EConvertError.
    if (!reader.OpenFailure().empty()) return reader.OpenFailure();
    TStringListElement* list = reader.GetNosicHlavicka();
    while (!reader.GetKonec()) {
        reader.Next();
        // At the end the list still holds the previous record's values; without this check they
        // would be added a second time.
        if (reader.GetKonec()) break;
        // The record number serves as the name, so records with equal contents still become
        // separate elements.
        set.SetNovyPrvekVzdy(std::to_string(reader.CisloNactenehoRadku));
        TElement* e = set.AktualniPrvek();
        if (!e) continue;
        for (int i = 0; i < list->GetCount(); ++i) {
            const std::string name = list->GetItemName(i);
            // A column that the element has no property for is skipped, so a file may carry more
            // columns than the class knows.
            if (e->HasProperty(name))
                e->SetPropertyAsString(name, ExchangeLettersToUtf8(list->GetItemValue(i)));
        }
    }
    // Checked after the loop: the records read so far are already in the set when this throws.
    if (std::string what = reader.NotWhole(); !what.empty()) throw EConvertError(what);
    return {};
}

} // namespace ruxa
