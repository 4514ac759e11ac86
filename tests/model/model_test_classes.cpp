/*
 * Binds the model tests' element and set classes to the class registry. DeclareProperties
 * publishes a class's fields under their text names, and the two set constructors choose the
 * element class they hold and its name prefix. registerModelTestClasses then makes all six known
 * by name, after the model's own classes, and fixtures call it before they build a tree.
 */
#include "model_test_classes.h"

#include "framework/kadex_classes.h"
#include "model/model_classes.h"

namespace ruxa::testing {

int gLiveTestElements = 0;

namespace {
constexpr const char* kUnit = "ModelTests";
}

RUXA_DEFINE_CLASS(TTestUnit, TObecnyLesniPrvek, kUnit)
void TTestUnit::DeclareProperties(ClassBuilder& b) {
    b.Integer("LHC_KOD", &TTestUnit::LHC_KOD);
}

RUXA_DEFINE_CLASS(TTestDilec, TObecnyLesniPrvek, kUnit)
void TTestDilec::DeclareProperties(ClassBuilder& b) {
    b.String("DIL", &TTestDilec::DIL);
}

RUXA_DEFINE_CLASS(TTestDilecMN, TLesniMnozina, kUnit)
void TTestDilecMN::DeclareProperties(ClassBuilder&) {}
TTestDilecMN::TTestDilecMN() {
    SetElementClass(TTestDilec::StaticClass());
    PredponaName = "DIL";
}

RUXA_DEFINE_CLASS(TTestEtaz, TObecnyLesniPrvek, kUnit)
void TTestEtaz::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TTestRadek, TObecnyLesniPrvek, kUnit)
void TTestRadek::DeclareProperties(ClassBuilder& b) {
    b.String("PSK", &TTestRadek::PSK);
    b.Integer("ODD", &TTestRadek::ODD);
    b.Float("ZAST", &TTestRadek::ZAST);
}

RUXA_DEFINE_CLASS(TTestRadekMN, TLesniMnozina, kUnit)
void TTestRadekMN::DeclareProperties(ClassBuilder&) {}
TTestRadekMN::TTestRadekMN() {
    SetElementClass(TTestRadek::StaticClass());
    PredponaName = "RAD";
}

void registerModelTestClasses() {
    registerModelClasses();
    // A class already found under its name is skipped, so the fixtures can call this in every
    // SetUp without registering a class twice.
    for (ClassRef c : {TTestUnit::StaticClass(), TTestDilec::StaticClass(), TTestDilecMN::StaticClass(),
                       TTestEtaz::StaticClass(), TTestRadek::StaticClass(), TTestRadekMN::StaticClass()})
        if (!FindKadexClass(c->name)) RegisterKadexClass(c);
}

} // namespace ruxa::testing
