#pragma once
// Models: declarative descriptions of elements. An element model names the class of an element;
// its property models carry values to apply and links along which values and elements travel
// between modelled elements; a tool model also lists the models of the tools a technology
// creates. Inheritance models arrange models in a tree that follows the class hierarchy, so the
// most specific model of a class can be found (the system register's class models are one).

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/element.h"

namespace ruxa {

class TStringListElement;
class TModelItems;

// A node of an inheritance tree: models one class (nil = any class) and holds its sub-models.
class TInheritanceModel : public TOwnerEntity {
    RUXA_CLASS(TInheritanceModel)
    // The sub-models: the first TModelItems among the elements, created and added when missing.
    virtual TModelItems* GetItems();
    virtual bool GetNoItems() const;
    // Inserts Model into the tree below this node (see SetNextItem in models.cpp).
    virtual void SetNextItem(TInheritanceModel* model);
    // Binds the class; a set class also names the model.
    virtual void SetElementClass(ClassRef cls);
    virtual void SetElementClassName(const std::string& name);
    virtual TInheritanceModel* MostSpecificModel(ClassRef cls);
    // Nil for a name that is not registered.
    virtual TInheritanceModel* MostSpecificModelByName(std::string_view name);
    // True without a modelled class; else Cls is the modelled class or a descendant.
    virtual bool AcceptsClass(ClassRef cls) const;

    // NextItem as a property (an object property of the class's own type is declared as TElement).
    void SetNextItemElement(TElement* model) { SetNextItem(dynamic_cast<TInheritanceModel*>(model)); }
    void AddItem(TInheritanceModel* model);
    TInheritanceModel* ItemAt(int index);
    ClassRef ElementClass() const { return class_; }
    std::string GetElementClassName() const { return class_ ? class_->name : std::string(); }

protected:
    TModelItems* findItems() const;
    ClassRef class_ = nullptr;
};

// The sub-models of an inheritance model; always named "ITEMS".
class TModelItems : public TEnvelopeEntity {
    RUXA_CLASS(TModelItems)
    std::string GetName() const override { return "ITEMS"; }
};

// The root of an inheritance tree, with a current item and an error code of the last lookup:
// 0 none, 1 no model accepts the class, 2 the class name is not registered, 3 no current item.
class TInheritanceModelEntity : public TInheritanceModel {
    RUXA_CLASS(TInheritanceModelEntity)
    virtual std::string GetActualClassName();
    virtual bool GetIsError() const { return Error > 0; }
    virtual void SetNewClassName(const std::string& name);
    virtual void SetActualClassName(const std::string& name);
    virtual void SetFindClassName(const std::string& name);
    virtual void SetDeleteActualItem(int32_t any);
    virtual ClassRef DefaultItemClass() const;

    std::string GetItemClassName() const { return ItemClass()->name; }
    void SetItemClassName(const std::string& name);
    ClassRef ItemClass() const { return itemClass_ ? itemClass_ : DefaultItemClass(); }
    TInheritanceModel* GetActualItem() const { return ActualItem; }

    int32_t Error = 0;
    TInheritanceModel* ActualItem = nullptr;

protected:
    ClassRef itemClass_ = nullptr; // nil: DefaultItemClass
};

// Presentation of one class in the system register.
class TRegisterClassModel : public TInheritanceModel {
    RUXA_CLASS(TRegisterClassModel)
    std::string Alias;
    int32_t ImageIndex = 0;
    int32_t ImageSelectedIndex = 0;
    std::string Editor;
    std::string Interpret;
    std::string SubClass;
    TOwnerEntity* GetPropertyModels();
    TOwnerEntity* GetShell();
};

class TRegisterClassModels : public TInheritanceModelEntity {
    RUXA_CLASS(TRegisterClassModels)
    ClassRef DefaultItemClass() const override;
    TInheritanceModel* GetActualClassModel() const { return ActualItem; }
};

// Presentation of one property in the system register.
class TRegisterPropertyModel : public TOwnerEntity {
    RUXA_CLASS(TRegisterPropertyModel)
    std::string Alias;
    int32_t ImageIndex = 0;
    std::string Editor;
};

// The world's "System register": named settings lists and the class models.
class TSystemRegister : public TOwnerEntity {
    RUXA_CLASS(TSystemRegister)
    TStringListElement* GetImages();        // "IMAGES"
    TStringListElement* GetCursors();       // "CURSORS"
    TRegisterClassModels* GetClassModels(); // "CLASS MODELS"
};

// The world's "Object model", under which data modules keep their model elements.
class TObjectModel : public TOwnerEntity {
    RUXA_CLASS(TObjectModel)
};

// A property model: named as the property; Value is applied unless LinkOnly.
class TPropertyModel : public TOwnerEntity {
    RUXA_CLASS(TPropertyModel)
    // The element the model describes.
    virtual TElement* ModelledElement();

    TOwnerEntity* GetLinks(); // "LINKS", created on first use
    bool GetNoLinks() const;
    void SetNewSourceLink(TElement* source);
    void SetNewDestinationLink(TElement* destination);

    bool LinkOnly = false;
    std::string Alias;
    std::string Value;

protected:
    TOwnerEntity* findLinks() const;
};

// The property models of an element model. Its property access by name reaches the property
// models: reading answers the handle of the model of that name, writing sets its Value; a
// missing model is created.
class TModelProperties : public TOwnerEntity {
    RUXA_CLASS(TModelProperties)
    TPropertyModel* PropertyModel(std::string_view name);
    std::string GetPropertyAsString(std::string_view name) const override;
    bool SetPropertyAsString(std::string_view name, const std::string& text) override;
};

// An element model: named as the modelled element, it names the element's class.
class TElementModel : public TPropertyModel {
    RUXA_CLASS(TElementModel)
    // Among its owners, the first named as the model whose class is ElementClassName.
    TElement* ModelledElement() override;

    TModelProperties* GetModelProperties(); // "PROPERTIES"
    TOwnerEntity* GetModelElements();       // "ELEMENTS"
    TStringListElement* GetImages();        // "IMAGES"
    // These create nothing.
    bool GetNoModelProperties() const;
    bool GetNoModelElements() const;
    bool GetNoImages() const;
    // The property models, in order (nil when there are none yet; creates nothing).
    TModelProperties* FindModelProperties() const;
    void SetNewPropertyName(const std::string& name);
    TPropertyModel* GetLastPropertyModel() const;
    void SetNewElementName(const std::string& name);
    void SetNewImage(const std::string& value);

    int32_t ImageIndex = 0;
    std::string ElementClassName;
    std::string Comment;
    std::string AttachToPropertyName;
};

// A tool model: also the models of the tools a technology creates.
class TToolModel : public TElementModel {
    RUXA_CLASS(TToolModel)
    TOwnerEntity* GetModelTools(); // "TOOLS"
    TOwnerEntity* FindModelTools() const;
    bool GetNoModelTools() const;
    void SetNewToolName(const std::string& name);
    TToolModel* GetLastTool() const;
    TElement* GetLastToolElement() const;

    bool DynamicTool = false;
    std::string ShortCut;
};

// A link between a property model and an element; it holds its target as its only element.
class TModelLink : public TOwnerEntity {
    RUXA_CLASS(TModelLink)
    virtual TElement* GetDestination();
    virtual TElement* GetSource();
    // Releases everything held, then holds the target.
    void SetLinkTarget(TElement* target);
    TElement* Target() const;
};

// Source = its target; destination = the property model above it.
class TSourceModelLink : public TModelLink {
    RUXA_CLASS(TSourceModelLink)
    TElement* GetDestination() override;
    TElement* GetSource() override;
};

// Destination = its target; source = the property model above it.
class TDestinationModelLink : public TModelLink {
    RUXA_CLASS(TDestinationModelLink)
    TElement* GetDestination() override;
    TElement* GetSource() override;
};

// Moves a value or an element along a link: a property source gives the text of its property of
// the modelled element, an element source the modelled element's handle; a property destination
// takes the text into its property, an element destination (an entity) takes the element.
void ApplyModelLink(TModelLink* link);

} // namespace ruxa
