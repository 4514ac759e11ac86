/*
 * Implements the world, the element that ties the program together. Its constructor hooks a
 * handler into the message queue; each framework message arriving there is taken from its carrier,
 * passed to its receiver or, if it names none, to the main tool, and then freed. The system
 * register and the object model are created when first asked for and become elements of the world,
 * while the class registry is shared and outlives it. Application settings go through a
 * replaceable application object, with one in memory as the fallback.
 */
#include "framework/world.h"

#include <filesystem>

#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/kadex_message.h"
#include "framework/models.h"
#include "framework/string_helpers.h"
#include "framework/tools.h"
#include "framework/window_messages.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "World";
// The world does not enter itself here when constructed, but its destructor clears the pointer if
// it is the one entered.
TWorld* g_world = nullptr;

// Follows the link by which Linux names the running program. The error_code form does not throw on
// a failed read; the result is then an empty string.
std::string executablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

// Keeps the settings in memory while no platform application object is installed.
class StoredApplicationObject : public ApplicationObject {
public:
    // Without a title of its own, the program's file name without directory and extension serves:
    // /opt/app/demo.bin gives "demo". Setting an empty title brings this default back.
    std::string title() const override {
        return title_.empty() ? std::filesystem::path(executablePath()).stem().string() : title_;
    }
    void setTitle(const std::string& v) override { title_ = v; }
    std::string helpFile() const override { return helpFile_; }
    void setHelpFile(const std::string& v) override { helpFile_ = v; }
    std::string hint() const override { return hint_; }
    void setHint(const std::string& v) override { hint_ = v; }
    bool showHint() const override { return showHint_; }
    void setShowHint(bool v) override { showHint_ = v; }
    int32_t hintColor() const override { return hintColor_; }
    void setHintColor(int32_t v) override { hintColor_ = v; }
    int32_t hintPause() const override { return hintPause_; }
    void setHintPause(int32_t v) override { hintPause_ = v; }

private:
    std::string title_, helpFile_, hint_;
    bool showHint_ = true;
    int32_t hintColor_ = static_cast<int32_t>(0x80000018); // the system colour of hint windows
    int32_t hintPause_ = 500;
};

// Always present, so applicationObject can return a reference without a check for nil.
StoredApplicationObject g_storedApplication;
ApplicationObject* g_application = nullptr;
} // namespace

// Chosen anew on each call; a reference kept across setApplicationObject may point to the object
// that was replaced.
ApplicationObject& applicationObject() {
    return g_application ? *g_application : g_storedApplication;
}

// Only switches the pointer. Settings are not copied between the two objects, and nil returns to
// the stored one with the values it had. The object is not owned here and must stay alive while
// installed.
void setApplicationObject(ApplicationObject* app) {
    g_application = app;
}

TWorld* GlobalWorld() {
    return g_world;
}
// Neither frees the former world nor takes ownership of the new one.
void SetGlobalWorld(TWorld* world) {
    g_world = world;
}

// Returns the existing world, if there is one. The pointer is assigned after the constructor ends,
// so code run during construction still gets nil from GlobalWorld.
TWorld* CreateGlobalWorld() {
    if (!g_world) g_world = new TWorld;
    return g_world;
}

RUXA_DEFINE_CLASS(TWorld, TEntity, kUnit)

void TWorld::DeclareProperties(ClassBuilder& b) {
    b.Object("Application", &TWorld::GetApplication).NotStored();
    // Read-only, like ApplicDir: both paths follow from where the program runs now.
    b.String("ApplicExeName", &TWorld::GetApplicExeName).NotStored();
    b.String("ApplicDir", &TWorld::GetApplicDir).NotStored();
    b.String("ApplicHelpFile", &TWorld::GetApplicHelpFile, &TWorld::SetApplicHelpFile);
    b.String("ApplicHint", &TWorld::GetApplicHint, &TWorld::SetApplicHint);
    b.Bool("ApplicShowHint", &TWorld::GetApplicShowHint, &TWorld::SetApplicShowHint);
    b.Integer("ApplicHintColor", &TWorld::GetApplicHintColor, &TWorld::SetApplicHintColor);
    b.Integer("ApplicHintPause", &TWorld::GetApplicHintPause, &TWorld::SetApplicHintPause);
    b.Object("ApplicMainForm", &TWorld::GetApplicMainForm).NotStored();
    b.String("ApplicTitle", &TWorld::GetApplicTitle, &TWorld::SetApplicTitle);
    // Write-only: there is no getter, so the property can be set but not read.
    b.Object("TestElement", nullptr, &TWorld::SetTestElement).NotStored();
    b.Object("MainTool", &TWorld::GetMainTool, &TWorld::SetMainTool);
    b.Object("SystemRegister", &TWorld::GetSystemRegister, &TWorld::SetSystemRegister);
    b.Object("ObjectClasses", &TWorld::GetObjectClasses, &TWorld::SetObjectClasses);
    b.Object("ObjectModel", &TWorld::GetObjectModel, &TWorld::SetObjectModel);
}

TWorld::TWorld() {
    if (TKadexClasses* registry = KadexClasses()) {
        registry->SetName("ObjectClasses");
        // Makes the shared registry an element of the world as well; the destructor has to take it
        // out again.
        SetNextElement(registry);
    }
    // The handler captures this world, so it must not outlast it; the id is kept for
    // removeHandler. It answers false for messages without a carrier and thereby leaves them
    // unclaimed.
    queueHandler_ = messageQueue().addHandler([this](PostedMessage& m) {
        if (!KadexCarrierOf(m)) return false;
        bool handled = false;
        HandleAppMessage(m, handled);
        return true; // the message object is gone either way
    });
}

TWorld::~TWorld() {
    // Comes first, so that no message reaches a world that is being taken apart.
    messageQueue().removeHandler(queueHandler_);
    if (g_world == this) g_world = nullptr;
    // The registry outlives the world: let go of it without freeing it.
    if (TKadexClasses* registry = KadexClasses()) SetElementToRemove(registry);
}

// Called by GetMainTool when no main tool is held. It makes none here, so GetMainTool can return
// nil and callers must check. A version that does create one has to leave it in mainTool_, for
// instance through SetMainTool.
void TWorld::CreateMainTool() {}

void TWorld::HandleAppMessage(PostedMessage& m, bool& handled) {
    KadexMessageCarrier* carrier = KadexCarrierOf(m);
    if (!carrier) return;
    bool receiverGone = false;
    // From here the message belongs to this method, and the carrier frees nothing more.
    TKadexMessage* msg = carrier->Take(receiverGone);
    if (!msg) return;
    // An exception from a handler ends here, so the delete below still runs and nothing is thrown
    // into the queue.
    try {
        if (receiverGone) {
            // Its receiver was destroyed after the message was posted: nobody is left to handle it.
        } else if (msg->Receiver) {
            // The receiver alone decides about handled; if it leaves it false, the main tool is
            // not tried next.
            msg->Receiver->HandleMessage(msg, handled);
        } else if (TTechnology* main = GetMainTool()) {
            // Enters the main tool as receiver, so that the handler sees itself named in the
            // message.
            msg->Receiver = main;
            main->HandleMessage(msg, handled);
        }
    } catch (...) {
    }
    delete msg; // a handler that keeps the message sets its pointer to nil
}

void TWorld::HandleAppException(TElement*, const std::exception& e) {
    dialogs().showMessage(framework_messages::WorldLevelError(db::userMessage(e)));
}

TTechnology* TWorld::GetMainTool() {
    // The pointer may be left over from a tool the world no longer holds. It is cleared before
    // CreateMainTool and read again after it, so a tool created there is returned by this same
    // call.
    if (!held(mainTool_)) {
        mainTool_ = nullptr;
        CreateMainTool();
    }
    return static_cast<TTechnology*>(held(mainTool_));
}

void TWorld::SetMainTool(TTechnology* tool) {
    // A leftover pointer is dropped first, so that ReplaceHeldElement is not asked to replace an
    // element the world has lost.
    if (!held(mainTool_)) mainTool_ = nullptr;
    // A local of the base type stands in for the typed member; the member itself is set from the
    // argument afterwards.
    TElement* slot = mainTool_;
    ReplaceHeldElement(slot, tool);
    mainTool_ = tool;
}

TSystemRegister* TWorld::GetSystemRegister() {
    // Creates the register on first use, and again if the world has lost the former one. The old
    // pointer is simply overwritten, since that element is no longer the world's to free.
    if (!held(systemRegister_)) {
        systemRegister_ = new TSystemRegister;
        systemRegister_->SetName("System register");
        SetNextElement(systemRegister_);
    }
    return systemRegister_;
}

void TWorld::SetSystemRegister(TSystemRegister* reg) {
    // The same steps as in SetMainTool: forget a lost element, replace the held one, then note the
    // new one.
    if (!held(systemRegister_)) systemRegister_ = nullptr;
    TElement* slot = systemRegister_;
    ReplaceHeldElement(slot, reg);
    systemRegister_ = reg;
}

// The program-wide registry, the same for every world, not a list of this world's own.
TOwnerEntity* TWorld::GetObjectClasses() const {
    return KadexClasses();
}

TObjectModel* TWorld::GetObjectModel() {
    if (!held(objectModel_)) {
        objectModel_ = new TObjectModel;
        objectModel_->SetName("Object model");
        // Entering the model in the world's elements is what makes the held check succeed on the
        // next call; without it each call would create another model.
        SetNextElement(objectModel_);
    }
    return objectModel_;
}

void TWorld::SetObjectModel(TObjectModel* model) {
    if (!held(objectModel_)) objectModel_ = nullptr;
    TElement* slot = objectModel_;
    ReplaceHeldElement(slot, model);
    objectModel_ = model;
}

// Read from the system on each call; empty if the link cannot be read.
std::string TWorld::GetApplicExeName() const {
    return executablePath();
}

std::string TWorld::GetApplicDir() const {
    return ApplicationDir();
}

// Enters the register classes first, then the model classes, and TWorld last, after the classes of
// the register and the model it creates.
void registerWorldClasses() {
    for (ClassRef c : {TSystemRegister::StaticClass(), TRegisterClassModel::StaticClass(),
                       TRegisterClassModels::StaticClass(), TRegisterPropertyModel::StaticClass()})
        RegisterKadexClass(c);
    for (ClassRef c :
         {TModelLink::StaticClass(), TSourceModelLink::StaticClass(), TDestinationModelLink::StaticClass(),
          TPropertyModel::StaticClass(), TModelProperties::StaticClass(), TElementModel::StaticClass()})
        RegisterKadexClass(c);
    RegisterKadexClass(TToolModel::StaticClass());
    RegisterKadexClass(TObjectModel::StaticClass());
    RegisterKadexClass(TWorld::StaticClass());
}

} // namespace ruxa
