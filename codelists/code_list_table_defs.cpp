#include "codelists/code_list_table_defs.h"

#include "platform/text.h"

namespace ruxa {

namespace {

// The abbreviated statute table falls back to the full one.
constexpr const char* fallbackOf(std::string_view property) {
    return property == "tb_ZVL_StatZkr" ? "ZVL_STAT.DB" : "";
}

const CodeTableDef kTables[] = {
#define RUXA_LAZY_ROW(name, file, fields) {#name, file, fallbackOf(#name), fields},
#define RUXA_LOADED_ROW(name, fields) {#name, "", "", fields},
    RUXA_LAZY_CODE_TABLES(RUXA_LAZY_ROW) RUXA_LOADED_CODE_TABLES(RUXA_LOADED_ROW)
#undef RUXA_LAZY_ROW
#undef RUXA_LOADED_ROW
};
static_assert(sizeof kTables / sizeof kTables[0] == kCodeTableCount);

constexpr CodeWrapperDef row(const char* property, CodeTable table, const char* key, const char* element) {
    bool drevCis = std::string_view(property) == "Tb_DrevCisClass";
    return {property, table,
            key,      drevCis ? "CKOD" : key,
            element,  std::string_view(property) == "Tb_Mel_DrevClass"};
}

const CodeWrapperDef kWrappers[] = {
#define RUXA_WRAPPER_ROW(name, table, key, element) row(#name, CodeTable::table, key, element),
    RUXA_CODE_WRAPPERS(RUXA_WRAPPER_ROW)
#undef RUXA_WRAPPER_ROW
};
static_assert(sizeof kWrappers / sizeof kWrappers[0] == kCodeWrapperCount);

} // namespace

const CodeTableDef& codeTableDef(CodeTable t) {
    return kTables[static_cast<int>(t)];
}

const CodeWrapperDef& codeWrapperDef(CodeWrapper w) {
    return kWrappers[static_cast<int>(w)];
}

std::optional<CodeTable> codeTableByName(std::string_view property) {
    for (int i = 0; i < kCodeTableCount; ++i)
        if (sameText(kTables[i].property, property)) return static_cast<CodeTable>(i);
    return std::nullopt;
}

std::optional<CodeWrapper> codeWrapperByName(std::string_view property) {
    for (int i = 0; i < kCodeWrapperCount; ++i)
        if (sameText(kWrappers[i].property, property)) return static_cast<CodeWrapper>(i);
    return std::nullopt;
}

} // namespace ruxa
