#include "codelists/forms/enterprise_db_form.h"

#include <QSqlError>
#include <QSqlRecord>

namespace ruxa {

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TFormQuery::TFormQuery(QString name, QString databaseName, QString sql)
    : name_(std::move(name)), databaseName_(std::move(databaseName)), sql_(std::move(sql)) {}

bool TFormQuery::open(const QVector<QVariant>& parameters) {
    close();
    lastError_.clear();
    QSqlDatabase db = QSqlDatabase::database(databaseName_, false);
    if (!db.isValid() || !db.isOpen()) {
        lastError_ = QStringLiteral("Databáze %1 není připojena.").arg(databaseName_);
        return false;
    }
    query_ = std::make_unique<QSqlQuery>(db);
    query_->setForwardOnly(true);
    if (!query_->prepare(sql_)) {
        lastError_ = query_->lastError().text();
        query_.reset();
        return false;
    }
    for (const QVariant& p : parameters) query_->addBindValue(p);
    if (!query_->exec()) {
        lastError_ = query_->lastError().text();
        query_.reset();
        return false;
    }
    return true;
}

void TFormQuery::close() {
    query_.reset();
}

bool TFormQuery::isActive() const {
    return query_ && query_->isActive();
}

bool TFormQuery::first() {
    return query_ && query_->next();
}

bool TFormQuery::next() {
    return query_ && query_->next();
}

QVariant TFormQuery::value(const QString& column) const {
    if (!query_) return {};
    int i = query_->record().indexOf(column);
    return i < 0 ? QVariant() : query_->value(i);
}

TFOraQst::TFOraQst(EnterpriseDbSettings settings) : settings_(std::move(settings)) {}

TFOraQst::~TFOraQst() {
    Disconnect();
}

bool TFOraQst::Connect() {
    lastError_.clear();
    const QString name = qs(settings_.databaseName);
    if (connected()) return true;
    if (!QSqlDatabase::isDriverAvailable(qs(settings_.driver))) {
        lastError_ = QStringLiteral("Ovladač databáze %1 není k dispozici.").arg(qs(settings_.driver));
        return false;
    }
    std::optional<std::string> password;
    if (settings_.driver != "QSQLITE") {
        password = EnterpriseDbPassword(settings_);
        if (!password) {
            lastError_ = QStringLiteral("Připojení k databázi %1 bylo zrušeno.").arg(name);
            return false;
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(qs(settings_.driver), name);
        db.setDatabaseName(qs(settings_.database));
        if (!settings_.host.empty()) db.setHostName(qs(settings_.host));
        if (settings_.port > 0) db.setPort(settings_.port);
        if (!settings_.connectOptions.empty()) db.setConnectOptions(qs(settings_.connectOptions));
        db.setUserName(qs(settings_.userName));
        bool ok = password ? db.open(qs(settings_.userName), qs(*password)) : db.open();
        if (ok) return true;
        // The driver's text, never the password.
        lastError_ =
            QStringLiteral("Nepodařilo se připojit k databázi %1: %2").arg(name, db.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
    return false;
}

void TFOraQst::Disconnect() {
    for (TFormQuery* q : {&Qu_ODD, &Qu_DIL, &Qu_Cisel}) q->close();
    const QString name = qs(settings_.databaseName);
    if (!QSqlDatabase::contains(name)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool TFOraQst::connected() const {
    const QString name = qs(settings_.databaseName);
    return QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen();
}

QSqlDatabase TFOraQst::Qst_Database() const {
    return QSqlDatabase::database(qs(settings_.databaseName), false);
}

std::string TFOraQst::lookupName(const EnterpriseNameLookup& lookup) {
    Qu_Cisel.setDatabaseName(qs(settings_.databaseName));
    Qu_Cisel.close();
    Qu_Cisel.clear();
    Qu_Cisel.setSql(qs(EnterpriseLookupSql(lookup)));
    QVector<QVariant> parameters;
    for (const auto& key : lookup.keys) parameters.push_back(qs(key.second));
    std::string result = EnterpriseMissingName(lookup.code);
    if (Qu_Cisel.open(parameters) && Qu_Cisel.first())
        result = Qu_Cisel.value(qs(lookup.nameColumn)).toString().toStdString();
    Qu_Cisel.close();
    return result;
}

std::string TFOraQst::LookupForestManager(const std::string& code) {
    return lookupName(ForestManagerLookup(LHC_ID, code));
}

std::string TFOraQst::LookupOwner(const std::string& ownerCode, const std::string& ownerKind) {
    return lookupName(OwnerLookup(LHC_ID, ownerCode, ownerKind));
}

std::string TFOraQst::LookupOrgUnit(const std::string& code, const std::string& level) {
    return lookupName(OrgUnitLookup(code, LHC_ID, level));
}

std::string TFOraQst::LookupCadastre(const std::string& code) {
    return lookupName(CadastreLookup(code));
}

} // namespace ruxa
