#pragma once
// The document export's texts for the user, in one place for code and tests.

#include <string>
#include <vector>

namespace ruxa::export_messages {

std::string WritingDocuments(); // first line of the progress box during the run
std::string MergingDocuments(); // during the merge
std::string WaitNotice();       // the progress box's warning line
std::string CancelNotice();     // after "Přeruš"
std::string CancelButton();
std::string ProgressCaption();
std::string VersionLabelPrefix();
// The output items by number (0 to 18): the check list's caption, which is also the item's key in
// Ruxa.ini "Word seznam", and the progress text while the item is written.
std::string WordItemCaption(int item);
std::string WordItemProgress(int item);
// The list writers: the record progress after the item's text, the end of a cancelled report,
// a template of the afforestation list without its summary table, a phenotype table that cannot
// be opened.
std::string RecordProgress(int record, int count);
std::string ReportUnfinished();
std::string WrongTemplate(const std::string& templateName);
std::string PhenotypeTableOutdated();

// A list table that lacks a field its component lists, or holds it with another type.
std::string ListFieldMissing(const std::string& component, const std::string& field);
std::string ListFieldWrongType(const std::string& component, const std::string& field,
                               const std::string& kind);
std::string ListTableClosed(const std::string& component);
// The workbooks.
std::string NoCurrentSheet(const std::string& book);
std::string BadSheetName(const std::string& sheet, const std::string& path);
// A workbook the library could not write, for `reason` (no full stop at its end); the reasons of
// the library's failures that the system did not explain.
std::string WorkbookNotWritten(const std::string& path, const std::string& reason);
std::string WorkbookOutOfMemory();
std::string WorkbookScratchFileFailed();
std::string WorkbookZipFailed();
std::string WorkbookLibraryError(int code);
// The .docx layer: its error text naming the document, and what it found wrong with a document
// read, merged or written.
std::string DocxFault(const std::string& file, const std::string& what);
std::string DocxUnsavedName(); // stands for the file of a document not yet saved
std::string DocxFileMissing();
std::string DocxNotDocument();
std::string DocxContentDamaged();
std::string DocxMainPartMissing();
std::string DocxMainPartNotXml();
std::string DocxNoBody();
std::string DocxNoTable(int table);
std::string DocxNoRow(int table, int row);
std::string DocxNoCell(int table, int row, int column);
std::string DocxNoBookmark(const std::string& bookmark);
std::string DocxPartNotXml(const std::string& part);
std::string DocxNotesNotMerged();
std::string DocxNamespaceDiffers(const std::string& prefix);
std::string DocxReferenceUnrelated(const std::string& id);
std::string DocxRefersToItself();
std::string DocxReferredPartMissing(const std::string& part);
std::string DocxStylesNotXml();
std::string DocxNumberingNotXml();
std::string DocxPictureBulletsNotMerged();
std::string DocxNotWritten();

} // namespace ruxa::export_messages
