#pragma once
// The object tests' environment: the demonstration department (123001) with
// its objects ("1721001" is object 1, a school), the data module started with
// its dataset handlers (calculated names), the inspector "1111" identified,
// Global.Tag 9 as the object register leaves it, and small helpers to write
// rows and read them back.
#include "platform/db/dataset.h"
#include "tests/support/appenv.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

class TDataModule1;

namespace objtest {

constexpr int kOwn = 123001;
constexpr int kNeighbour = 123002;
// Demo objects.
constexpr int kSchool = 1;        // "1721001", group 9, NP 1, street 13, dom 92, GO/CHS not supervised
inline const QString kSchoolCode = QStringLiteral("1721001");
constexpr int kHospital = 4;      // "2301004", GO supervised
constexpr int kFactory = 11;      // "1021011", GO and CHS supervised

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TDataModule1& dm() { return *dm_; }
    ui::ScriptedMessages& messages() { return env_->messages(); }
    QStringList spravki() const { return env_->messages().texts(ui::MessageKind::Spravka); }
    QStringList warnings() const { return env_->messages().texts(ui::MessageKind::Warning); }
    QStringList errors() const { return env_->messages().texts(ui::MessageKind::Error); }
    QStringList questions() const { return env_->messages().texts(ui::MessageKind::Question); }

    // A write committed at once.
    void exec(const QString& sql, const QVariantMap& params = {});
    // DDL or PSQL text as written (no parameters), committed.
    void execRaw(const QString& sql);
    // The first value of a selection (invalid when there is no row).
    QVariant value(const QString& sql, const QVariantMap& params = {});
    qint64 count(const QString& sql, const QVariantMap& params = {}) { return value(sql, params).toLongLong(); }
    // OBJ reopened on an object of a department.
    db::Dataset& openObject(int objctCod, int raion = kOwn);
    // A row of a table that names an object: (ID_RAION, key column, column) = (raion, key, value).
    void addRow(const char* table, const char* keyColumn, int key, const char* column, const QVariant& value,
                int raion = kOwn);
    // GEN_OBJCT's next value will be after.
    void setObjectGenerator(qint64 value);
    // NAME of every row of a dataset, from the first.
    QStringList names(db::Dataset& d);

    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm_ = nullptr;
};

} // namespace objtest
