#pragma once
// The environment of the act and prescription tests: the demonstration
// department (123001) with the data module started as the program starts it
// (dataset handlers, required-field table), the inspector "Петренко А.В."
// identified, the school "1721001" (object 1) current in OBJ, and helpers
// that write inspections, acts, prescriptions and their items directly.
//
// The violation items editor is replaced by a stand-in ("Tact_meropr_form")
// that records the context it was opened in and runs what a test gives it.
#include "platform/db/dataset.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class TDataModule1;

namespace acttest {

constexpr int kOwn = 123001;
constexpr int kNeighbour = 123002;
inline const QString kSchool = QStringLiteral("1721001");   // object 1
inline const QString kSchool2 = QStringLiteral("1721002");  // object 2
inline const QString kInspector = QStringLiteral("Петренко А.В.");

struct InspectionSpec {
    int uni = 0;
    int typNadzor = 1;
    int tipP = 1;
    QVariant nom = 15;
    QDate datBeg = QDate(2014, 5, 5);
    QString podObj;
    QString fam = QStringLiteral("Шевченко О.И.");
    QString codIdent = kSchool;
    int raion = kOwn;
    QDate datF;
};

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TDataModule1& dm() { return *dm_; }
    ui::ScriptedMessages& messages() { return env_->messages(); }
    QStringList spravki() const { return env_->messages().texts(ui::MessageKind::Spravka); }
    QStringList warnings() const { return env_->messages().texts(ui::MessageKind::Warning); }
    QStringList errors() const { return env_->messages().texts(ui::MessageKind::Error); }
    QStringList questions() const { return env_->messages().texts(ui::MessageKind::Question); }
    void answer(std::initializer_list<bool> yesNo);

    // A write committed at once.
    void exec(const QString& sql, const QVariantMap& params = {});
    // DDL or PSQL as written, committed.
    void execRaw(const QString& sql);
    // The first value of a selection (invalid when there is no row).
    QVariant value(const QString& sql, const QVariantMap& params = {});
    qint64 count(const QString& sql, const QVariantMap& params = {}) { return value(sql, params).toLongLong(); }

    // An inspection (with its covered object) written directly; returns its UNI.
    int addInspection(InspectionSpec s);
    // PROV_OBS on that inspection, OBJ on its object, as the inspection card leaves them.
    void openInspection(int uni, int raion = kOwn);
    // An act of the inspection; returns its UNI.
    int addAct(int inspection, const QDate& dat, const QVariant& kolM = {}, int typNadzor = 1);
    // n items of an act numbered 1..n.
    void addActItems(int act, int n, int raion = kOwn);
    // A prescription of the inspection; returns its UNI.
    int addPrescription(int inspection, const QVariantMap& columns = {});
    // n measures of a prescription, the first `done` of them with DATE_VIP.
    void addMeasures(int prescription, int n, int done = 0, const QDate& doneOn = QDate(2014, 6, 1),
                     int raion = kOwn);

    // The stand-in items editor: what it does when opened (Global.Tag is recorded).
    std::function<void()> editorRuns;
    QList<int> editorTags;

    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm_ = nullptr;
    int nextUni_ = 900;
};

} // namespace acttest
