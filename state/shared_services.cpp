// The small services over the state that the computation, the views and the export share; they
// are declared with the state (shell_state.h).

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "state/shell_state.h"
#include "state/state_messages.h"

namespace ruxa {

std::string RuxaIniPath() {
    const std::string& work = glo().WorkDir;
    return work.empty() ? std::string() : joinPath(work, "Ruxa.ini");
}

std::string DiagnosticsFolderPath() {
    return joinPath(userDataDir(), "prumzakm");
}

// The flag is read at each call, so the same request can get the other text once a computation
// starts or ends.
void ShowNotComputedMessage() {
    dialogs().showMessage(glo().ComputationRunning ? state_messages::ComputationRunning()
                                                   : state_messages::NotComputed());
}

// Both arrays use the same positions: 0 the commercial forest, 1 to 3 the §7 labels, 4 a total, 5
// to 15 the §8 labels, 16 a second total. A change of order or number must be made in both arrays
// and in the count 17 below.
std::vector<std::string> CategoryLabelTexts(bool german) {
    static const char* const kCzech[17] = {"Les hospodářský",
                                           "§7 odst.1 písm.a)",
                                           "§7 odst.1 písm.b)",
                                           "§7 odst.1 písm.c)",
                                           "Celkem",
                                           "§8 odst.1 písm.a)",
                                           "§8 odst.1 písm.b)",
                                           "§8 odst.1 písm.c)",
                                           "§8 odst.2 písm.a)",
                                           "§8 odst.2 písm.b)",
                                           "§8 odst.2 písm.c)",
                                           "§8 odst.2 písm.d)",
                                           "§8 odst.2 písm.e)",
                                           "§8 odst.2 písm.f)",
                                           "§8 odst.2 písm.g)",
                                           "§8 odst.2 písm.h)",
                                           "Celkem"};
    static const char* const kGerman[17] = {
        "Wirtschaftswald", "§7 Abs.1 bst.a)", "§7 Abs.1 bst.b)", "§7 Abs.1 bst.c)", "Gesamt",
        "§8 Abs.1 bst.a)", "§8 Abs.1 bst.b)", "§8 Abs.1 bst.c)", "§8 Abs.2 bst.a)", "§8 Abs.2 bst.b)",
        "§8 Abs.2 bst.c)", "§8 Abs.2 bst.d)", "§8 Abs.2 bst.e)", "§8 Abs.2 bst.f)", "§8 Abs.2 bst.g)",
        "§8 Abs.2 bst.h)", "Gesamt"};
    const char* const* labels = german ? kGerman : kCzech;
    return std::vector<std::string>(labels, labels + 17);
}

// The labels do not follow GermanCaptions by themselves; call this again after changing it. An
// existing vector is refilled in place, so a pointer to the vector stays valid.
void FillCategoryLabels() {
    ShellState& g = glo();
    if (!g.CategoryLabels)
        g.CategoryLabels = std::make_unique<std::vector<std::string>>(CategoryLabelTexts(g.GermanCaptions));
    else
        *g.CategoryLabels = CategoryLabelTexts(g.GermanCaptions);
}

// The first entry starting with "2" wins wherever it stands: "32e", "21a" gives "21a". Otherwise
// the first entry counts: "32a", "31b" gives "32a". No entries give an empty code. Code is cleared
// before the entries are read, so it must not refer to one of them.
void StandCategoryCode(const std::vector<std::string>& categoryEntries, std::string& Code) {
    Code.clear();
    bool first = true;
    for (const std::string& entry : categoryEntries) {
        std::string k = lowerCase(trim(entry));
        if (!k.empty() && k[0] == '2') {
            Code = k;
            return;
        }
        // The first entry is taken even when it is blank, and then only a code starting with "2"
        // can replace it.
        if (first) {
            Code = k;
            first = false;
        } else if (glo().NationalParkEdition && k == "31c" && (Code == "31a" || Code == "31b")) {
            // In the national park edition "31c" outranks a leading "31a" or "31b": "31a", "31c"
            // gives "31c", while without that edition it stays "31a".
            Code = k;
        }
    }
}

} // namespace ruxa
