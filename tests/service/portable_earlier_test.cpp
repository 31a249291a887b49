// A portable copy built by the release before this one, carried back with
// this one: that build recorded nothing of what the copy was built with but
// the base of its objects, its inspections without an act and its
// prescriptions not under an act. An office document edited in the field
// comes back as that document, never a second time; one that cannot be told
// from a document of the office under the same key is refused in words that
// say so; none is refused with advice that would make a second one.
#include "service/portablebase.h"
#include "tests/service/portable_built_fixture.h"
#include "tests/service/upgrade_fixture.h"

#include <QDate>

using namespace portable_testing;

namespace {

class PortableEarlier : public PortableBuilt {
protected:
    void SetUp() override
    {
        PortableBuilt::SetUp();
        asBuiltEarlier();
    }

    // The copy as the earlier build left it: without the tables recording
    // what it was built with, without the triggers that release did not
    // have, and with its base as that build wrote it (a digest's first eight
    // bytes a column, of every object, every inspection without an act and
    // every prescription not under an act of the department).
    void asBuiltEarlier()
    {
        upgrade_test::downgradeToPreviousRelease(field_.database());
        db::Database& d = field_.database();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::Wait, [&](db::Transaction& t) {
            db::Statement clear(d, t, QStringLiteral("delete from MOBILE_BASE"));
            clear.execute();
            db::Statement add(d, t,
                              QStringLiteral("insert into MOBILE_BASE (TABLE_NAME, PK_ID_RAION, PK_UNI, PRINTS) "
                                             "values (:T, :R, :U, :P)"));
            const std::pair<const char*, const char*> kinds[] = {
                {"OBJCT", "select * from OBJCT where ID_RAION=:R"},
                {"PROV_OB", "select * from PROV_OB P where P.ID_RAION=:R and not exists (select 1 from OB_ACT A "
                            "where A.ID_RAION=P.ID_RAION and A.UNI_PROVERKA=P.UNI)"},
                {"OB_PREDP", "select * from OB_PREDP D where D.ID_RAION=:R and not exists (select 1 from PROV_OB P "
                             "where P.ID_RAION=D.ID_RAION and P.UNI_PREDP=D.UNI and exists (select 1 from OB_ACT A "
                             "where A.ID_RAION=P.ID_RAION and A.UNI_PROVERKA=P.UNI))"},
            };
            for (const auto& [table, sql] : kinds) {
                db::Statement q(d, t, QString::fromLatin1(sql));
                q.setParam(QStringLiteral("R"), kRaion);
                const QString key = QString::fromLatin1(table) == QLatin1String("OBJCT") ? QStringLiteral("OBJCT_COD")
                                                                                       : QStringLiteral("UNI");
                for (q.execute(); !q.eof(); q.next()) {
                    const portable::RowValues row = portable::readRow(q);
                    add.setParam(QStringLiteral("T"), QString::fromLatin1(table));
                    add.setParam(QStringLiteral("R"), kRaion);
                    add.setParam(QStringLiteral("U"), row.value(key));
                    add.setParam(QStringLiteral("P"),
                                 portable::BaseRow(row.names, row.values, portable::Prints::Digest).bytes());
                    add.execute();
                }
            }
        });
        field_.disconnect();
    }

};

// The field corrects an office act's note and one of its violations, an
// office prescription's note and types a payment of the office's case: each
// comes back as the office's document, once, with its items once; what the
// copy cannot tell from the office's own change is named, the office's value
// kept. A second transfer changes nothing.
TEST_F(PortableEarlier, OfficeDocumentsEditedInTheCopyComeBackAsThemselves)
{
    // The copy's keys of the office's documents are the office's.
    const qint64 bare = field_.act(QStringLiteral("ОФИС-А-БЕЗ-ПРОВЕРКИ"));
    const qint64 prescription = field_.prescription(QStringLiteral("ОФИС-П-БЕЗ-ПРОВЕРКИ"));
    const QString caseNumber = field_.text(QStringLiteral("select NOM from OB_ADMPR where ID_RAION=:R"), with({}));
    const qint64 theCase = field_.caseOf(caseNumber.toInt(), numberOf(field_, kStoreA));
    ASSERT_EQ(office_.caseOf(caseNumber.toInt(), numberOf(office_, kStoreA)), theCase);
    field_.exec(QStringLiteral("update OB_ACT set PRIM='уточнено в поле' where ID_RAION=:R and UNI=:U"),
                with({{"U", bare}}));
    field_.exec(QStringLiteral("update ACT_NAR set NAME='нарушение 1 (уточнено)' where ID_RAION=:R and ACT=:A and "
                               "NUM_PP=1"),
                with({{"A", bare}}));
    field_.exec(QStringLiteral("update OB_PREDP set PRIM='уточнено в поле' where ID_RAION=:R and UNI=:U"),
                with({{"U", prescription}}));
    field_.exec(QStringLiteral("update OB_ADMPR set N_PLAT='ПП-17', SUM_PL_1=5000 where ID_RAION=:R and UNI=:U"),
                with({{"U", theCase}}));
    ASSERT_EQ(listed(), (QStringList{QStringLiteral("OB_ACT:ОФИС-А-БЕЗ-ПРОВЕРКИ"), QStringLiteral("OB_ADMPR:") + caseNumber,
                                     QStringLiteral("OB_PREDP:ОФИС-П-БЕЗ-ПРОВЕРКИ")}));

    const auto officeState = [&] {
        return QStringList{
            office_.text(QStringLiteral("select count(*) from OB_ACT where ID_RAION=:R"), with({})),
            office_.text(QStringLiteral("select count(*) from ACT_NAR where ID_RAION=:R"), with({})),
            office_.text(QStringLiteral("select count(*) from OB_PREDP where ID_RAION=:R"), with({})),
            office_.text(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=:R"), with({})),
            office_.text(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R"), with({})),
            office_.text(QStringLiteral("select count(*) from ADMP_NAR where ID_RAION=:R"), with({})),
            office_.text(QStringLiteral("select count(*) from OB_ADMDELO where ID_RAION=:R"), with({})),
        };
    };
    const QStringList before = officeState();
    const Carried c = carry();
    EXPECT_FALSE(c.report.contains(QStringLiteral("не перенес"))) << c.report.toStdString();
    EXPECT_FALSE(c.report.contains(QStringLiteral("измените номер дела"))) << c.report.toStdString();
    EXPECT_EQ(c.counters.actsAdded + c.counters.prescriptionsAdded + c.counters.protocolsAdded, 0)
        << c.report.toStdString();
    EXPECT_EQ(c.counters.actItemsAdded + c.counters.measuresAdded + c.counters.protocolItemsAdded, 0);
    for (const char* number : {"Акт № ОФИС-А-БЕЗ-ПРОВЕРКИ", "Предписание № ОФИС-П-БЕЗ-ПРОВЕРКИ"})
        EXPECT_TRUE(c.report.contains(QStringLiteral(" ") + QString::fromUtf8(number) +
                                      QStringLiteral(" - документ основной базы обновлён по изменениям мобильной базы;")))
            << number << c.report.toStdString();
    // Every document and item of the office once.
    EXPECT_EQ(officeState(), before);
    EXPECT_EQ(acts(QStringLiteral("ОФИС-А-БЕЗ-ПРОВЕРКИ")), 1);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from ACT_NAR where ID_RAION=:R and ACT=:A"), {{"A", bare}}), 2);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_ADMPR where ID_RAION=:R and NOM=:N and NOM_GOD=:Y"),
                       {{"N", caseNumber}, {"Y", year()}}),
              1);
    // The prescription's base tells the field's change from the office's: it arrived.
    EXPECT_EQ(office_.text(QStringLiteral("select PRIM from OB_PREDP where UNI=:U"), {{"U", prescription}}),
              QStringLiteral("уточнено в поле"));
    // Of the act and the case the copy kept no base: the office's values stay, and the summary names them.
    EXPECT_EQ(office_.value(QStringLiteral("select PRIM from OB_ACT where UNI=:U"), {{"U", bare}}), QVariant());
    QStringList clashes = c.clashes;
    clashes.sort();
    EXPECT_EQ(clashes, (QStringList{QStringLiteral("акт № ОФИС-А-БЕЗ-ПРОВЕРКИ, нарушение № 1: NAME"),
                                    QStringLiteral("акт № ОФИС-А-БЕЗ-ПРОВЕРКИ: PRIM"),
                                    QStringLiteral("протокол № ") + caseNumber + QStringLiteral(": N_PLAT, SUM_PL_1")}));
    EXPECT_TRUE(c.summary.contains(QStringLiteral("оставлено как в основной: "))) << c.summary.toStdString();
    EXPECT_EQ(listed(), QStringList{});

    // Nothing more: the same office after a second transfer.
    carry();
    EXPECT_EQ(officeState(), before);
}

// A prescription that the earlier release carried with its act (the act of
// the inspection controlling it) and left marked is the office's own: it is
// carried as a change of that prescription, with its measures once.
TEST_F(PortableEarlier, AControlledPrescriptionLeftMarkedIsTheOfficesOwn)
{
    const QString a = numberOf(field_, kStoreA);
    const qint64 controlled = field_.prescription(QStringLiteral("ОФИС-П-КОНТРОЛЬ"));
    const QVariant inspection = field_.value(QStringLiteral("select UNI from PROV_OB where ID_RAION=:R and UNI_PREDP=:P"),
                                             with({{"P", controlled}}));
    ASSERT_TRUE(inspection.isValid());
    act(field_, a, QStringLiteral("ПОЛЕ-КОНТРОЛЬ"), 1, inspection);
    field_.exec(QStringLiteral("update OB_PREDP set PRIM='проверено в поле' where ID_RAION=:R and UNI=:U"),
                with({{"U", controlled}}));
    const Carried first = carry({QStringLiteral("ПОЛЕ-КОНТРОЛЬ")});
    ASSERT_EQ(first.counters.actsAdded, 1) << first.report.toStdString();
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=:R and PREDP=:P"),
                       {{"P", controlled}}),
              2);
    EXPECT_EQ(office_.text(QStringLiteral("select PRIM from OB_PREDP where UNI=:U"), {{"U", controlled}}),
              QStringLiteral("проверено в поле"));
    // As the earlier release left it: the prescription still marked.
    field_.exec(QStringLiteral("insert into MOBILE_TABLE (TABLE_NAME, PK_ID_RAION, PK_UNI) values ('OB_PREDP', :R, :U)"),
                with({{"U", controlled}}));
    ASSERT_EQ(listed(), QStringList{QStringLiteral("OB_PREDP:ОФИС-П-КОНТРОЛЬ")});

    const Carried c = carry();
    EXPECT_FALSE(c.report.contains(QStringLiteral("не перенес"))) << c.report.toStdString();
    EXPECT_EQ(c.counters.prescriptionsAdded, 0);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from OB_PREDP where ID_RAION=:R and BLANC_NOM=:N"),
                       {{"N", QStringLiteral("ОФИС-П-КОНТРОЛЬ")}}),
              1);
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from AGS_WORK where ID_RAION=:R and PREDP=:P"),
                       {{"P", controlled}}),
              2);
    EXPECT_EQ(listed(), QStringList{});
}

// The office and the field each made an act after the build under the same
// key. One of no inspection cannot be told from the office's: it is refused,
// in words that say so and give no advice that would make a second one, and
// stays marked; one of an inspection that had no act at the build was made
// in the field and is carried as a new act.
TEST_F(PortableEarlier, ADocumentThatCannotBeToldFromTheOfficesIsRefusedInWords)
{
    const QString a = numberOf(field_, kStoreA);
    const QString b = numberOf(field_, kStoreB);
    const QVariant inspectionB = field_.value(
        QStringLiteral("select UNI from PROV_OB where ID_RAION=:R and COD_IDENT=:C"), with({{"C", b}}));
    const qint64 office1 = act(office_, a, QStringLiteral("ОТДЕЛ-1"), 1);
    const qint64 office2 = act(office_, a, QStringLiteral("ОТДЕЛ-2"), 1);
    ASSERT_EQ(act(field_, b, QStringLiteral("ПОЛЕ-1"), 2), office1);
    ASSERT_EQ(act(field_, b, QStringLiteral("ПОЛЕ-2"), 1, inspectionB), office2);

    for (int run = 0; run < 2; ++run) {
        const Carried c = carry();
        EXPECT_TRUE(c.report.contains(
            QStringLiteral(" Акт № ПОЛЕ-1 не перенесён: мобильная база сформирована прежней версией программы, и по ней "
                           "нельзя определить, изменён ли в ней документ основной базы (акт № ОТДЕЛ-1 от ")))
            << c.report.toStdString();
        EXPECT_TRUE(c.report.contains(QStringLiteral("внесите изменения этого документа в основную базу вручную;")))
            << c.report.toStdString();
        EXPECT_EQ(c.counters.actsAdded, run == 0 ? 1 : 0) << c.report.toStdString();
        EXPECT_EQ(c.counters.actsNotAdded, 1);
        EXPECT_EQ(listed(), QStringList{QStringLiteral("OB_ACT:ПОЛЕ-1")});
        EXPECT_EQ(acts(QStringLiteral("ПОЛЕ-1")), 0);
        EXPECT_EQ(acts(QStringLiteral("ПОЛЕ-2")), 1);
        EXPECT_EQ(inOffice(QStringLiteral("select count(*) from ACT_NAR where ID_RAION=:R and ACT=:A"), {{"A", office1}}),
                  1);
        EXPECT_EQ(office_.text(QStringLiteral("select BLANC_NOM from OB_ACT where UNI=:U"), {{"U", office1}}),
                  QStringLiteral("ОТДЕЛ-1"));
        EXPECT_EQ(office_.text(QStringLiteral("select BLANC_NOM from OB_ACT where UNI=:U"), {{"U", office2}}),
                  QStringLiteral("ОТДЕЛ-2"));
    }
    EXPECT_EQ(inOffice(QStringLiteral("select count(*) from ACT_NAR A join OB_ACT D on D.ID_RAION=A.ID_RAION and "
                                      "D.UNI=A.ACT where D.ID_RAION=:R and D.BLANC_NOM='ПОЛЕ-2'")),
              1);
}

} // namespace
