#pragma once
// Small tools: the groupper that files elements into groups by property values, the ini-file
// tool, and the ini-section list element of the forest code with its loader.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/string_lists.h"
#include "framework/tools.h"

namespace ruxa {

class TStringListElement;

// A group key: the listed properties' values of the input, joined by Delimiter, name the group.
// OwnerClassName is the class of new groups; with SocketClassName set, the element filed is a
// socket of that class named SocketName inside the group.
class TPropsAndClass : public TPropertyList {
    RUXA_CLASS(TPropsAndClass)
    std::string OwnerClassName;
    std::string SocketName;
    std::string SocketClassName;
};

// Files its Input into a group under Output (a new TOwnerEntity when there is none) chosen by the
// key (a TPropertyList Criterion) or keys (the TPropertyList elements of Criterion, one level of
// groups each); copies input values into group properties by the assignments "GroupProp=InputProp".
class TGroupper : public TTool {
    RUXA_CLASS(TGroupper)
    ~TGroupper() override;
    void Execute() override;
    // The group of Parent for Key (filled from Input), created when missing.
    TEntity* FindOrCreateGroup(TEntity* parent, TPropertyList* key);
    // Grows the rectangle entity and every rectangle entity above it by Input.
    void UpdateBoundsUp(TElement* entity);

    TEntity* GetCriterion() const { return criterion_; }
    // Frees the criterion held so far and holds the new one.
    void SetCriterion(TEntity* criterion);
    std::string GetOwnerClass() const { return OwnerClass ? OwnerClass->name : std::string(); }
    void SetOwnerClass(const std::string& name);
    // "Name=Value" is appended to the assignments; a text without "=" is ignored.
    void SetNextAssigment(const std::string& text);
    TStringListElement* Assignments();

    ClassRef OwnerClass = nullptr;
    bool DoItEmpty = false;

private:
    TEntity* criterion_ = nullptr;
    std::unique_ptr<TStringListElement> assignments_;
};

// Reads and writes one ini file through the platform's IniFile. A name without a folder that does
// not exist is looked for in the system folder.
class TIniFileTool : public TTool {
    RUXA_CLASS(TIniFileTool)
    std::string GetFileName() const { return fileName_; }
    void SetFileName(const std::string& name);
    // Empty when the file is missing; DefaultValue when the key is.
    std::string GetValue() const;
    // Only into an existing file.
    void SetValue(const std::string& value);
    // The section's keys as items key=value (nil when the file or the section is missing or the
    // section is empty); PreSetStringListElement receives them when set.
    TStringListElement* GetIdentsElement();
    // The section's values as items: a value "Name=Value" gives that item, any other value an item
    // of that name with an empty value (nil as above).
    TStringListElement* GetValuesElement();
    // Writes every item's value under its name into Section (the file is created when needed).
    void SetValuesElement(TStringListElement* list);

    std::string Section;
    std::string Ident;
    std::string DefaultValue;
    TStringListElement* PreSetStringListElement = nullptr;

private:
    bool fileExists() const;
    // A list built by the tool is also held by it, so it is freed with the tool unless someone
    // else has taken it too.
    TStringListElement* targetList();
    std::string fileName_;
};

// A settings list of the forest code: whether an item is listed, and whether it is listed as "ANO".
class TLesniStringListElement : public TOwnerEntity {
    RUXA_CLASS(TLesniStringListElement)
    TStringListElement* GetStringListElement() const { return list_; }
    // Stores the list and holds it (nil is stored without holding anything).
    void SetStringListElement(TStringListElement* list);
    bool GetAktualniJeVSeznamu() const;
    // Upper-cases AktualniPolozka first; True when an item of that name has the value "ANO".
    bool GetAktualniJeVSeznamuAMaAno();

    std::string AktualniPolozka;

private:
    TStringListElement* list_ = nullptr;
};

// List := a new list holding the values of Section of the ini file; a missing file or section is
// told to the user ("Chybí soubor ...") and the list comes back without a string list.
void LoadIniSectionList(TLesniStringListElement*& list, const std::string& fileName,
                        const std::string& section);

// Registers the groupper, the key, the ini-file tool and the ini-section list, in this order.
void registerSmallToolClasses();

} // namespace ruxa
