#pragma once
// The two departments the administrative practice and budget report tests
// count (B's code is the lower one, so that code order and the order of
// insertion differ), both under the demonstration department, and the
// nullable values their rows take.
#include "tests/reports/reportfixture.h"

namespace reptest {

constexpr int kAdmA = 123052;
constexpr int kAdmB = 123051;

// A date column's value: null for no date; a text column's: null for empty.
inline QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }
inline QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

class TwoDepartmentsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure())
            return;
        department(kAdmA, QStringLiteral("ОНД Северного района"));
        department(kAdmB, QStringLiteral("ОНД Южного района"));
    }
    void department(int cod, const QString& name)
    {
        insert(QStringLiteral("DISP_RAION"), {{QStringLiteral("COD"), cod},
                                              {QStringLiteral("NAME"), name},
                                              {QStringLiteral("FULL_NAME"), name},
                                              {QStringLiteral("TIP_BD"), 1},
                                              {QStringLiteral("COD_PREDOK"), kDemo}});
    }
};

} // namespace reptest
