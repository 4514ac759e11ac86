#include "model/model_messages.h"

namespace ruxa::model_messages {

namespace {
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}
} // namespace

std::string UnknownChangeState(const std::string& lowerCasedText) {
    return "Neznám typZmeny =" + quoted(lowerCasedText);
}
std::string OwnerOfNil() {
    return "cau";
}

std::string WrongElementClass(const std::string& elementName, const std::string& setName) {
    return "Prvek " + quoted(elementName) + " neni typem pro mnozinu " + quoted(setName);
}
std::string NoSuchPropertyInSet(const std::string& setName, const std::string& property) {
    return "V prvcích množiny " + setName + " není properta " + quoted(property);
}
std::string ElementByValueFailed(const std::string& property, const std::string& value) {
    return "chyba PrvekPodleHodnotyProperty " + quoted(property) + value + "\"";
}

std::string StrangeFieldColour() {
    return "To je ale divná barva políčka.";
}
std::string FieldStatusAlreadyBuilt() {
    return "Pozor, Vlastnosti už jsou vytvořené";
}

std::string ProtectionFieldsWithoutList() {
    return "Pozor, vlastnosti nejdou doplnit, protože jsou nil";
}

std::string FileMissing(const std::string& fileName) {
    return "Soubor " + quoted(fileName) + " neexistuje.";
}
std::string FileNotModel(const std::string& fileName) {
    return "Soubor " + quoted(fileName) + " nejde načíst jako Kdx.";
}
std::string FileWithoutOwnerEntity(const std::string& fileName) {
    return "Soubor " + quoted(fileName) + " neobsahuje TOwnerEntity.";
}
std::string SaveFailed(const std::string& fileName, const std::string& mark) {
    return "Chyba při ukládání do bloku " + quoted(fileName) + "  č." + mark;
}

std::string LockQuestionLine1(const std::string& fileName) {
    return "Soubor " + quoted(fileName);
}
std::string LockQuestionLine2(const std::string& holder) {
    return "je uživatelem " + quoted(holder) + " již otevřen pro zápis.";
}
std::string LockQuestionLine3() {
    return "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?";
}
std::string LockFailedMark(const std::string& mark) {
    return " chyba v TLesniMnozina.SetPouzeCteni chy=" + mark;
}
std::string LockFailedFile(const std::string& fileName) {
    return "AO=" + fileName;
}
std::string LockFailedHistory(const std::string& history) {
    return "historie=" + history;
}

std::string DuplicateStandGroup(const std::string& code) {
    return "Porostní skupina " + quoted(code) + " už existuje. Stávající skupina nebude přejmenována.";
}
std::string SubCompartmentSetFailed(const std::string& step) {
    return "Chyba v dílecMN " + quoted(step);
}
std::string TransformationMissingSubCompartment(int32_t compartment, const std::string& dil) {
    return "V oddělení " + std::to_string(compartment) + " neexistuje dílec " + quoted(dil);
}
std::string TransformationMissingStand(const std::string& subCompartment, const std::string& por) {
    return "V dílci " + subCompartment + " chybí porost " + quoted(por);
}
std::string CodeListsMissing() {
    return "číselník chybí";
}

} // namespace ruxa::model_messages
