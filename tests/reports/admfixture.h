#pragma once
// Hand-built administrative cases for the tests of form 3-GPN and of the
// administrative practice form: two departments with their inspectors, and
// inserts of cases, grounds, case records and representations that fill in
// what a test does not name.
#include "tests/reports/reportfixture.h"

#include <QDateTime>
#include <initializer_list>
#include <utility>

namespace reptest {

// Columns of a row to insert: {{"COD_N", 5}, {"LISO", kLegal}}.
using Row = std::initializer_list<std::pair<const char*, QVariant>>;
QVariantMap cols(Row row);
// An exact amount of money from kopecks.
QVariant money(qint64 kopecks);

// Kinds of offender as stored.
inline const QString kCitizen = QStringLiteral("Гражданское лицо");
inline const QString kOfficial = QStringLiteral("Должностное лицо");
inline const QString kLegal = QStringLiteral("Юридическое лицо");
inline const QString kEntrepreneur = QStringLiteral("Индивид. предпр.");

class AdmCasesTest : public ReportsTest {
protected:
    // B's code is the lower one, so that code order and insertion order differ.
    static constexpr int kA = 123062; // "ОНД Северного района", head Соколов (an inspector of A)
    static constexpr int kB = 123061; // "ОНД Южного района", head Кравец (no such inspector)

    void SetUp() override;

    void department(int cod, const QString& name, const QString& head);
    void inspector(int raion, const char* password, const char* fam, const char* name, const char* otch,
                   const char* dolg, const char* zvan, const char* tel);
    // A case of OB_ADMPR: UNI and NOM numbered, fire supervision, unless given.
    int adm(int raion, QVariantMap columns);
    // A ground of OB_POVOD registered at the moment given.
    void ground(int raion, int reshen, const QDateTime& registered, const QVariant& uni = {}, int typPovod = 1,
                int supervision = 1);
    // A record of OB_ADMDELO of the case.
    void caseRecord(int raion, int caseUni);
    // A representation or letter of OB_PRED.
    void letter(int raion, int kind, const QDate& sent, int supervision = 1);

    int uni_ = 1000;
    int ground_ = 0;
    int record_ = 0;
    int letter_ = 0;
};

} // namespace reptest
