#include "sample_classes.h"

namespace ruxa::testing {

int TProbe::destroyed = 0;
int TProbeEntity::destroyed = 0;

RUXA_DEFINE_CLASS(TProbe, TOwnerElement, "Tests")
void TProbe::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TProbeEntity, TOwnerEntity, "Tests")
void TProbeEntity::DeclareProperties(ClassBuilder&) {}

RUXA_DEFINE_CLASS(TSample, TOwnerEntity, "Tests")
void TSample::DeclareProperties(ClassBuilder& b) {
    b.Integer("Number", &TSample::Number).Default(7);
    b.Float("Amount", &TSample::Amount);
    b.String("Label", &TSample::GetLabel, &TSample::SetLabel).StoredIf(&TSample::IsLabelStored);
    b.Char("Letter", &TSample::Letter);
    b.Bool("Flag", &TSample::Flag);
    b.Enum("Grade", {"Low", "Middle", "High"}, &TSample::Grade);
    b.Set("Options", {"Red", "Green", "Blue"}, &TSample::Options);
    b.Object("Link", &TSample::Link);
    b.Integer("Double", &TSample::GetDouble).NotStored();
}

RUXA_DEFINE_CLASS(TSampleChild, TSample, "Tests")
void TSampleChild::DeclareProperties(ClassBuilder& b) {
    b.Integer("Extra", &TSampleChild::Extra);
    b.String("Label", &TSampleChild::GetLabel, &TSampleChild::SetLabel);
}

} // namespace ruxa::testing
