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

// The platform's application object behind the world's Applic... properties: the world reads and
// writes its settings directly and stores none of them. The shell installs the Qt application's;
// without one a stand-in keeps them in memory (a title, when empty, reads as the executable's name).
class ApplicationObject {
public:
    virtual ~ApplicationObject() = default;
    virtual std::string title() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual std::string helpFile() const = 0;
    virtual void setHelpFile(const std::string& file) = 0;
    virtual std::string hint() const = 0; // the current hint
    virtual void setHint(const std::string& hint) = 0;
    virtual bool showHint() const = 0; // whether hints are shown at all
    virtual void setShowHint(bool show) = 0;
    virtual int32_t hintColor() const = 0; // a colour value: 0x00BBGGRR, or a system colour
    virtual void setHintColor(int32_t color) = 0;
    virtual int32_t hintPause() const = 0; // milliseconds before a hint shows
    virtual void setHintPause(int32_t pause) = 0;
};
// The application object in use.
ApplicationObject& applicationObject();
// Sets it (not owned); nullptr restores the stand-in.
void setApplicationObject(ApplicationObject* app);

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
    std::string GetApplicHelpFile() const { return applicationObject().helpFile(); }
    void SetApplicHelpFile(const std::string& v) { applicationObject().setHelpFile(v); }
    std::string GetApplicHint() const { return applicationObject().hint(); }
    void SetApplicHint(const std::string& v) { applicationObject().setHint(v); }
    bool GetApplicShowHint() const { return applicationObject().showHint(); }
    void SetApplicShowHint(bool v) { applicationObject().setShowHint(v); }
    int32_t GetApplicHintColor() const { return applicationObject().hintColor(); }
    void SetApplicHintColor(int32_t v) { applicationObject().setHintColor(v); }
    int32_t GetApplicHintPause() const { return applicationObject().hintPause(); }
    void SetApplicHintPause(int32_t v) { applicationObject().setHintPause(v); }
    std::string GetApplicTitle() const { return applicationObject().title(); }
    void SetApplicTitle(const std::string& v) { applicationObject().setTitle(v); }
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
