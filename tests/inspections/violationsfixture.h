#pragma once
// The violation-items tests' environment: the demonstration department
// (123001) with its objects and the stock references of violations, the data
// module started with its dataset handlers, and helpers that write
// inspections, acts, prescriptions, cases and their items directly, position
// the data module's owner datasets on them and script the pickers.
#include "platform/db/dataset.h"
#include "tests/support/appenv.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

class TDataModule1;

namespace violtest {

constexpr int kOwn = 123001;
// Demonstration objects: codes and classes of functional fire hazard.
inline const QString kSchool = QStringLiteral("1721001");   // VEDOM 15 (Ф4.1)
inline const QString kSchool2 = QStringLiteral("1721002");
inline const QString kKindergarten = QStringLiteral("1711003");
inline const QString kMall = QStringLiteral("4011007");     // 'Торговый центр "Солнечный"'
inline const QString kShop = QStringLiteral("4021008");

// Kinds of the demonstration reference.
constexpr int kKindInstructions = 1;   // group 101 "Организационные"
constexpr int kKindTraining = 2;       // group 101
constexpr int kKindExits = 10;         // group 102 "Эвакуация"
constexpr int kKindPaths = 11;         // group 102
constexpr int kKindExtinguishers = 35; // group 105 "Первичные средства"
constexpr int kGroupOrganisational = 101;
constexpr int kGroupEvacuation = 102;

class ViolationsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TDataModule1& dm() { return *dm_; }
    ui::ScriptedMessages& messages() { return env_->messages(); }
    QStringList spravki() const { return env_->messages().texts(ui::MessageKind::Spravka); }
    QStringList questions() const { return env_->messages().texts(ui::MessageKind::Question); }
    QStringList errors() const { return env_->messages().texts(ui::MessageKind::Error); }

    void exec(const QString& sql, const QVariantMap& params = {});
    QVariant value(const QString& sql, const QVariantMap& params = {});
    qint64 count(const QString& sql, const QVariantMap& params = {}) { return value(sql, params).toLongLong(); }
    // One column of a selection, as text, row by row.
    QStringList column(const QString& sql, const QVariantMap& params = {});

    // An inspection covering the objects (the first is its own); uniPredp: the prescription it controls.
    void addInspection(int uni, const QStringList& objects, int typ = 1, const QVariant& uniPredp = {});
    void addAct(int uni, const QVariant& inspection, const QString& object, int typ = 1,
                const QDate& dat = QDate::currentDate(), int nom = 0);
    void addPrescription(int uni, const QVariant& inspection, const QString& object, int typ = 1,
                         const QDate& deadline = QDate(2030, 6, 1), const QVariant& controlDate = {},
                         const QDate& dat = QDate::currentDate(), int nom = 0);
    void addCase(int uni, const QVariant& inspection, const QString& object, int typ = 1,
                 const QDate& dat = QDate::currentDate(), int nom = 0);
    // An item written directly (key from 9000 up, so it never meets a generator value).
    struct Item {
        int num = 0;
        QVariant kind;      // COD_MEROPR
        QString naimen;
        QString object;     // COD_IDENT
        QVariant dateVip;   // AGS_WORK only
        QString name;       // NAME; the kind's name when empty and the kind is set
        QString fullNameDoc;
        QVariant docCod;
    };
    qint64 addItem(const QString& table, int owner, const Item& item);

    // The owner dataset of a table positioned on a document, and OBJ on the object.
    db::Dataset& positionOwner(const QString& ownerTable, int uni);
    db::Dataset& openObject(const QString& codIdent);

    // Scripted pickers: the kind picker chooses code (nothing: cancelled).
    void scriptKindPicker(std::optional<int> code);
    // The pick list chooses the row of its dataset where field = value.
    void scriptSpravChoice(const QString& field, const QVariant& value);
    void scriptSpravCancel();

    std::unique_ptr<testing_support::AppEnv> env_;
    TDataModule1* dm_ = nullptr;
};

} // namespace violtest
