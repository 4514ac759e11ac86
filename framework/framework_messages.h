#pragma once
// The framework's user texts, in one place (framework_messages.cpp): the script interpreter's,
// then those of paths, expressions, model files, classes and owner lists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/element.h"

namespace ruxa::framework_messages {

// The script interpreter.
std::string ActiveWithoutValue(const std::string& line);
std::string ActiveList(const std::string& line);
std::string ObjectNotFound(const std::string& name);
std::string ListBaseNotEntity(const std::string& line);
std::string VariableNotElement(const std::string& line);
std::string ValueRefused(const std::string& line);
std::string BadLeftSide(const std::string& line);
std::string ScriptNotFound(const std::string& path);
std::string SyntaxError(int position, const std::string& detail);
std::string CannotFree(const TElement& e);
const char* AlreadyRunning();
const char* TooDeep();
std::string OwnersUnknown(const TElement& e);
std::string ElementNotFound(const std::string& name);
std::string UnknownFunction(const std::string& word);
const char* BadDeclaration();
std::string UnknownType(const std::string& word);
std::string Redeclared(const std::string& word);
std::string UnregisteredClass(const std::string& name);

// Flow control.
const char* MissingThen();
const char* MissingIf();
const char* MissingVariable();
const char* MissingDirection();
const char* MissingBlock();
const char* MissingRepeat();
const char* MissingLoop();
std::string ForNotEntity(const std::string& source);
std::string ForNotAssigned(const std::string& source);
std::string ForRedeclared(const std::string& name, const std::string& typeWord);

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
