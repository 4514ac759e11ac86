#pragma once
// Small forest classes for the model tests: a unit header, sub-compartments in a set with the
// prefix "DIL", a storey that such a set refuses, and rows with a text, an integer and a number.
// Every one counts its live instances, so a test sees exactly what was freed.

#include <cstdint>
#include <string>

#include "model/forest_set.h"

namespace ruxa::testing {

// Live instances of the test classes below.
extern int gLiveTestElements;

class TTestUnit : public TObecnyLesniPrvek {
    RUXA_CLASS(TTestUnit)
    TTestUnit() { ++gLiveTestElements; }
    ~TTestUnit() override { --gLiveTestElements; }
    int32_t LHC_KOD = 0;
};

class TTestDilec : public TObecnyLesniPrvek {
    RUXA_CLASS(TTestDilec)
    TTestDilec() {
        ++gLiveTestElements;
        Puvodni_oznaceni = kNewElementMark;
    }
    ~TTestDilec() override { --gLiveTestElements; }
    bool GetMaSmazany() const override { return WaitsDeleted; }
    std::string DIL;
    bool WaitsDeleted = false;
};

class TTestDilecMN : public TLesniMnozina {
    RUXA_CLASS(TTestDilecMN)
    TTestDilecMN();
};

class TTestEtaz : public TObecnyLesniPrvek {
    RUXA_CLASS(TTestEtaz)
    TTestEtaz() { ++gLiveTestElements; }
    ~TTestEtaz() override { --gLiveTestElements; }
};

class TTestRadek : public TObecnyLesniPrvek {
    RUXA_CLASS(TTestRadek)
    TTestRadek() { ++gLiveTestElements; }
    ~TTestRadek() override { --gLiveTestElements; }
    std::string PSK;
    int32_t ODD = 0;
    double ZAST = 0;
};

class TTestRadekMN : public TLesniMnozina {
    RUXA_CLASS(TTestRadekMN)
    TTestRadekMN();
};

// The model's classes and these, registered once.
void registerModelTestClasses();

} // namespace ruxa::testing
