#pragma once
// The version information of a file. The program's own version is compiled into it; any other
// file has none.

#include <cstdint>
#include <string>

namespace ruxa {

class TFileVersion {
public:
    TFileVersion();

    // Assigning the name reads the file's version information.
    void SetFileName(const std::string& name);
    const std::string& FileName() const { return fileName_; }

    uint16_t MajorVersion() const;
    uint16_t MinorVersion() const;
    uint16_t Release() const;
    uint16_t Build() const;
    uint32_t FileFlagsMask() const;
    uint32_t FileFlags() const;
    const std::string& Error() const { return error_; }
    std::string Language() const;

    std::string CompanyName() const { return InfoString("CompanyName"); }
    std::string FileDescription() const { return InfoString("FileDescription"); }
    std::string FileVersion() const { return InfoString("FileVersion"); }
    std::string InternalName() const { return InfoString("InternalName"); }
    std::string LegalCopyright() const { return InfoString("LegalCopyright"); }
    std::string OriginalFilename() const { return InfoString("OriginalFilename"); }
    std::string ProductName() const { return InfoString("ProductName"); }
    std::string ProductVersion() const { return InfoString("ProductVersion"); }

    // One string value; empty while Error is set or for a name the information lacks,
    // "No " + Name for an empty value.
    std::string InfoString(const std::string& Name) const;

private:
    std::string fileName_;
    std::string error_;
    bool held_ = false; // the version information is held
};

// The full path of the running executable.
std::string runningExecutable();

} // namespace ruxa
