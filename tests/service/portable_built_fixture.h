#pragma once
// A portable copy built by the program's own build from the demonstration
// department, with documents of two stores the office held at the build, all
// keyed and numbered by the office's own generators and numbering. The copy
// is built once for every test process of a test run (and again when the
// test program changes); each test works on copies of both files, the office
// and the field each drawing keys from its own database's generators, as
// their users' windows draw them.
#include "service/portabletransfer.h"
#include "tests/service/portable_fixture.h"
#include "tests/support/appenv.h"

#include <QTemporaryDir>
#include <memory>
#include <gtest/gtest.h>

namespace portable_testing {

// One of the two databases, reached through one connection of its own.
struct Side {
    QString path;
    db::Database& database() const;
    void disconnect() const;
    // The next value of its generator, as NextGenId takes it.
    qint64 key(const char* generator) const;
    // The next case number of the year (fire supervision), as GetSerialNom gives it.
    int caseNumber(int year) const;
    void exec(const QString& sql, const QVariantMap& params = {}) const;
    QVariant value(const QString& sql, const QVariantMap& params = {}) const;
    QString text(const QString& sql, const QVariantMap& params = {}) const
    {
        return value(sql, params).toString().trimmed();
    }
    int count(const QString& sql, const QVariantMap& params = {}) const { return value(sql, params).toInt(); }
    // A new object of the department (kind 101), as the register's "Новая" and the kind make it.
    QString newObject(const QString& name) const;
    // The object's kind changed: a new number of the kind, carried to every record of it.
    QString changeKind(const QString& number, int kind) const;
    // A document's key by its number (BLANC_NOM, or NOM of a case).
    qint64 act(const QString& number) const;
    qint64 prescription(const QString& number) const;
    qint64 caseOf(int nom, const QString& object) const;

private:
    mutable std::shared_ptr<db::Database> db_;
};

class PortableBuilt : public ::testing::Test {
protected:
    static constexpr int kRaion = testing_support::AppEnv::kDemoRaion;
    // The stores of the department the office held at the build.
    static const QString kStoreA, kStoreB;

    void SetUp() override;
    void TearDown() override;

    struct Carried {
        QString summary, report;
        QStringList clashes;
        portable::TransferCounters counters;
        std::vector<portable::ListRow> rows; // the list as it was ticked
    };
    // Carries the listed documents of the copy (those whose listed number is
    // one of only, when given).
    Carried carry(const QStringList& only = {});
    // The listed documents of the copy: "<table>:<number>".
    QStringList listed() const;
    // What the copy holds that no transfer carries, as the summary names it.
    QStringList leftBehind() const;
    // The number of a store in the database (by its name).
    QString numberOf(const Side& side, const QString& name) const;
    static int year();
    // Parameters with the department as :R.
    QVariantMap with(std::initializer_list<std::pair<const char*, QVariant>> values) const;
    // A count in the office (:R given only where the statement names it).
    int inOffice(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> values = {}) const;
    // A case as the case card makes it in a database: numbered, with its
    // record and violations.
    qint64 newCase(const Side& side, const QString& object, int nom, int violations = 0) const;
    // An act as the act card saves it in a database, with its violations.
    qint64 act(const Side& side, const QString& object, const QString& number, int violations,
               const QVariant& inspection = {}) const;
    // The office's acts of a number.
    int acts(const QString& number) const;

    QTemporaryDir dir_;
    Side office_, field_;
};

} // namespace portable_testing
