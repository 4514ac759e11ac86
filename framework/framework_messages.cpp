#include "framework/framework_messages.h"

namespace ruxa::framework_messages {

std::string scriptError(const std::string& fileName, int lineNumber, const std::string& line,
                        const char* what) {
    return "Soubor " + fileName + ", řádek.č." + std::to_string(lineNumber) + ":\r\n\"" + line +
           "\"\r\r\nChyba: " + what;
}

std::string lineLocation(const std::string& fileName, int lineNumber, const std::string& line) {
    return "\r\n" + fileName + " ř.č." + std::to_string(lineNumber) + "\r\n" + line;
}

std::string notEntityAt(int position) {
    return wrongObject(position, "není Entita");
}

std::string notToolAt(int position) {
    return wrongObject(position, "není Tool");
}

std::string notTechnologyAt(int position) {
    return wrongObject(position, "není Technology");
}

std::string dotOrEndExpected(int position) {
    return syntaxError(position, "očekávám \".\" nebo nic");
}

std::string pathObjectNotFound(const std::string& searched) {
    return "Chyba ... nenalezl jsem objekt " + searched;
}

std::string pathExpected(int position, const char* what) {
    return "Chyba syntaxe. .. na pozici " + std::to_string(position) + " \"očekávám " + what + "\"";
}

std::string pathNotSearchable(int position) {
    return "Objekt na pozici " + std::to_string(position) + " není Entita ... nelze prohledávat";
}

std::string pathLastNotEntity() {
    return "Poslední objekt není Entita - nelze vytvořit seznam !";
}

std::string pathBadEnd(char delimiter) {
    return std::string("Chybné zakončení příkazu: ") + delimiter;
}

const char* exprSyntaxError() {
    return "Chyba v syntaxi";
}

const char* exprNumberSyntaxError() {
    return "Chyba v sytaxi";
}

const char* exprBadValue() {
    return "Chybna hodnota";
}

std::string classNotFound(std::string_view name) {
    return "Kadex nenašel třídu " + std::string(name);
}

std::string ownerDestroyBadOwner() {
    return "TOwnerEntity.Destroy: Špatný vlastník";
}

std::string ownerDestroyFailed(const std::string& className, const std::string& name) {
    return "TOwnerEntity.Destroy: chyba cyklu uvolňování , " + className + " : " + name;
}

std::string ownerEmpty(const std::string& name) {
    return "TOwnerEntity(" + name + ").GetOwner: Objekt vlastníka je prázdný";
}

std::string ownerNotEntity(const std::string& name) {
    return "TOwnerEntity(" + name + ").GetOwner: Objekt vlastníka není TEntity";
}

std::string textSourcesUnsupported() {
    return "Textové zdroje dat nejsou podporovány";
}

std::string missingIniSection(const std::string& fileName, const std::string& section) {
    return "Chybí soubor \"" + fileName + "\" nebo v něm sekce \"" + section + "\".";
}

std::string badValueTag(int tag, size_t position) {
    return "neplatná hodnota (značka " + std::to_string(tag) + ") na pozici " + std::to_string(position);
}

std::string unexpectedEnd(size_t position) {
    return "neočekávaný konec dat na pozici " + std::to_string(position);
}

std::string modelFileMissing(const std::string& fileName) {
    return "Soubor " + fileName + " neexistuje!";
}

const char* emptyFileName() {
    return "Chybné jméno souboru : ";
}

const char* emptyStreamName() {
    return "Chybné jméno streamu : ";
}

std::string unknownFileType(const std::string& fileName) {
    return fileName + " ... neznámý typ souboru";
}

std::string modelReadFailed(const std::string& fileName, const char* what) {
    return "Chyba při čtení souboru " + fileName + ": " + what;
}

std::string readProgress(int64_t done, int64_t size) {
    return std::to_string(done) + " bytů z celkových " + std::to_string(size);
}

std::string loadingModel(const std::string& fileName) {
    return "Načítání modelu ze souboru " + fileName;
}

std::string nestingTooDeep(size_t position) {
    return "příliš hluboko vnořené seznamy na pozici " + std::to_string(position);
}

std::string unknownClassNumber(int32_t index) {
    return "neznámé číslo třídy " + std::to_string(index);
}

std::string unknownPropertyNumber(int32_t index) {
    return "neznámé číslo vlastnosti " + std::to_string(index);
}

std::string entityHoldsItself(const std::string& name) {
    return name + ": entita nemůže obsahovat sama sebe";
}

std::string elementOwnedOnce(const std::string& name) {
    return name + ": element bez seznamu vlastníků patří jen jedné entitě";
}

std::string badStreamSignature() {
    return "chybný podpis proudu";
}

std::string elementReadFailed(const std::string& name) {
    return "Chyba při čtení elementu: " + name;
}

std::string unregisteredElement(const std::string& name) {
    return "Neregistrovaný element: " + name;
}

std::string cycleCut(const std::string& name) {
    return name + ": entita obsahuje sama sebe, cyklus přerušen";
}

std::string savingModel(const std::string& fileName, int32_t count) {
    return "Ukládání modelu do souboru " + fileName + " -celkem " + std::to_string(count) + " Elementů";
}

std::string savedCount(int32_t count) {
    return "Uloženo " + std::to_string(count) + " elementů";
}

} // namespace ruxa::framework_messages
