// What a failed write of a table is told as: in a window that edits the table, with what to do
// there; for a write no window asked for, only what failed, its caller saying what to do.

#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "platform/platform_messages.h"

namespace ruxa {
namespace {

using Fault = db::DbError::Fault;

TEST(WriteFailure, IsToldWithTheWindowsAdviceOrWithoutIt) {
    struct Case {
        const char* name;
        db::DbError error;
        std::string inWindow, cause;
    };
    db::DbError refused("zápis odmítnut", "/data/LHC.DB");
    refused.writeReason = "na disku není dost místa";
    db::DbError damaged("poškozený", "/data/LHC.DB", Fault::Unreadable);
    damaged.reason = "chybná hlavička";
    const std::string notWritten = "Tabulku LHC.DB nelze zapsat: na disku není dost místa.";
    const Case cases[] = {
        {"held by another program", db::DbError("drží", "/data/LHC.DB", Fault::Busy),
         platform_messages::TableBusy("LHC.DB"),
         "Tabulku LHC.DB právě drží otevřenou jiné okno nebo program."},
        {"changed by another program", db::DbError("změněno", "/data/LHC.DB", Fault::ChangedElsewhere),
         platform_messages::TableChangedElsewhere("LHC.DB"), "Tabulku LHC.DB mezitím změnil jiný program."},
        {"damaged", damaged, platform_messages::TableDamaged("LHC.DB", "chybná hlavička"),
         "Tabulku LHC.DB nelze přečíst, soubor je poškozený. (chybná hlavička)"},
        {"missing", db::DbError("chybí", "/data/LHC.DB", Fault::Missing),
         platform_messages::TableMissing("LHC.DB"), "Tabulka LHC.DB neexistuje."},
        {"refused by the system", refused, notWritten, notWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::writeFailureMessage(c.error), c.inWindow);
        EXPECT_EQ(db::writeFailureCause(c.error), c.cause);
        // The window's text is the cause and what to do there.
        EXPECT_EQ(c.inWindow.rfind(c.cause.substr(0, c.cause.find(" (")), 0), 0u) << c.inWindow;
    }
}

} // namespace
} // namespace ruxa
