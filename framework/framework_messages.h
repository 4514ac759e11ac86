#pragma once
// The framework's user texts, in one place: the script interpreter's (inline below), then those of
// paths, expressions, model files, classes and owner lists (framework_messages.cpp).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/element.h"

namespace ruxa::framework_messages {

inline std::string ActiveWithoutValue(const std::string& line) {
    return "Chyba .. nastavení aktivního elementu: " + line;
}
inline std::string ActiveList(const std::string& line) {
    return "Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte názvem "
           "property): " +
           line;
}
inline std::string ObjectNotFound(const std::string& name) {
    return "Chyba .. Nemohu nalézt objekt " + name;
}
inline std::string ListBaseNotEntity(const std::string& line) {
    return "Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : " + line;
}
inline std::string VariableNotElement(const std::string& line) {
    return "Proměnná na levé straně není element: " + line;
}
inline std::string ValueRefused(const std::string& line) {
    return "Chyba .. výsledek na pravé straně výrazu: " + line;
}
inline std::string BadLeftSide(const std::string& line) {
    return "Chyba .. Chybný objekt nebo properta na levé straně výrazu : " + line;
}
inline std::string ScriptNotFound(const std::string& path) {
    return "Skriptový soubor " + path + " nenalezen !";
}
inline std::string SyntaxError(int position, const std::string& detail) {
    return "Syntaktická chyba - na pozici " + std::to_string(position) + " " + "očekávám " + detail;
}
inline std::string CannotFree(const TElement& e) {
    return "Chyba .. objekt " + e.GetName() + " potřebuje běžící skript, nelze jej uvolnit";
}
inline const char* const kAlreadyRunning = "Chyba .. skript už běží, nelze jej spustit znovu";
inline const char* const kTooDeep = "Chyba .. příliš mnoho skriptů spuštěných v sobě";
inline std::string OwnersUnknown(const TElement& e) {
    return "Chyba .. objekt " + e.GetName() + " nevede seznam svých vlastníků, skript jej nemůže uvolnit";
}
inline std::string ElementNotFound(const std::string& name) {
    return "Nemohu nalézt element " + name;
}
inline std::string UnknownFunction(const std::string& word) {
    return "chybná funkce: " + word;
}
inline const char* const kBadDeclaration = "Chybná definice proměnné";
inline std::string UnknownType(const std::string& word) {
    return "Chybná definice proměnné- Neznámý typ: " + word;
}
inline std::string Redeclared(const std::string& word) {
    return "Chybná definice proměnné redeklarace jiného typu: " + word;
}
inline std::string UnregisteredClass(const std::string& name) {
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
inline std::string ForNotEntity(const std::string& source) {
    return "Cyklus FOR,\"" + source + "\" není entita ";
}
inline std::string ForNotAssigned(const std::string& source) {
    return "Cyklus FOR,\"" + source + "\" not Assigned ";
}
inline std::string ForRedeclared(const std::string& name, const std::string& typeWord) {
    return "Cyklus FOR, redeklarace proměnné \"" + name + "\" jiného typu [" + typeWord + "] ";
}

// The script run: an error frame with file, line number and line; the location of a line.
std::string ScriptError(const std::string& fileName, int lineNumber, const std::string& line,
                        const char* what);
std::string LineLocation(const std::string& fileName, int lineNumber, const std::string& line);
// The object at `position` of a call is not of the kind the word needs.
std::string NotEntityAt(int position);
std::string NotToolAt(int position);
std::string NotTechnologyAt(int position);
// A call ends in anything but a dot or the end.
std::string DotOrEndExpected(int position);

// Dotted paths.
std::string PathObjectNotFound(const std::string& searched);
std::string PathExpected(int position, const char* what);
std::string PathNotSearchable(int position);
std::string PathLastNotEntity();
std::string PathBadEnd(char delimiter);

// Expressions: what the parser says of a text it cannot compile.
const char* ExprSyntaxError();
const char* ExprNumberSyntaxError(); // worded "sytaxi", as the program always had it
const char* ExprBadValue();
const char* ExprExpected();
const char* ExprNestedTooDeep();
const char* ExprOpeningParenthesisExpected();
const char* ExprClosingParenthesisExpected();
const char* ExprMeaningless();
const char* ExprNonsenseCharacter();
const char* ExprIdentifierExpected(); // worded "indentifikator", as the program always had it

// Classes, owner lists and data sources.
std::string ClassNotFound(std::string_view name);
std::string OwnerDestroyBadOwner();
std::string OwnerDestroyFailed(const std::string& className, const std::string& name);
std::string OwnerEmpty(const std::string& name);
std::string OwnerNotEntity(const std::string& name);
std::string TextSourcesUnsupported();
std::string MissingIniSection(const std::string& fileName, const std::string& section);

// Model files: reading.
std::string BadValueTag(int tag, size_t position);
std::string UnexpectedEnd(size_t position);
std::string ModelFileMissing(const std::string& fileName);
const char* EmptyFileName();
const char* EmptyStreamName();
std::string UnknownFileType(const std::string& fileName);
std::string ModelReadFailed(const std::string& fileName, const char* what);
std::string ReadProgress(int64_t done, int64_t size);
std::string LoadingModel(const std::string& fileName);
std::string NestingTooDeep(size_t position);
std::string UnknownClassNumber(int32_t index);
std::string UnknownPropertyNumber(int32_t index);
std::string EntityHoldsItself(const std::string& name);
std::string ElementOwnedOnce(const std::string& name);
std::string BadStreamSignature();
std::string ElementReadFailed(const std::string& name);
std::string UnregisteredElement(const std::string& name);

// A property that a text does not fill; an error that reached the world's handler (the engine's
// own text given as the detail).
std::string PropertyNotFilled(const std::string& property, const std::string& text);
std::string WorldLevelError(const std::string& what);

// A value that a loader left out, listed with what its property keeps instead: "VEK „-1“ (uložena
// je 0)".
std::string StoredInstead(const std::string& entry, const std::string& stored);
// Shares that sum above 100 %, left out: the entry and the sum.
std::string SharesAboveHundred(const std::string& entry, int64_t sum);

// Model files: writing.
std::string CycleCut(const std::string& name);
std::string SavingModel(const std::string& fileName, int32_t count);
std::string SavedCount(int32_t count);

} // namespace ruxa::framework_messages
