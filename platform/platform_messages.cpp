/*
 * Builds the Czech messages by plain string concatenation and keeps no state. Two kinds of text
 * fit together here: whole sentences, and fragments without a full stop made for the `reason`,
 * `what` or `detail` slot of a sentence. The framing sentence supplies the punctuation around its
 * slot, so the wording of a fragment and of its frame have to change together. For some table
 * failures the text with advice is the matching Cause sentence followed by a second sentence.
 */
#include "platform/platform_messages.h"

#include <filesystem>

namespace ruxa::platform_messages {

std::string FileUnreadable(const std::string& path) {
    return "Soubor " + path + " nelze přečíst.";
}

// `what` follows the verb directly, so it has to be an accusative phrase without a full stop,
// which is how the four Ini functions further down word theirs. With
// IniValueWithLineBreak("Cesta") the result is "Do souboru a.ini nelze zapsat hodnotu klíče
// „Cesta“: obsahuje konec řádku."
std::string IniWriteRefused(const std::string& path, const std::string& what) {
    return "Do souboru " + path + " nelze zapsat " + what + ".";
}

std::string IniFileBusy(const std::string& path) {
    return "Soubor " + path + " nelze zapsat: zapisuje do něj jiný proces programu.";
}

std::string AliasWithoutFolder(const std::string& alias) {
    return "Alias " + alias + " nemá nastavený adresář, tabulku nelze otevřít";
}

// The reasons from here to FileTooLarge start in lower case and have no full stop, because they
// land after the colon of FileNotWritten, TableNotWritten or WorkbookNotWritten, which close the
// sentence themselves.
std::string DiskFull() {
    return "na disku není dost místa";
}

std::string DiskQuotaExceeded() {
    return "byla překročena disková kvóta";
}

std::string AccessDenied() {
    return "přístup byl odepřen";
}

std::string DiskReadOnly() {
    return "disk je jen pro čtení";
}

// A fragment for a `reason` slot. FileReadOnly is the whole sentence on the same subject; put into
// that slot it would name the file twice and end in two full stops.
std::string FileIsReadOnly() {
    return "soubor je jen pro čtení";
}

std::string DiskIoError() {
    return "chyba čtení nebo zápisu na disk";
}

std::string FolderMissing() {
    return "složka neexistuje";
}

std::string FileNameTooLong() {
    return "název souboru je příliš dlouhý";
}

std::string FileInUse() {
    return "soubor je používán";
}

std::string FileTooLarge() {
    return "soubor by byl větší, než systém dovoluje";
}

// FileNotWritten("a.txt", DiskFull()) gives "Soubor a.txt nelze zapsat: na disku není dost místa."
// A reason that brought its own full stop would double it.
std::string FileNotWritten(const std::string& path, const std::string& reason) {
    return "Soubor " + path + " nelze zapsat: " + reason + ".";
}

std::string TableNotWritten(const std::string& path, const std::string& reason) {
    return "Tabulku " + path + " nelze zapsat: " + reason + ".";
}

std::string WorkbookNotWritten(const std::string& path, const std::string& reason) {
    return "Sešit " + path + " nelze zapsat: " + reason + ".";
}

std::string FileReadOnly(const std::string& path) {
    return "Soubor " + path + " je jen pro čtení, nelze jej změnit.";
}

std::string TableReadOnly(const std::string& path) {
    // Cuts the path to its last component, so "data/ceny.db" is shown as "Tabulka ceny.db". The
    // other table texts insert the name exactly as they receive it.
    return "Tabulka " + std::filesystem::path(path).filename().string() +
           " je jen pro čtení, změna se neuložila. Zrušte u souboru tabulky atribut jen pro čtení (nebo "
           "si vyžádejte právo zápisu do její složky) a změnu zadejte znovu.";
}

std::string TableKeyViolation(const std::string& file) {
    return "V tabulce " + file +
           " už je záznam se stejným klíčem. Zadejte jinou hodnotu nebo změnu "
           "zrušte klávesou Esc.";
}

std::string TableBusy(const std::string& file) {
    // The advice begins with a space because the Cause sentence ends right at its full stop.
    // TableChangedElsewhere, TableDamaged and TableMissing are joined the same way.
    return TableBusyCause(file) +
           " Zavřete okno s touto tabulkou (nebo program, který ji používá) a akci opakujte.";
}

std::string TableChangedElsewhere(const std::string& file) {
    return TableChangedElsewhereCause(file) +
           " Zavřete okno s tabulkou, otevřete ji znovu a změny zadejte ještě jednou.";
}

std::string TableDamaged(const std::string& file, const std::string& detail) {
    // The detail comes last, in brackets after the finished advice, so it is a bare fragment such
    // as TableTruncated() and gets no full stop.
    return TableDamagedCause(file) + " Proveďte výpočet znovu, nebo tabulku obnovte ze zálohy. (" + detail +
           ")";
}

// From here to TableContentDamaged the texts are lower-case fragments that fit the brackets of
// TableDamaged.
std::string TableNotOfFormat() {
    return "soubor není tabulka Paradox";
}

std::string TableTruncated() {
    return "soubor je kratší, než udává jeho hlavička";
}

std::string TableHeaderDamaged() {
    return "hlavička tabulky udává nemožné hodnoty";
}

std::string TableRecordsDamaged() {
    return "bloky záznamů tabulky jsou porušené";
}

std::string TablePasswordRefused() {
    return "tabulka je zašifrovaná a nastavené heslo ji neotevře";
}

std::string TableCodePageUnsupported(int codePage) {
    return "kódová stránka " + std::to_string(codePage) + " není podporována";
}

std::string TableMemoFileMissing() {
    return "chybí soubor poznámek (.MB) tabulky";
}

std::string TableMemoDamaged() {
    return "soubor poznámek (.MB) tabulky je porušený";
}

std::string TableIndexDamaged() {
    return "primární index (.PX) tabulky je porušený";
}

std::string TableContentDamaged() {
    return "obsah souboru nelze přečíst";
}

std::string TableMissing(const std::string& file) {
    return TableMissingCause(file) + " Proveďte výpočet znovu, nebo zkontrolujte nastavení složek.";
}

// The Cause sentences are complete, with their full stop, so they can be shown alone or have
// advice appended. A change of wording here also changes the longer message built on it.
std::string TableBusyCause(const std::string& file) {
    return "Tabulku " + file + " právě drží otevřenou jiné okno nebo program.";
}

std::string TableChangedElsewhereCause(const std::string& file) {
    return "Tabulku " + file + " mezitím změnil jiný program.";
}

std::string TableDamagedCause(const std::string& file) {
    return "Tabulku " + file + " nelze přečíst, soubor je poškozený.";
}

std::string TableMissingCause(const std::string& file) {
    return "Tabulka " + file + " neexistuje.";
}

std::string ValueOutOfFieldRange(const std::string& value, const std::string& field, const std::string& file,
                                 int64_t limit) {
    // The lower bound is derived by negating `limit`, which therefore has to be passed as a
    // positive number: 32767 prints "od -32767 do 32767", so -32768 counts as outside the range.
    return "Hodnotu " + value + " nelze uložit do pole " + field + " tabulky " + file +
           ": pole pojme jen celá čísla od " + std::to_string(-limit) + " do " + std::to_string(limit) + ".";
}

std::string TableFailed(const std::string& file, const std::string& detail) {
    // The detail closes the message as it stands and nothing is added after it, so any final
    // punctuation has to come from the detail.
    return "S tabulkou " + file + " nelze pracovat: " + detail;
}

std::string WorkbookReadOnly(const std::string& path) {
    return "Sešit " + path + " je jen pro čtení, nelze jej změnit.";
}

std::string ChangesKeptForNextOpen() {
    return "Změny jsou zachovány a dokončí se při příštím otevření tabulky.";
}

std::string ChangesNotSaved() {
    return "Změny se neuložily.";
}

// Fits the `what` slot of IniWriteRefused: for "Ř" and code page 1252 the full message reads "Do
// souboru a.ini nelze zapsat text „Ř“: kódová stránka souboru (1252) nemá všechny jeho znaky."
std::string IniTextNotEncodable(const std::string& text, int codePage) {
    return "text „" + text + "“: kódová stránka souboru (" + std::to_string(codePage) +
           ") nemá všechny jeho znaky";
}

std::string IniSectionNameWrong(const std::string& section) {
    return "sekci „" + section + "“: název sekce nesmí obsahovat „]“ ani konec řádku";
}

std::string IniKeyNameWrong(const std::string& key) {
    return "klíč „" + key + "“: název klíče nesmí obsahovat „=“ ani konec řádku";
}

std::string IniValueWithLineBreak(const std::string& key) {
    return "hodnotu klíče „" + key + "“: obsahuje konec řádku";
}

std::string TableWarningCaption() {
    return "Upozornění";
}

std::string MemoFileMissing(const std::string& memoFile, const std::string& table) {
    return "Chybí soubor „" + memoFile + "“ s poli memo a blob tabulky „" + table +
           "“. Tabulka je otevřena jen pro čtení a tato pole jsou prázdná.";
}

std::string UnknownLanguageDriver(const std::string& path, int sortOrder, int codePage) {
    return "Tabulka „" + path + "“ má neznámý jazykový ovladač (řazení " + std::to_string(sortOrder) +
           "). Texty se čtou v kódové stránce " + std::to_string(codePage) +
           " a klíče se řadí podle češtiny.";
}

// Has no closing full stop, unlike MemoFileMissing, so the text around it has to end the sentence.
std::string MemoFileMissingRefusal(const std::string& memoFile) {
    return "Tabulku nelze měnit, protože chybí její soubor „" + memoFile +
           "“ s poli memo a blob; zápisem by se jejich obsah ztratil";
}

} // namespace ruxa::platform_messages
