#pragma once
// What the document writers share: the template and output names of an item (with the "sk"
// variant), opening a template, the direct and the assembled way of making the output, ending a
// document, and the number and validity texts of the cells. Errors are DocxError.

#include <memory>
#include <string>

#include "export/docx_document.h"

namespace ruxa::word_writing {

std::string templateName(int item, bool actualArea = false);
std::string outputName(int item, bool actualArea = false);
// The template from the program folder.
std::unique_ptr<DocxDocument> openTemplate(const std::string& name);
// Direct: the template opened and saved at once under the output name in the working folder.
std::unique_ptr<DocxDocument> openOutput(const std::string& templateName, const std::string& outputName);
// Assembled: a blank document in the template's page layout, saved at once under the output name.
std::unique_ptr<DocxDocument> newOutput(const DocxDocument& model, const std::string& outputName);
// Saves and closes the document and lets the message loop run.
void endDocument(std::unique_ptr<DocxDocument>& doc);
// Format(format, value) trimmed of blanks.
std::string num(const char* format, double v);
// The computed unit's first year, "-", last year.
std::string validity();

} // namespace ruxa::word_writing
