#pragma once
// The user texts of the result views.

#include <string>

namespace ruxa::views_messages {

std::string PrinterBusyText();                          // a job is already on its way to the printer
std::string PrinterUnavailableText();                   // the printer cannot start a job
std::string InvalidNumberText(const std::string& text); // a grid cell typed with no number

// The felling-totals dialog on a data source that cannot store the unit header.
std::string CannotStoreMaxFellingsText();

// A drawn report over a result table of an older computation, which lacks the report's fields.
std::string ReportNeedsNewFieldsText();
// The question of a grid's delete button.
std::string DeleteRecordQuestionText();

} // namespace ruxa::views_messages
