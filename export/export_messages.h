#pragma once
// The document export's texts for the user, in one place for code and tests.

#include <string>
#include <vector>

namespace ruxa::export_messages {

std::string writingDocuments(); // first line of the progress box during the run
std::string mergingDocuments(); // during the merge
std::string waitNotice();       // the progress box's warning line
std::string cancelNotice();     // after "Přeruš"
std::string cancelButton();
std::string progressCaption();
std::string versionLabelPrefix();
// The list writers: the record progress after the item's text, the end of a cancelled report,
// a template of the afforestation list without its summary table, a phenotype table that cannot
// be opened.
std::string recordProgress(int record, int count);
std::string reportUnfinished();
std::string wrongTemplate(const std::string& templateName);
std::string phenotypeTableOutdated();

// A list table that lacks a field its component lists, or holds it with another type.
std::string listFieldMissing(const std::string& component, const std::string& field);
std::string listFieldWrongType(const std::string& component, const std::string& field,
                               const std::string& kind);
std::string listTableClosed(const std::string& component);
// The workbooks.
std::string noCurrentSheet(const std::string& book);
std::string badSheetName(const std::string& sheet, const std::string& path);
std::string workbookNotWritten(const std::string& path, const std::string& reason);

} // namespace ruxa::export_messages
