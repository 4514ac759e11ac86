/*
 * Turns the drawing-device interface into a text sink: text is encoded to code page 1250 and
 * written to a C file. The open handle file_ is the state that everything turns on: open creates
 * it, put writes through it, EndDraw closes it, and text written without it is dropped. The name
 * outlives the handle, so BeginDraw can open the same file again, emptying it.
 */
#include "render/qt/text_file_device.h"

#include "framework/model_file_format.h"
#include "platform/text.h"
#include "render/render_messages.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Devices";
}

RUXA_DEFINE_CLASS(TTextFileDevice, TDevice, kUnit)

void TTextFileDevice::DeclareProperties(ClassBuilder& b) {
    b.String("FileName", &TTextFileDevice::GetFileName, &TTextFileDevice::SetFileName);
}

TTextFileDevice::TTextFileDevice() {
    FreeElement(Page);
    FreeElement(Projection);
    Page = nullptr;
    Projection = nullptr;
}

TTextFileDevice::~TTextFileDevice() {
    if (file_) std::fclose(file_);
}

std::string TTextFileDevice::GetFileName() const {
    return file_ ? name_ : std::string();
}

void TTextFileDevice::SetFileName(const std::string& name) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    name_ = name;
    // A model file being read only names the file; the first run opens it.
    if (ReadingModelFile()) return;
    open();
}

void TTextFileDevice::open() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    // On failure name_ stays set while file_ is null, so GetFileName then returns an empty string.
    if (name_.empty()) throw EInOutError(render_messages::TextFileErrorText(name_));
    file_ = std::fopen(name_.c_str(), "wb");
    if (!file_) throw EInOutError(render_messages::TextFileErrorText(name_));
}

void TTextFileDevice::put(const std::string& text) {
    std::string bytes = encodeText(text, CodePage::Cp1250, '?');
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0)
        throw EInOutError(render_messages::TextFileErrorText(name_));
}

void TTextFileDevice::Write(const std::string& text) {
    if (file_) put(text);
}

void TTextFileDevice::WriteLn(const std::string& text) {
    if (file_) put(text + "\r\n");
}

void TTextFileDevice::BeginDraw() {
    open();
}

void TTextFileDevice::EndDraw() {
    if (!file_) throw EInOutError(render_messages::TextFileErrorText(name_));
    int rc = std::fclose(file_);
    // Cleared before the result is tested, so that the destructor does not close the handle again
    // after a failed close.
    file_ = nullptr;
    if (rc != 0) throw EInOutError(render_messages::TextFileErrorText(name_));
}

} // namespace ruxa
