// The world, the system register, inheritance models, element and tool models and model links.

#include <gtest/gtest.h>

#include "framework/framework_classes.h"
#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/models.h"
#include "framework/object_handles.h"
#include "framework/small_tools.h"
#include "framework/string_lists.h"
#include "framework/tools.h"
#include "framework/world.h"
#include "platform/dialogs.h"
#include "platform/message_queue.h"

namespace ruxa {
namespace {

class World : public ::testing::Test {
protected:
    void SetUp() override { registerFrameworkClasses(); }
    // Before the fixture's objects go: a queued message may refer to them.
    void TearDown() override { messageQueue().clear(); }
    ScriptedDialogs dialogs;
};

TEST_F(World, HoldsTheRegistryAndCreatesItsPartsOnFirstUse) {
    {
        // The inner scope destroys the world before the last checks, which need it gone.
        TWorld world;
        TKadexClasses* registry = KadexClasses();
        // The world holds the global registry as an element but does not own its lifetime; the
        // owner count is back at 0 once the world is gone.
        EXPECT_GE(world.IndexOf(registry), 0);
        EXPECT_EQ(registry->GetName(), "ObjectClasses");
        EXPECT_EQ(world.GetObjectClasses(), registry);

        TSystemRegister* reg = world.GetSystemRegister();
        EXPECT_EQ(world.GetSystemRegister(), reg);
        EXPECT_EQ(reg->GetName(), "System register");
        EXPECT_GE(world.IndexOf(reg), 0);
        EXPECT_EQ(world.GetPathValue("SystemRegister.Name"), "System register");
        // Nothing has asked for the object model before this line, so reading a path through it is
        // enough to create it.
        EXPECT_EQ(world.GetPathValue("ObjectModel.Name"), "Object model");
        EXPECT_EQ(reg->GetImages(), reg->GetImages());
        EXPECT_EQ(reg->GetClassModels()->GetName(), "CLASS MODELS");

        // A handle is kept instead of a pointer because it can still be looked up after the object
        // is freed, and then gives null.
        int32_t oldModel = ObjectHandle(world.GetObjectModel());
        auto* fresh = new TObjectModel;
        world.SetObjectModel(fresh);
        EXPECT_EQ(ObjectFromHandle(oldModel), nullptr); // the world was its only owner
        EXPECT_EQ(world.GetObjectModel(), fresh);
        // Unlike the register and the object model, the main tool is not made on demand; it stays
        // null until one is set.
        EXPECT_EQ(world.GetMainTool(), nullptr);
    }
    // The registry outlives a world.
    EXPECT_NE(FindKadexClass("TWorld"), nullptr);
    EXPECT_EQ(KadexClasses()->GetOwnersCount(), 0);
}

TEST_F(World, ApplicationExceptionIsShown) {
    TWorld world;
    world.HandleAppException(nullptr, std::runtime_error("chyba"));
    EXPECT_EQ(dialogs.lastText(), framework_messages::WorldLevelError("chyba"));
}

TEST_F(World, InheritanceTreeFollowsTheClassHierarchy) {
    TInheritanceModelEntity root;
    root.SetNewClassName("TElement");
    TInheritanceModel* element = root.ActualItem;
    // TOwnerEntity is added before its base class TEntity on purpose of the check below: the
    // later, more general model has to slip in between two existing ones.
    root.SetNewClassName("TOwnerEntity");
    TInheritanceModel* ownerEntity = root.ActualItem;
    root.SetNewClassName("TEntity");
    TInheritanceModel* entity = root.ActualItem;
    EXPECT_EQ(root.Error, 0);

    // TElement > TEntity > TOwnerEntity: the TOwnerEntity model moved below the TEntity model.
    ASSERT_EQ(root.GetItems()->GetCount(), 1);
    EXPECT_EQ(root.ItemAt(0), element);
    ASSERT_EQ(element->GetItems()->GetCount(), 1);
    EXPECT_EQ(element->ItemAt(0), entity);
    ASSERT_EQ(entity->GetItems()->GetCount(), 1);
    EXPECT_EQ(entity->ItemAt(0), ownerEntity);
    EXPECT_TRUE(ownerEntity->GetNoItems());
    EXPECT_EQ(entity->GetName(), "TEntity");
    EXPECT_EQ(entity->GetItems()->GetName(), "ITEMS");

    struct Case {
        const char* className;
        TInheritanceModel* expected;
    };
    // A class without a model of its own gets the model of its nearest ancestor: TNameEntity falls
    // to TEntity, TTool to TOwnerEntity, TNameElement to TElement.
    for (const Case& c :
         {Case{"TNameEntity", entity}, Case{"TOwnerEntity", ownerEntity}, Case{"TTool", ownerEntity},
          Case{"TNameElement", element}, Case{"TEntity", entity}}) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(root.MostSpecificModelByName(c.className), c.expected);
        root.SetFindClassName(c.className);
        EXPECT_EQ(root.ActualItem, c.expected);
        EXPECT_EQ(root.Error, 0);
    }
    // The current item is the one left by the last case of the loop, so this line depends on the
    // order of the cases.
    EXPECT_EQ(root.GetPropertyAsString("ActualClassName"), "TEntity");
    EXPECT_EQ(root.MostSpecificModelByName("TNoSuchClass"), nullptr);

    // Deleting the current item takes its sub-models along.
    root.SetFindClassName("TEntity");
    int32_t below = ObjectHandle(ownerEntity);
    root.SetDeleteActualItem(1);
    // The deleted item was the current one, so none is left, and code 3 reports that.
    EXPECT_EQ(root.Error, 3);
    EXPECT_EQ(ObjectFromHandle(below), nullptr);
    EXPECT_TRUE(element->GetNoItems());
}

TEST_F(World, ErrorCodesOfClassLookups) {
    TInheritanceModelEntity root;
    // Without a current item the getter answers the text "NIL" and also sets the error code, so
    // even reading changes Error.
    EXPECT_EQ(root.GetActualClassName(), "NIL");
    EXPECT_EQ(root.Error, 3);
    EXPECT_TRUE(root.GetIsError());

    root.SetNewClassName("TEntity");
    // The sole model is for TEntity, and TNameElement does not descend from it. The class is
    // known, hence code 1 rather than the 2 of an unknown name, and the current item is cleared.
    root.SetFindClassName("TNameElement"); // no model accepts it
    EXPECT_EQ(root.Error, 1);
    EXPECT_EQ(root.ActualItem, nullptr);
    root.SetFindClassName("TNoSuchClass");
    EXPECT_EQ(root.Error, 2);
    root.SetNewClassName("TNoSuchClass");
    EXPECT_EQ(root.Error, 2);
    root.SetActualClassName("TElement"); // without a current item
    EXPECT_EQ(root.Error, 3);
    // The TEntity model accepts this descendant and becomes the current item, which the
    // replacement below needs. The success also resets Error to 0.
    root.SetFindClassName("TOwnerEntity");
    EXPECT_EQ(root.Error, 0);
    EXPECT_FALSE(root.GetIsError());
    root.SetActualClassName("TNameEntity"); // replaces the current item
    EXPECT_EQ(root.Error, 0);
    EXPECT_EQ(root.GetActualClassName(), "TNameEntity");
    // The item count stays at 1, as the new model took the place of the old one instead of joining
    // it.
    EXPECT_EQ(root.GetItems()->GetCount(), 1);

    // The register's class models make items of their own class.
    TRegisterClassModels models;
    EXPECT_EQ(models.GetItemClassName(), "TRegisterClassModel");
    models.SetNewClassName("TTool");
    EXPECT_NE(dynamic_cast<TRegisterClassModel*>(models.GetActualClassModel()), nullptr);
    models.SetItemClassName("TStringElement"); // no inheritance model
    // A class that cannot serve as an item is not kept; the name falls back to the general model
    // class.
    EXPECT_EQ(models.GetItemClassName(), "TInheritanceModel");
}

TEST_F(World, ModelPropertiesAreReachedByName) {
    TElementModel model;
    EXPECT_TRUE(model.GetNoModelProperties());
    TModelProperties* props = model.GetModelProperties();
    // Reading a property that has no model yet creates one with an empty value. The text returned
    // is the handle of that model, not its value.
    std::string handle = props->GetPropertyAsString("FileName");
    auto* created = dynamic_cast<TPropertyModel*>(ObjectFromHandle(std::stoll(handle)));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetName(), "FileName");
    EXPECT_EQ(created->Value, "");
    props->SetPropertyAsString("Section", "Sestavy");
    EXPECT_EQ(model.GetLastPropertyModel()->Value, "Sestavy");
    // One model came from the read of FileName, the other from the write of Section.
    EXPECT_EQ(props->GetCount(), 2);
    EXPECT_FALSE(model.GetNoModelProperties());
}

// A technology model with two ini-file tool models; the second tool takes its file name from the
// first one along a model link; a third is attached to the technology's ElseTool.
TEST_F(World, ModelLinkCopiesAValueBetweenToolsWhenTheModelIsApplied) {
    auto* techModel = new TToolModel;
    techModel->SetName("volba");
    techModel->ElementClassName = "TSelectTechnology";
    // The new tool model is appended to the technology model, so GetLastTool must be called before
    // the next one is added.
    techModel->SetNewToolName("first");
    TToolModel* first = techModel->GetLastTool();
    first->ElementClassName = "TIniFileTool";
    first->SetNewPropertyName("FileName");
    TPropertyModel* firstFile = first->GetLastPropertyModel();
    firstFile->Value = "Ruxa.ini";
    first->GetModelProperties()->SetPropertyAsString("Section", "Sestavy");

    techModel->SetNewToolName("second");
    TToolModel* second = techModel->GetLastTool();
    second->ElementClassName = "tinifiletool"; // class names ignore case
    second->SetNewPropertyName("FileName");
    TPropertyModel* secondFile = second->GetLastPropertyModel();
    secondFile->LinkOnly = true;
    // No Value is set on this model; on applying, the file name comes from firstFile at the other
    // end of the link.
    secondFile->SetNewSourceLink(firstFile);

    techModel->SetNewToolName("jinak");
    techModel->GetLastTool()->ElementClassName = "TTool";
    techModel->GetLastTool()->AttachToPropertyName = "ElseTool";

    TSelectTechnology tech;
    tech.SetName("volba");
    // The model has to be complete and assigned before ApplyModel, which creates the tools from it
    // in the order their models were added.
    tech.SetSelfModel(techModel);
    tech.ApplyModel();

    ASSERT_EQ(tech.ToolCount(), 3);
    auto* t1 = dynamic_cast<TIniFileTool*>(tech.GetTool(0));
    auto* t2 = dynamic_cast<TIniFileTool*>(tech.GetTool(1));
    ASSERT_TRUE(t1 && t2);
    EXPECT_EQ(t1->GetName(), "first");
    EXPECT_EQ(t1->GetFileName(), "Ruxa.ini");
    EXPECT_EQ(t1->Section, "Sestavy");
    EXPECT_EQ(t2->GetFileName(), "Ruxa.ini"); // through the link
    EXPECT_EQ(t2->Section, "");
    // The attached tool is both the third in the tool list and the ElseTool, one object reached in
    // two ways.
    EXPECT_EQ(tech.GetElseTool(), tech.GetTool(2));
    EXPECT_EQ(t1->GetSelfModel(), first);
    // Applying ties model and tool in both directions, and a property model refers to the tool
    // that has the property. StoreToModel below reads the values back along these ties.
    EXPECT_EQ(first->ModelledElement(), t1);
    EXPECT_EQ(firstFile->ModelledElement(), t1);

    // Storing writes the tools' present values back into their models.
    t1->Section = "Vypoctene LHC";
    tech.StoreToModel();
    EXPECT_EQ(first->GetModelProperties()->PropertyModel("Section")->Value, "Vypoctene LHC");
    // This model started without a value; storing fills it with the file name the second tool
    // received through the link.
    EXPECT_EQ(secondFile->Value, "Ruxa.ini");
    // Queued messages are handled here, while tech and its models still exist; TearDown runs after
    // these locals are gone.
    messageQueue().drain();
}

TEST_F(World, ElementLinkAddsTheElementOnce) {
    // An element model's link to another element model: the first modelled element is added to
    // the second when it does not hold it yet.
    TOwnerEntity holder, target;
    holder.SetName("a");
    target.SetName("b");
    auto* ma = new TElementModel;
    ma->SetName("a");
    ma->ElementClassName = "TOwnerEntity";
    auto* mb = new TElementModel;
    mb->SetName("b");
    mb->ElementClassName = "TOwnerEntity";
    // Each entity holds its own model as its first element, which is why the added holder later
    // stands at index 1 and the count is 2.
    holder.SetNextElement(ma);
    target.SetNextElement(mb);
    ma->SetNewDestinationLink(mb);
    auto* link = dynamic_cast<TModelLink*>(ma->GetLinks()->GetElement(0));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetSource(), ma);
    EXPECT_EQ(link->GetDestination(), mb);
    ApplyModelLink(link);
    // The second call finds holder already in target and adds nothing.
    ApplyModelLink(link);
    EXPECT_EQ(target.IndexOf(&holder), 1);
    EXPECT_EQ(target.GetCount(), 2);
    // holder lives on the stack and target is destroyed before it, so target must let go of it
    // first.
    target.SetElementToRemove(&holder);
}

} // namespace
} // namespace ruxa
