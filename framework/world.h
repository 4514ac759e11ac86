#pragma once
// The world: the framework's root object, one per program. It holds the class registry (as
// "ObjectClasses"), the system register, the object model and the main tool, which handles
// framework messages that name no receiver. Its dispatcher HandleAppMessage is installed on the
// program's message queue for the world's lifetime: the queue's drain (and a send) hands every
// framework message to it, it lets the receiver handle the message and frees it.

#include <cstdint>
#include <exception>
#include <string>

#include "framework/element.h"
#include "platform/message_queue.h"

namespace ruxa {

class TTechnology;
class TSystemRegister;
class TObjectModel;
class TOwnerEntity;

// The application settings that the world's Applic... properties read and write; the shell fills
// them in at start (title, help file, hints).
struct ApplicationSettings {
    std::string title;
    std::string helpFile;
    std::string hint;
    bool showHint = true;
    int32_t hintColor = static_cast<int32_t>(0x80000018); // the system colour of hint windows
    int32_t hintPause = 500;
};
ApplicationSettings& applicationSettings();

class TWorld : public TEntity {
    RUXA_CLASS(TWorld)
    TWorld();
    ~TWorld() override;

    // Called while there is no main tool; a hook for descendants.
    virtual void CreateMainTool();
    // The dispatcher of framework messages: any other window message is left alone (Handled
    // unchanged). A framework message goes to its receiver, or, without one, to the main tool;
    // then the message object is freed. An exception of a handler is swallowed.
    virtual void HandleAppMessage(PostedMessage& msg, bool& handled);
    // Shows "World Level Error :" followed by the exception's message.
    virtual void HandleAppException(TElement* sender, const std::exception& e);

    TTechnology* GetMainTool();
    void SetMainTool(TTechnology* tool);
    TSystemRegister* GetSystemRegister();
    void SetSystemRegister(TSystemRegister* reg);
    TOwnerEntity* GetObjectClasses() const;
    void SetObjectClasses(TOwnerEntity*) {}
    TObjectModel* GetObjectModel();
    void SetObjectModel(TObjectModel* model);

    // The Applic... properties.
    TElement* GetApplication() const { return nullptr; } // no application object in the core
    TElement* GetApplicMainForm() const { return nullptr; }
    std::string GetApplicExeName() const;
    std::string GetApplicDir() const;
    std::string GetApplicHelpFile() const { return applicationSettings().helpFile; }
    void SetApplicHelpFile(const std::string& v) { applicationSettings().helpFile = v; }
    std::string GetApplicHint() const { return applicationSettings().hint; }
    void SetApplicHint(const std::string& v) { applicationSettings().hint = v; }
    bool GetApplicShowHint() const { return applicationSettings().showHint; }
    void SetApplicShowHint(bool v) { applicationSettings().showHint = v; }
    int32_t GetApplicHintColor() const { return applicationSettings().hintColor; }
    void SetApplicHintColor(int32_t v) { applicationSettings().hintColor = v; }
    int32_t GetApplicHintPause() const { return applicationSettings().hintPause; }
    void SetApplicHintPause(int32_t v) { applicationSettings().hintPause = v; }
    std::string GetApplicTitle() const;
    void SetApplicTitle(const std::string& v) { applicationSettings().title = v; }
    void SetTestElement(TOwnerElement*) {}

private:
    TElement* held(TElement* slot) const { return slot && IndexOf(slot) >= 0 ? slot : nullptr; }
    TTechnology* mainTool_ = nullptr;
    TSystemRegister* systemRegister_ = nullptr;
    TObjectModel* objectModel_ = nullptr;
    int queueHandler_ = 0;
};

// The program's world (nil until the main window creates it).
TWorld* GlobalWorld();
void SetGlobalWorld(TWorld* world);
// Creates the program's world unless there is one (the main window's creation calls it).
TWorld* CreateGlobalWorld();

// Registers the model classes and the world, in their order.
void registerWorldClasses();

} // namespace ruxa
