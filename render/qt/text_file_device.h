#pragma once
// A device that writes the lines of a listing into a text file (cp1250, as the listings of the
// Windows side are) instead of drawing. It has no page and no projection. Input/output errors
// reach the caller as EInOutError.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "render/qt/devices.h"

namespace ruxa {

struct EInOutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TTextFileDevice : public TDevice {
    RUXA_CLASS(TTextFileDevice)
    TTextFileDevice();
    ~TTextFileDevice() override;

    // The name while the file is open for writing, else empty.
    std::string GetFileName() const;
    // Closes an open file, then creates (or empties) the named file and opens it for writing.
    void SetFileName(const std::string& name);

    QPainter* GetHandle() override { return nullptr; }
    void Clear() override {}
    void SetVisible(bool) override {}
    void UpdatePage() override {}
    // The text without a line end, flushed; nothing while no file is open.
    void Write(const std::string& text) override;
    void WriteLn(const std::string& text) override;
    // Opens the file anew, as setting FileName does.
    void BeginDraw() override;
    // Closes the file; an error when it is not open.
    void EndDraw() override;

private:
    void open();
    void put(const std::string& text);
    std::string name_;
    std::FILE* file_ = nullptr;
};

} // namespace ruxa
