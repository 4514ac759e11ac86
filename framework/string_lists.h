#pragma once
// Integer lists, string lists of name=value items (settings lists, ini sections, property lists)
// and property lists that read their values from an element.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/typed_values.h"

namespace ruxa {

class TIntegerListElement : public TOwnerEntity {
    RUXA_CLASS(TIntegerListElement)
    int32_t ValueAt(int index) const;
    void AddValue(int32_t value);
    bool ContainsValue(int32_t value) const;
    // Appends every comma-separated part that is a whole integer (nothing is cleared first).
    void SetValuesString(const std::string& text);
};

class TStringListElement : public TOwnerEntity {
    RUXA_CLASS(TStringListElement)
    TStringListElement() = default;
    explicit TStringListElement(const std::vector<std::string>& lines) { SetNextStringList(lines); }

    // Items by position (any typed values) and by name (ASCII letters compared upper-cased).
    std::string GetItemValue(int index) const;
    void SetItemValue(int index, const std::string& text);
    std::string GetItemName(int index) const;
    std::string GetItemUpperName(int index) const;
    TTypeElement* ItemAt(int index) const;
    TStringElement* FindItem(std::string_view name) const;
    std::string GetValueByName(std::string_view name) const;
    int32_t GetIntegerByName(std::string_view name) const;
    void SetValueByName(std::string_view name, const std::string& text);
    TStringElement* AddNameValue(const std::string& name, const std::string& value);

    void SetNextValue(const std::string& text);
    void SetNextName(const std::string& name);
    void SetNextNameIsValue(const std::string& text);
    void SetNextStringList(const std::vector<std::string>& lines);
    // Appends the lines of a text file (cp1250); a missing file changes nothing.
    void SetLoadFromFile(const std::string& fileName);
    // Writes the file anew, one line name=value per item (cp1250, CR LF).
    void SetSaveToFile(const std::string& fileName);
    std::string GetNamesString() const;
    void SetNamesString(const std::string& text);

    // A published property of that name, else the item of that name.
    std::string GetPropertyAsString(std::string_view name) const override;
    bool SetPropertyAsString(std::string_view name, const std::string& text) override;
};

// Item names are property names of some element, each optionally prefixed by "-" (negated).
class TPropertyList : public TStringListElement {
    RUXA_CLASS(TPropertyList)
    // Reads every item's property from the element.
    void SetElement(TElement* element);
    std::string GetCatenation() const;
    std::string Delimiter;
};

} // namespace ruxa
