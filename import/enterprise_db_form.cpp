/*
 * Opens and closes the enterprise database connection of a form and reads names from its code
 * tables. Each form enters itself in a shared set while it lives, so that
 * DisconnectEnterpriseForms can reach it. The lookups never connect by themselves: without a
 * connection they return the placeholder for a missing name.
 */
#include "import/enterprise_db_form.h"

#include <set>

#include "codelists/enterprise_db.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace {

std::set<TFOraQst*>& liveForms() {
    static std::set<TFOraQst*> forms;
    return forms;
}

} // namespace

TFOraQst::TFOraQst() {
    liveForms().insert(this);
}

TFOraQst::~TFOraQst() {
    // Members are destroyed in reverse order, the connection before Qu_ODD, so the cursor has to
    // be closed here first.
    Disconnect();
    liveForms().erase(this);
}

bool TFOraQst::Connect() {
    if (connected()) return true;
    // A connection the server dropped still holds the fixed name: it goes before a new one opens.
    Disconnect();
    const SqlAlias alias = readAlias(kEnterpriseAlias);
    LoginEntries entries{
        kEnterpriseAlias, alias.userName.empty() ? kEnterpriseDefaultUser : alias.userName, {}};
    database_ = connectWithLogin(entries, aliasFilePath(), kEnterpriseConnection);
    if (!database_) dialogs().showMessage(import_messages::EnterpriseNotOpened());
    // Asks the connection itself, so an object that is not open counts as a failure.
    return connected();
}

void TFOraQst::Disconnect() {
    // The cursor reads through the connection and closes before it. With nothing open this still
    // runs, as on the first Connect().
    Qu_ODD.close();
    database_.reset();
}

bool TFOraQst::connected() const {
    return database_ && database_->isOpen();
}

namespace {

std::string lookupName(SqlConnection* connection, const EnterpriseNameLookup& lookup) {
    if (!connection) return EnterpriseMissingName(lookup.code);
    std::vector<SqlValue> values;
    // Key values are passed apart from the SQL text, in the order of lookup.keys.
    for (const auto& key : lookup.keys) values.emplace_back(key.second);
    try {
        QSqlQuery q = connection->run(EnterpriseLookupSql(lookup), values);
        if (q.next()) return SqlRow(q, lookup.table).text(lookup.nameColumn);
    } catch (const SqlError&) {
        // A code table that cannot be read names nothing.
    }
    return EnterpriseMissingName(lookup.code);
}

} // namespace

std::string TFOraQst::LookupForestManager(const std::string& code) {
    // LHC_ID must already name the current unit; only the cadastre lookup does without it.
    return lookupName(database_.get(), ForestManagerLookup(LHC_ID, code));
}

std::string TFOraQst::LookupOwner(const std::string& ownerCode, const std::string& ownerKind) {
    return lookupName(database_.get(), OwnerLookup(LHC_ID, ownerCode, ownerKind));
}

std::string TFOraQst::LookupOrgUnit(const std::string& code, const std::string& level) {
    return lookupName(database_.get(), OrgUnitLookup(code, LHC_ID, level));
}

std::string TFOraQst::LookupCadastre(const std::string& code) {
    return lookupName(database_.get(), CadastreLookup(code));
}

void DisconnectEnterpriseForms() {
    // Disconnect() leaves the set unchanged, so the loop may call it; the forms stay registered
    // and can connect again.
    for (TFOraQst* form : liveForms()) form->Disconnect();
}

} // namespace ruxa
