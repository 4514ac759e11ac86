#pragma once
// The user texts of the result views.

#include <cstdint>
#include <string>

#include "platform/table_data.h"

namespace ruxa::views_messages {

std::string PrinterBusyText();                          // a job is already on its way to the printer
std::string PrinterUnavailableText();                   // the printer cannot start a job
std::string InvalidNumberText(const std::string& text); // a grid cell typed with no number
// A grid cell typed with no value of its field's type (or one outside the field's range).
std::string RefusedCellText(const std::string& text, FieldType type);

// The felling-totals dialog on a data source that cannot store the unit header.
std::string CannotStoreMaxFellingsText();
// The felling dialog's two entries whose sum (alone, or with the selection-system felling) no
// integer field of the header holds.
std::string FellingSumTooLargeText(int64_t sum, bool withSelectionFelling);

// A drawn report over a result table of an older computation, which lacks the report's fields.
std::string ReportNeedsNewFieldsText();
// The question of a grid's delete button.
std::string DeleteRecordQuestionText();
// A grid's change whose write failed: the table holds what its file does.
std::string ChangeNotStoredText();

} // namespace ruxa::views_messages
