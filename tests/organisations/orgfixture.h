#pragma once
// A department with a small register of organisations for the register's
// tests: the program environment over the demonstration data, the data
// module started, the inspector "1111" identified, the references the
// fixture needs (where the demonstration data lacks them), and
// organisations with known numbers.
#include "platform/db/dataset.h"
#include "tests/support/appenv.h"

#include <QString>
#include <QVariantMap>
#include <memory>

class QDialog;

namespace orgtest {

// Codes of the fixture's organisations (department 123001 unless said).
enum : int {
    kZveroboy = 900001,  // legal entity, type 7, head, phones, address, additional activities
    kTeploset = 900002,  // АО "Теплосеть 100%": quotes and a percent sign in the name
    kDecoy = 900003,     // ООО "Теплосеть 1005": what an unescaped pattern would also match
    kOrlov = 900004,     // entrepreneur (kind 6), 12-digit INN
    kArtagnan = 900005,  // ООО "Д'Артаньян": a single quote; type 20; written by another user
    kHospital = 900006,  // kind 5, no type of organisation
    kOtherDept = 900007, // department 123002
    kMontazh = 900008,   // with licences; planner of fire automatics
    kFree = 900009,      // named nowhere
};

// A valid INN: the given 9 (or 10) leading digits completed with their check digit(s).
QString validInn(const QString& leading);

class OrgEnv {
public:
    OrgEnv();
    ~OrgEnv();
    testing_support::AppEnv& env() { return *env_; }
    ui::ScriptedMessages& messages() { return env_->messages(); }

    // The fixture's INNs by organisation code.
    static QString innOf(int cod);
    // The inspector's short name as identification gives it.
    const QString& inspector() const { return inspector_; }

    // Identifies as the user of that password (Global as after the login dialog).
    static void login(const char* password);

    // Runs a write through the data module, committed at once.
    void exec(const QString& sql, const QVariantMap& params = {});
    // Reads the first value of a selection through a connection of its own
    // (what another user sees); an invalid value when there is no row.
    QVariant otherConnection(const QString& sql, const QVariantMap& params = {}, bool documents = false);

    // Inserts an organisation of department 123001 with the inspector as author.
    void addOrganisation(int cod, const QString& name, const QString& inn, int vid = 4, int type = 7);

private:
    void seedReferences();
    void seedOrganisations();

    std::unique_ptr<testing_support::AppEnv> env_;
    QString inspector_;
};

} // namespace orgtest
