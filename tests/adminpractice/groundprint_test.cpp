// The transfer and refusal documents of a ground printed from the demo
// blanks: the department, the object and the inspector filled in, no token left.
#include "platform/db/dataset.h"
#include "tests/documents/fill_fixture.h"

using namespace fill_tests;

namespace {

// Fills the transfer blank and the refusal blank from one row of OB_POVOD, handed over through a
// DataSource, and searches the resulting text. The row holds only the object's code, so the
// object's name in the text shows that it was looked up.
class GroundPrint : public FillFixture {};

TEST_F(GroundPrint, TheTransferAndRefusalBlanksKeepNoToken)
{
    sql(QStringLiteral("insert into OB_POVOD (ID_RAION, COD, TYP_POVOD, RESHEN, COD_IDENT, FAM, DAT_P, FIO_MES, COD_N) "
                       "values (:R, 1, 4, 2, '1721001', 'Петренко А.В.', '2014-05-06', 'Сидоренко А.П.', 5)"),
        {{QStringLiteral("R"), kRaion}});
    db::Dataset ground(dm1_->IBDatabase_main, dm1_->IBTransaction1, QStringLiteral("OB_POVOD"));
    ground.setSelectSql(QStringLiteral("select * from OB_POVOD where ID_RAION=:R and COD=1"));
    ground.setParam(QStringLiteral("R"), kRaion);
    ground.open();
    // Without a row the blanks would be filled from nothing and the later failures would mislead.
    ASSERT_FALSE(ground.isEmpty());
    db::DataSource source(&ground, QStringLiteral("DS_OB_POVOD"));
    for (const char* k : {"prot_pered_pod", "dap_otkaz"}) {
        SCOPED_TRACE(k);
        const QString kind = QString::fromLatin1(k);
        // Tells a missing blank apart from one that was filled wrongly.
        ASSERT_FALSE(systemBlank(kind).isEmpty());
        const Result r = fill(kind, &source, kind);
        EXPECT_EQ(tokensIn(r.text), QStringList()) << r.text.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("МБОУ СОШ № 47")));
        EXPECT_TRUE(r.text.contains(QStringLiteral("Петренко")));
    }
}

} // namespace
