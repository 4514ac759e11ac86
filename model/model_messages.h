#pragma once
// The Czech texts that the forest data model shows, one function each, used by the code and by
// the tests that assert them.

#include <cstdint>
#include <string>

namespace ruxa::model_messages {

// Forest elements.
std::string UnknownChangeState(const std::string& lowerCasedText);
std::string OwnerOfNil();
// Sets.
std::string WrongElementClass(const std::string& elementName, const std::string& setName);
std::string NoSuchPropertyInSet(const std::string& setName, const std::string& property);
std::string ElementByValueFailed(const std::string& property, const std::string& value);
// Field status.
std::string StrangeFieldColour();
std::string FieldStatusAlreadyBuilt();
std::string ProtectionFieldsWithoutList();
// Element files.
std::string FileMissing(const std::string& fileName);
std::string FileNotModel(const std::string& fileName);
std::string FileWithoutOwnerEntity(const std::string& fileName);
std::string SaveFailed(const std::string& fileName, const std::string& mark);
// The sharing lock: the question's three lines and the three texts of a failure.
std::string LockQuestionLine1(const std::string& fileName);
std::string LockQuestionLine2(const std::string& holder);
std::string LockQuestionLine3();
std::string LockFailedMark(const std::string& mark);
std::string LockFailedFile(const std::string& fileName);
std::string LockFailedHistory(const std::string& history);
// The unit hierarchy.
std::string DuplicateStandGroup(const std::string& code);
std::string SubCompartmentSetFailed(const std::string& step);
std::string TransformationMissingSubCompartment(int32_t compartment, const std::string& dil);
std::string TransformationMissingStand(const std::string& subCompartment, const std::string& por);
std::string CodeListsMissing();

} // namespace ruxa::model_messages
