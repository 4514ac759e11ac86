#pragma once
// What the document writers share: the template and output names of an item (with the "sk"
// variant), opening a template, ending a document, and the number and validity texts of the
// cells. The two ways of making the output are the export's own (it notes what it saved). Errors
// are DocxError.

#include <memory>
#include <string>

#include "export/docx_document.h"

namespace ruxa::word_writing {

std::string templateName(int item, bool actualArea = false);
std::string outputName(int item, bool actualArea = false);
// The template from the program folder.
std::unique_ptr<DocxDocument> openTemplate(const std::string& name);
// Saves and closes the document and lets the message loop run.
void endDocument(std::unique_ptr<DocxDocument>& doc);
// Format(format, value) trimmed of blanks.
std::string num(const char* format, double v);
// The computed unit's first year, "-", last year.
std::string validity();

} // namespace ruxa::word_writing
