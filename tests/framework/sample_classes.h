#pragma once
// Small classes with one published property of every kind, for the framework tests.

#include <cstdint>
#include <string>

#include "framework/element.h"

namespace ruxa::testing {

enum class Level : uint8_t { Low, Middle, High };

// Counts its destructions, so a test sees exactly which elements were freed.
class TProbe : public TOwnerElement {
    RUXA_CLASS(TProbe)
    ~TProbe() override { ++destroyed; }
    static int destroyed;
};

class TProbeEntity : public TOwnerEntity {
    RUXA_CLASS(TProbeEntity)
    ~TProbeEntity() override { ++destroyed; }
    static int destroyed;
};

class TSample : public TOwnerEntity {
    RUXA_CLASS(TSample)
    int32_t Number = 7;
    double Amount = 1.5;
    std::string Label = "abc";
    char Letter = 'q';
    bool Flag = false;
    Level Grade = Level::Low;
    uint32_t Options = 0; // a set of Red, Green, Blue
    TProbe* Link = nullptr;

    std::string GetLabel() const { return Label; }
    void SetLabel(const std::string& v) { Label = v; }
    int32_t GetDouble() const { return Number * 2; }
    bool IsLabelStored() const { return Label != "abc"; }
};

// Adds one property and declares Label again (it keeps its inherited position).
class TSampleChild : public TSample {
    RUXA_CLASS(TSampleChild)
    int32_t Extra = 0;
};

} // namespace ruxa::testing
