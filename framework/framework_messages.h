#pragma once
// The framework's user texts, in one place: the script interpreter's (inline below), then those of
// paths, expressions, model files, classes and owner lists (framework_messages.cpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/element.h"

namespace ruxa::framework_messages {

inline std::string activeWithoutValue(const std::string& line) {
    return "Chyba .. nastavení aktivního elementu: " + line;
}
inline std::string activeList(const std::string& line) {
    return "Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte názvem "
           "property): " +
           line;
}
inline std::string objectNotFound(const std::string& name) {
    return "Chyba .. Nemohu nalézt objekt " + name;
}
inline std::string listBaseNotEntity(const std::string& line) {
    return "Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : " + line;
}
inline std::string variableNotElement(const std::string& line) {
    return "Proměnná na levé straně není element: " + line;
}
inline std::string valueRefused(const std::string& line) {
    return "Chyba .. výsledek na pravé straně výrazu: " + line;
}
inline std::string badLeftSide(const std::string& line) {
    return "Chyba .. Chybný objekt nebo properta na levé straně výrazu : " + line;
}
inline std::string scriptNotFound(const std::string& path) {
    return "Skriptový soubor " + path + " nenalezen !";
}
inline std::string wrongObject(int position, const char* what) {
    return "Objekt na pozici " + std::to_string(position) + " " + what;
}
inline std::string syntaxError(int position, const std::string& detail) {
    return "Syntaktická chyba - na pozici " + std::to_string(position) + " " + "očekávám " + detail;
}
inline std::string cannotFree(const TElement& e) {
    return "Chyba .. objekt " + e.GetName() + " potřebuje běžící skript, nelze jej uvolnit";
}
inline const char* const kAlreadyRunning = "Chyba .. skript už běží, nelze jej spustit znovu";
inline const char* const kTooDeep = "Chyba .. příliš mnoho skriptů spuštěných v sobě";
inline std::string ownersUnknown(const TElement& e) {
    return "Chyba .. objekt " + e.GetName() + " nevede seznam svých vlastníků, skript jej nemůže uvolnit";
}
inline std::string elementNotFound(const std::string& name) {
    return "Nemohu nalézt element " + name;
}
inline std::string unknownFunction(const std::string& word) {
    return "chybná funkce: " + word;
}
inline const char* const kBadDeclaration = "Chybná definice proměnné";
inline std::string unknownType(const std::string& word) {
    return "Chybná definice proměnné- Neznámý typ: " + word;
}
inline std::string redeclared(const std::string& word) {
    return "Chybná definice proměnné redeklarace jiného typu: " + word;
}
inline std::string unregisteredClass(const std::string& name) {
    return "Neregistrovaná třída " + name;
}

// Flow control.
inline const char* const kMissingThen = "Chyba Syntaxe, chybí THEN";
inline const char* const kMissingIf = "Chyba Syntaxe, chybí IF";
inline const char* const kMissingVariable = "Cyklus FOR, chybí proměnná";
inline const char* const kMissingDirection = "Cyklus FOR, chybí IN|OUT";
inline const char* const kMissingBlock = "Chyba Syntaxe, chybí [IF,FOR,WHILE] ";
inline const char* const kMissingRepeat = "Chyba Syntaxe, chybí REPEAT ";
inline const char* const kMissingLoop = "Chyba Syntaxe, chybí [FOR,WHILE,REPEAT] ";
inline std::string forNotEntity(const std::string& source) {
    return "Cyklus FOR,\"" + source + "\" není entita ";
}
inline std::string forNotAssigned(const std::string& source) {
    return "Cyklus FOR,\"" + source + "\" not Assigned ";
}
inline std::string forRedeclared(const std::string& name, const std::string& typeWord) {
    return "Cyklus FOR, redeklarace proměnné \"" + name + "\" jiného typu [" + typeWord + "] ";
}

// The script run: an error frame with file, line number and line; the location of a line.
std::string scriptError(const std::string& fileName, int lineNumber, const std::string& line,
                        const char* what);
std::string lineLocation(const std::string& fileName, int lineNumber, const std::string& line);
// The object at `position` of a call is not of the kind the word needs.
std::string notEntityAt(int position);
std::string notToolAt(int position);
std::string notTechnologyAt(int position);
// A call ends in anything but a dot or the end.
std::string dotOrEndExpected(int position);

// Dotted paths.
std::string pathObjectNotFound(const std::string& searched);
std::string pathExpected(int position, const char* what);
std::string pathNotSearchable(int position);
std::string pathLastNotEntity();
std::string pathBadEnd(char delimiter);

// Expressions.
const char* exprSyntaxError();
const char* exprNumberSyntaxError(); // worded "sytaxi", as the program always had it
const char* exprBadValue();

// Classes, owner lists and data sources.
std::string classNotFound(std::string_view name);
std::string ownerDestroyBadOwner();
std::string ownerDestroyFailed(const std::string& className, const std::string& name);
std::string ownerEmpty(const std::string& name);
std::string ownerNotEntity(const std::string& name);
std::string textSourcesUnsupported();
std::string missingIniSection(const std::string& fileName, const std::string& section);

// Model files: reading.
std::string badValueTag(int tag, size_t position);
std::string unexpectedEnd(size_t position);
std::string modelFileMissing(const std::string& fileName);
const char* emptyFileName();
const char* emptyStreamName();
std::string unknownFileType(const std::string& fileName);
std::string modelReadFailed(const std::string& fileName, const char* what);
std::string readProgress(int64_t done, int64_t size);
std::string loadingModel(const std::string& fileName);
std::string nestingTooDeep(size_t position);
std::string unknownClassNumber(int32_t index);
std::string unknownPropertyNumber(int32_t index);
std::string entityHoldsItself(const std::string& name);
std::string elementOwnedOnce(const std::string& name);
std::string badStreamSignature();
std::string elementReadFailed(const std::string& name);
std::string unregisteredElement(const std::string& name);

// Model files: writing.
std::string cycleCut(const std::string& name);
std::string savingModel(const std::string& fileName, int32_t count);
std::string savedCount(int32_t count);

} // namespace ruxa::framework_messages
