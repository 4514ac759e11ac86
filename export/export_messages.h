#pragma once
// The document export's texts for the user, in one place for code and tests.

#include <string>
#include <vector>

namespace ruxa::export_messages {

std::string writingDocuments();  // first line of the progress box during the run
std::string mergingDocuments();  // during the merge
std::string waitNotice();        // the progress box's warning line
std::string cancelNotice();      // after "Přeruš"
std::string cancelButton();
std::string progressCaption();
std::string versionLabelPrefix();
// One message naming the checked items that have no writer in this version.
std::string itemsSkipped(const std::vector<std::string>& items);

} // namespace ruxa::export_messages
