#include "framework/string_lists.h"

#include "framework/string_helpers.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "TypedValues";

template <class F> void forEachCommaPart(const std::string& text, F f) {
    std::string rest = text, head, tail;
    while (SplitAtChar(rest, ',', head, tail)) {
        f(head);
        rest = tail;
    }
    f(head);
}
} // namespace

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TIntegerListElement, TOwnerEntity, kUnit)
void TIntegerListElement::DeclareProperties(ClassBuilder& b) {
    b.String("ValuesString", nullptr, &TIntegerListElement::SetValuesString).NotStored();
}

int32_t TIntegerListElement::ValueAt(int index) const {
    auto* item = dynamic_cast<TTypeElement*>(GetElement(index));
    return item ? item->GetAsInteger() : 0;
}

void TIntegerListElement::AddValue(int32_t value) {
    SetNextElement(new TIntegerElement(value));
}

bool TIntegerListElement::ContainsValue(int32_t value) const {
    for (TElement* e : list_)
        if (auto* item = dynamic_cast<TTypeElement*>(e); item && item->GetAsInteger() == value) return true;
    return false;
}

void TIntegerListElement::SetValuesString(const std::string& text) {
    forEachCommaPart(text, [&](const std::string& part) {
        if (IsWholeInteger(part)) AddValue(ParseLeadingInt(part));
    });
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TStringListElement, TOwnerEntity, kUnit)
void TStringListElement::DeclareProperties(ClassBuilder& b) {
    b.String("NextValue", nullptr, &TStringListElement::SetNextValue).NotStored();
    b.String("NextName", nullptr, &TStringListElement::SetNextName).NotStored();
    b.String("NextNameIsValue", nullptr, &TStringListElement::SetNextNameIsValue).NotStored();
    // A list of lines is no element; code passes it with SetNextStringList.
    b.Custom("NextStringList", TypeKind::tkClass, nullptr).NotStored();
    b.String("LoadFromFile", nullptr, &TStringListElement::SetLoadFromFile).NotStored();
    b.String("SaveToFile", nullptr, &TStringListElement::SetSaveToFile).NotStored();
    b.String("NamesString", &TStringListElement::GetNamesString, &TStringListElement::SetNamesString)
        .NotStored();
}

TTypeElement* TStringListElement::ItemAt(int index) const {
    return dynamic_cast<TTypeElement*>(GetElement(index));
}

std::string TStringListElement::GetItemValue(int index) const {
    TTypeElement* item = ItemAt(index);
    return item ? item->GetAsString() : std::string();
}

void TStringListElement::SetItemValue(int index, const std::string& text) {
    if (TTypeElement* item = ItemAt(index)) item->SetAsString(text);
}

std::string TStringListElement::GetItemName(int index) const {
    TElement* e = GetElement(index);
    return e ? e->GetName() : std::string();
}

std::string TStringListElement::GetItemUpperName(int index) const {
    return upperAscii(GetItemName(index));
}

TStringElement* TStringListElement::FindItem(std::string_view name) const {
    AsciiNoCaseEqual eq;
    for (TElement* e : list_)
        if (auto* item = dynamic_cast<TStringElement*>(e); item && eq(item->GetName(), name)) return item;
    return nullptr;
}

std::string TStringListElement::GetValueByName(std::string_view name) const {
    TStringElement* item = FindItem(name);
    return item ? item->GetAsString() : std::string();
}

int32_t TStringListElement::GetIntegerByName(std::string_view name) const {
    TStringElement* item = FindItem(name);
    return item ? ParseIntOrZero(item->GetAsString()) : 0;
}

void TStringListElement::SetValueByName(std::string_view name, const std::string& text) {
    TStringElement* item = FindItem(name);
    if (!item) item = AddNameValue(std::string(name), std::string());
    item->SetAsString(text);
}

TStringElement* TStringListElement::AddNameValue(const std::string& name, const std::string& value) {
    auto* item = new TStringElement(name, value);
    SetNextElement(item);
    return item;
}

void TStringListElement::SetNextValue(const std::string& text) {
    SetNextElement(new TStringElement(text));
}

void TStringListElement::SetNextName(const std::string& name) {
    AddNameValue(name, std::string());
}

void TStringListElement::SetNextNameIsValue(const std::string& text) {
    if (text.find('=') == std::string::npos) return;
    SetNextElement(TStringElement::FromNameIsValue(text));
}

void TStringListElement::SetNextStringList(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (line.find('=') != std::string::npos)
            SetNextNameIsValue(line);
        else
            SetNextName(line);
    }
}

void TStringListElement::SetLoadFromFile(const std::string& fileName) {
    std::optional<std::string> path = resolvePath(fileName);
    if (!path || !fileExists(*path)) return;
    std::optional<std::string> bytes = tryReadFile(*path);
    if (!bytes) return;
    std::string text = cp1250ToUtf8(*bytes);
    std::vector<std::string> lines;
    size_t start = 0;
    // Lines end at CR LF, LF or a lone CR, as text files are read.
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? end + 2 : end + 1;
    }
    SetNextStringList(lines);
}

void TStringListElement::SetSaveToFile(const std::string& fileName) {
    std::string text;
    for (int i = 0; i < static_cast<int>(list_.size()); ++i)
        text += GetItemName(i) + "=" + GetItemValue(i) + "\r\n";
    writeFileAtomic(resolvePathForWrite(fileName), utf8ToCp1250(text));
}

std::string TStringListElement::GetNamesString() const {
    std::string out;
    for (size_t i = 0; i < list_.size(); ++i) {
        if (i) out += ',';
        out += list_[i] ? list_[i]->GetName() : std::string();
    }
    return out;
}

void TStringListElement::SetNamesString(const std::string& text) {
    forEachCommaPart(text, [&](const std::string& part) { SetNextName(part); });
}

std::string TStringListElement::GetPropertyAsString(std::string_view name) const {
    std::string text = TOwnerEntity::GetPropertyAsString(name);
    return text.empty() ? GetValueByName(name) : text;
}

bool TStringListElement::SetPropertyAsString(std::string_view name, const std::string& text) {
    if (HasProperty(name)) return TOwnerEntity::SetPropertyAsString(name, text);
    SetValueByName(name, text);
    return true;
}

// ---------------------------------------------------------------------------------------------

RUXA_DEFINE_CLASS(TPropertyList, TStringListElement, kUnit)
void TPropertyList::DeclareProperties(ClassBuilder& b) {
    b.Object("Element", nullptr, &TPropertyList::SetElement);
    b.String("Catenation", &TPropertyList::GetCatenation);
    b.String("Delimiter", &TPropertyList::Delimiter);
}

void TPropertyList::SetElement(TElement* element) {
    if (list_.empty() || !element) return;
    for (TElement* e : list_) {
        auto* item = dynamic_cast<TTypeElement*>(e);
        if (!item) continue;
        std::string name = item->GetName();
        bool negate = !name.empty() && name[0] == '-';
        std::string value = element->GetPropertyAsString(negate ? std::string_view(name).substr(1) : name);
        if (negate) {
            if (!value.empty() && value[0] == '-')
                value = value.substr(1, 255);
            else
                value = "-" + value;
        }
        item->SetAsString(value);
    }
}

std::string TPropertyList::GetCatenation() const {
    std::string out;
    for (size_t i = 0; i < list_.size(); ++i) {
        if (i) out += Delimiter;
        out += GetItemValue(static_cast<int>(i));
    }
    return out;
}

} // namespace ruxa
