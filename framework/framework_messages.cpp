#include "framework/framework_messages.h"

namespace ruxa::framework_messages {

namespace {
std::string WrongObject(int position, const char* what) {
    return "Objekt na pozici " + std::to_string(position) + " " + what;
}
} // namespace

std::string ActiveWithoutValue(const std::string& line) {
    return "Chyba .. nastavení aktivního elementu: " + line;
}

std::string ActiveList(const std::string& line) {
    return "Chyba .. jako aktivní element nelze přiřadit seznam (klíčové slovo ELEMENT nahraďte názvem "
           "property): " +
           line;
}

std::string ObjectNotFound(const std::string& name) {
    return "Chyba .. Nemohu nalézt objekt " + name;
}

std::string ListBaseNotEntity(const std::string& line) {
    return "Chyba .. Základ seznamu na levé straně není entita (nebo je objekt poškozen) : " + line;
}

std::string VariableNotElement(const std::string& line) {
    return "Proměnná na levé straně není element: " + line;
}

std::string ValueRefused(const std::string& line) {
    return "Chyba .. výsledek na pravé straně výrazu: " + line;
}

std::string BadLeftSide(const std::string& line) {
    return "Chyba .. Chybný objekt nebo properta na levé straně výrazu : " + line;
}

std::string ScriptNotFound(const std::string& path) {
    return "Skriptový soubor " + path + " nenalezen !";
}

std::string SyntaxError(int position, const std::string& detail) {
    return "Syntaktická chyba - na pozici " + std::to_string(position) + " " + "očekávám " + detail;
}

std::string CannotFree(const TElement& e) {
    return "Chyba .. objekt " + e.GetName() + " potřebuje běžící skript, nelze jej uvolnit";
}

const char* AlreadyRunning() {
    return "Chyba .. skript už běží, nelze jej spustit znovu";
}

const char* TooDeep() {
    return "Chyba .. příliš mnoho skriptů spuštěných v sobě";
}

std::string OwnersUnknown(const TElement& e) {
    return "Chyba .. objekt " + e.GetName() + " nevede seznam svých vlastníků, skript jej nemůže uvolnit";
}

std::string ElementNotFound(const std::string& name) {
    return "Nemohu nalézt element " + name;
}

std::string UnknownFunction(const std::string& word) {
    return "chybná funkce: " + word;
}

const char* BadDeclaration() {
    return "Chybná definice proměnné";
}

std::string UnknownType(const std::string& word) {
    return "Chybná definice proměnné- Neznámý typ: " + word;
}

std::string Redeclared(const std::string& word) {
    return "Chybná definice proměnné redeklarace jiného typu: " + word;
}

std::string UnregisteredClass(const std::string& name) {
    return "Neregistrovaná třída " + name;
}

const char* MissingThen() {
    return "Chyba Syntaxe, chybí THEN";
}

const char* MissingIf() {
    return "Chyba Syntaxe, chybí IF";
}

const char* MissingVariable() {
    return "Cyklus FOR, chybí proměnná";
}

const char* MissingDirection() {
    return "Cyklus FOR, chybí IN|OUT";
}

const char* MissingBlock() {
    return "Chyba Syntaxe, chybí [IF,FOR,WHILE] ";
}

const char* MissingRepeat() {
    return "Chyba Syntaxe, chybí REPEAT ";
}

const char* MissingLoop() {
    return "Chyba Syntaxe, chybí [FOR,WHILE,REPEAT] ";
}

std::string ForNotEntity(const std::string& source) {
    return "Cyklus FOR,\"" + source + "\" není entita ";
}

std::string ForNotAssigned(const std::string& source) {
    return "Cyklus FOR,\"" + source + "\" not Assigned ";
}

std::string ForRedeclared(const std::string& name, const std::string& typeWord) {
    return "Cyklus FOR, redeklarace proměnné \"" + name + "\" jiného typu [" + typeWord + "] ";
}

std::string ScriptError(const std::string& fileName, int lineNumber, const std::string& line,
                        const char* what) {
    return "Soubor " + fileName + ", řádek.č." + std::to_string(lineNumber) + ":\r\n\"" + line +
           "\"\r\r\nChyba: " + what;
}

std::string LineLocation(const std::string& fileName, int lineNumber, const std::string& line) {
    return "\r\n" + fileName + " ř.č." + std::to_string(lineNumber) + "\r\n" + line;
}

std::string NotEntityAt(int position) {
    return WrongObject(position, "není Entita");
}

std::string NotToolAt(int position) {
    return WrongObject(position, "není Tool");
}

std::string NotTechnologyAt(int position) {
    return WrongObject(position, "není Technology");
}

std::string DotOrEndExpected(int position) {
    return SyntaxError(position, "očekávám \".\" nebo nic");
}

std::string PathObjectNotFound(const std::string& searched) {
    return "Chyba ... nenalezl jsem objekt " + searched;
}

std::string PathExpected(int position, const char* what) {
    return "Chyba syntaxe. .. na pozici " + std::to_string(position) + " \"očekávám " + what + "\"";
}

std::string PathNotSearchable(int position) {
    return "Objekt na pozici " + std::to_string(position) + " není Entita ... nelze prohledávat";
}

std::string PathLastNotEntity() {
    return "Poslední objekt není Entita - nelze vytvořit seznam !";
}

std::string PathBadEnd(char delimiter) {
    return std::string("Chybné zakončení příkazu: ") + delimiter;
}

const char* ExprSyntaxError() {
    return "Chyba v syntaxi";
}

const char* ExprNumberSyntaxError() {
    return "Chyba v sytaxi";
}

const char* ExprBadValue() {
    return "Chybna hodnota";
}

const char* ExprExpected() {
    return "Ocekavam vyraz";
}

const char* ExprNestedTooDeep() {
    return "Výraz je vnořen příliš hluboko";
}

const char* ExprOpeningParenthesisExpected() {
    return "Ocekavam: (";
}

const char* ExprClosingParenthesisExpected() {
    return "Ocekavam: )";
}

const char* ExprMeaningless() {
    return "Vyraz nema smysl";
}

const char* ExprNonsenseCharacter() {
    return "Nesmyslny znak";
}

const char* ExprIdentifierExpected() {
    return "Ocekavam indentifikator";
}

std::string ClassNotFound(std::string_view name) {
    return "Kadex nenašel třídu " + std::string(name);
}

std::string OwnerDestroyBadOwner() {
    return "TOwnerEntity.Destroy: Špatný vlastník";
}

std::string OwnerDestroyFailed(const std::string& className, const std::string& name) {
    return "TOwnerEntity.Destroy: chyba cyklu uvolňování , " + className + " : " + name;
}

std::string OwnerEmpty(const std::string& name) {
    return "TOwnerEntity(" + name + ").GetOwner: Objekt vlastníka je prázdný";
}

std::string OwnerNotEntity(const std::string& name) {
    return "TOwnerEntity(" + name + ").GetOwner: Objekt vlastníka není TEntity";
}

std::string TextSourcesUnsupported() {
    return "Textové zdroje dat nejsou podporovány";
}

std::string MissingIniSection(const std::string& fileName, const std::string& section) {
    return "Chybí soubor \"" + fileName + "\" nebo v něm sekce \"" + section + "\".";
}

std::string BadValueTag(int tag, size_t position) {
    return "neplatná hodnota (značka " + std::to_string(tag) + ") na pozici " + std::to_string(position);
}

std::string UnexpectedEnd(size_t position) {
    return "neočekávaný konec dat na pozici " + std::to_string(position);
}

std::string ModelFileMissing(const std::string& fileName) {
    return "Soubor " + fileName + " neexistuje!";
}

const char* EmptyFileName() {
    return "Chybné jméno souboru : ";
}

const char* EmptyStreamName() {
    return "Chybné jméno streamu : ";
}

std::string UnknownFileType(const std::string& fileName) {
    return fileName + " ... neznámý typ souboru";
}

std::string ModelReadFailed(const std::string& fileName, const char* what) {
    return "Chyba při čtení souboru " + fileName + ": " + what;
}

std::string ReadProgress(int64_t done, int64_t size) {
    return std::to_string(done) + " bytů z celkových " + std::to_string(size);
}

std::string LoadingModel(const std::string& fileName) {
    return "Načítání modelu ze souboru " + fileName;
}

std::string NestingTooDeep(size_t position) {
    return "příliš hluboko vnořené seznamy na pozici " + std::to_string(position);
}

std::string UnknownClassNumber(int32_t index) {
    return "neznámé číslo třídy " + std::to_string(index);
}

std::string UnknownPropertyNumber(int32_t index) {
    return "neznámé číslo vlastnosti " + std::to_string(index);
}

std::string EntityHoldsItself(const std::string& name) {
    return name + ": entita nemůže obsahovat sama sebe";
}

std::string ElementOwnedOnce(const std::string& name) {
    return name + ": element bez seznamu vlastníků patří jen jedné entitě";
}

std::string BadStreamSignature() {
    return "chybný podpis proudu";
}

std::string ElementReadFailed(const std::string& name) {
    return "Chyba při čtení elementu: " + name;
}

std::string UnregisteredElement(const std::string& name) {
    return "Neregistrovaný element: " + name;
}

std::string CycleCut(const std::string& name) {
    return name + ": entita obsahuje sama sebe, cyklus přerušen";
}

std::string SavingModel(const std::string& fileName, int32_t count) {
    return "Ukládání modelu do souboru " + fileName + " -celkem " + std::to_string(count) + " Elementů";
}

std::string PropertyNotFilled(const std::string& property, const std::string& text) {
    return "Vlastnost " + property + " nelze vyplnit textem „" + text + "“. (Error filling property " +
           property + " by string " + text + ")";
}

std::string WorldLevelError(const std::string& what) {
    return "Při práci programu nastala chyba: " + what +
           " Akci opakujte; když se chyba vrací, ukončete "
           "program a spusťte jej znovu. (World Level Error)";
}

std::string StoredInstead(const std::string& entry, const std::string& stored) {
    return entry + " (uložena je " + stored + ")";
}

std::string SharesAboveHundred(const std::string& entry, int64_t sum) {
    return entry + " (součet podílů je " + std::to_string(sum) + " %, víc než 100; podíly nejsou uloženy)";
}

std::string SavedCount(int32_t count) {
    return "Uloženo " + std::to_string(count) + " elementů";
}

} // namespace ruxa::framework_messages
