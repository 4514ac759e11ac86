#pragma once
// The data form of the enterprise database: its connection and the queries through which the
// loaders of the enterprise database and of the plan database read it. The form is never shown.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>
#include <string>

#include "codelists/enterprise_db.h"

namespace ruxa {

// A query component: the name of the connection it runs on and its statement. Opening prepares
// the statement on that connection, binds the parameters in order and executes it.
class TFormQuery {
public:
    explicit TFormQuery(QString name, QString databaseName = {}, QString sql = {});

    const QString& name() const { return name_; }
    const QString& databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& databaseName) { databaseName_ = databaseName; }
    const QString& sql() const { return sql_; }
    void setSql(const QString& sql) { sql_ = sql; }
    void clear() { sql_.clear(); }
    // Prepares and executes; false with lastError() set when the statement fails. Also false when
    // no connection of that name is open.
    bool open(const QVector<QVariant>& parameters = {});
    void close();
    bool isActive() const;
    bool first();
    bool next();
    QVariant value(const QString& column) const;
    QString lastError() const { return lastError_; }

private:
    QString name_;
    QString databaseName_;
    QString sql_;
    std::unique_ptr<QSqlQuery> query_;
    QString lastError_;
};

class TFOraQst {
public:
    // Reads nothing and connects nothing yet: the connection opens on Connect().
    explicit TFOraQst(EnterpriseDbSettings settings = {});
    ~TFOraQst();
    TFOraQst(const TFOraQst&) = delete;
    TFOraQst& operator=(const TFOraQst&) = delete;

    QString caption() const { return QStringLiteral("FOraQst"); }
    const EnterpriseDbSettings& settings() const { return settings_; }

    // Opens the connection named by the database name ("Qst_ORAC") with the settings' driver,
    // database and user; the password comes from the protected file or is asked for. False with
    // lastError() when the driver is missing, the user cancels or the server refuses; the password
    // never appears in the error text.
    bool Connect();
    void Disconnect();
    bool connected() const;
    // The connection component: the named connection of the database name (invalid before Connect).
    QSqlDatabase Qst_Database() const;
    QString lastError() const { return lastError_; }

    // The identifier of the current unit in the enterprise database (its column LHC_ID).
    std::string LHC_ID;

    // Name lookups on Qu_Cisel: the name of the first row, or "-" + code + "-" when none.
    std::string LookupForestManager(const std::string& code);
    std::string LookupOwner(const std::string& ownerCode, const std::string& ownerKind);
    std::string LookupOrgUnit(const std::string& code, const std::string& level);
    std::string LookupCadastre(const std::string& code);

    // The query components in the form's order.
    TFormQuery Qu_ODD{"Qu_ODD", "Qst_ORAC"};
    TFormQuery Qu_DIL{"Qu_DIL", "Qst_ORAC"};
    TFormQuery Qu_Cisel{"Qu_Cisel", "Qst_ORAC"};
    TFormQuery QuLHC{"QuLHC", "LHP_ORAC"};
    TFormQuery QuPorost{"QuPorost", "LHP_ORAC"};
    TFormQuery QuPrekryv{"QuPrekryv", "LHP_ORAC"};
    TFormQuery QuPorost_Skup{"QuPorost_Skup", "LHP_ORAC"};
    TFormQuery QuEtaz{"QuEtaz", "LHP_ORAC"};
    TFormQuery QuDrevina{"QuDrevina", "LHP_ORAC"};
    TFormQuery QuSkody{"QuSkody", "LHP_ORAC"};
    TFormQuery QuDrev_Zales{"QuDrev_Zales", "LHP_ORAC"};
    TFormQuery QuBezlesi{"QuBezlesi", "LHP_ORAC"};
    TFormQuery QuJine_Poz{"QuJine_Poz", "LHP_ORAC"};
    TFormQuery Query1{"Query1", "LHP_ORAC"};
    TFormQuery QuNact{"QuNact", "LHP_ORAC"};
    TFormQuery QU_DREVINA{"QU_DREVINA", "LHP_ORAC", "select * from DREVINA"};
    TFormQuery QuDotHS{"QuDotHS"};
    TFormQuery QuMojeMap{"QuMojeMap"};
    TFormQuery QuKtgZvlSt{"QuKtgZvlSt"};
    TFormQuery QuZvl_ST{"QuZvl_ST"};

private:
    std::string lookupName(const EnterpriseNameLookup& lookup);

    EnterpriseDbSettings settings_;
    QString lastError_;
};

} // namespace ruxa
