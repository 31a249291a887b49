// The rules of the blank filler that do not depend on a particular blank:
// older token spellings rewritten only as whole tokens, a failed look-up
// reported with the document finished, record values reaching the database as
// parameters, the progress bar, and lists in tables of other shapes.
#include "platform/office/word.h"
#include "tests/documents/fill_fixture.h"

#include <QDialog>
#include <QProgressBar>

using namespace fill_tests;

namespace {

// ---------------------------------------------------------------- older token spellings

TEST(FillLegacyTokens, AreRewrittenOnlyWhereTheyStandAsWholeTokens)
{
    // The strings mix whole tokens with the same letters inside longer words: TEL after a blank or
    // a colon counts, while hotelTEL, AD2B, ED3 and MESTO_ROGD22 do not. Tokens already between #
    // signs have to come through unchanged, so a blank that mixes both spellings is not marked
    // twice.
    const QString body =
        para({"Hotel TEL; тел.:TEL, hotelTEL"}) +
        // split over runs, and already in the current form
        para({"Звонить: T", "E", "L. Текущий: #TEL#, #D_2#"}) +
        para({"Код AD2B и D2-D3; MESTO_ROGD2, #MESTO_ROGD_2#, MESTO_ROGD_2 и MESTO_ROGD22"}) +
        tableXml({{"D3", "ED3"}, {"FIO_PRED1 / FIO_PRED2", "xFIO_PRED1"}});
    const QString header = para({"Тел. TEL, hotel"}) + para({"(TEL)"}) + para({"motel"});
    office::Docx d;
    QString error;
    ASSERT_TRUE(d.openData(makeDocx(body, header), &error)) << error.toStdString();

    // The count covers body and header together. Two TEL in the first paragraph, the one split
    // over three runs, then D2, D3, MESTO_ROGD2 and the bare MESTO_ROGD_2, and D3, FIO_PRED1 and
    // FIO_PRED2 in the table make ten; the header adds two. MESTO_ROGD_2 has its underscore
    // already but still counts, because it lacks the # signs.
    EXPECT_EQ(documents::RewriteLegacyTokens(d), 12);
    // Each table cell reads as a line of its own in text(), which is why the four cells end the
    // expected string as four lines.
    EXPECT_EQ(d.text(), QStringLiteral("Hotel #TEL#; тел.:#TEL#, hotelTEL\n"
                                       "Звонить: #TEL#. Текущий: #TEL#, #D_2#\n"
                                       "Код AD2B и #D_2#-#D_3#; #MESTO_ROGD_2#, #MESTO_ROGD_2#, #MESTO_ROGD_2# и "
                                       "MESTO_ROGD22\n"
                                       "#D_3#\nED3\n#FIO_PRED_1# / #FIO_PRED_2#\nxFIO_PRED1"));
    EXPECT_EQ(d.headerFooterText(), QStringLiteral("Тел. #TEL#, hotel\n(#TEL#)\nmotel"));
    // A second pass finds nothing more.
    EXPECT_EQ(documents::RewriteLegacyTokens(d), 0);
}

TEST(FillLegacyTokens, OnlyCapitalsAreOlderTokensInTheBodyAndInHeadersAlike)
{
    // "TEL" at the edge of a header line is a token; "Tel.", "Tele" and "hotel" are words wherever they stand.
    const QString text = QStringLiteral("Tel. 22-33, Tele, TELE, hotel, TEL, tel, D2, d2, Mesto_Rogd2");
    office::Docx d;
    QString error;
    ASSERT_TRUE(d.openData(makeDocx(para({text}), para({"TEL, факс"}) + para({text})), &error));
    // Two tokens in the body, TEL and D2, and three in the header, the TEL that opens its first
    // line and the same two again, give 5. TELE stays because a letter follows the token, d2 and
    // Mesto_Rogd2 because their case differs.
    EXPECT_EQ(documents::RewriteLegacyTokens(d), 5);
    const QString rewritten = QStringLiteral("Tel. 22-33, Tele, TELE, hotel, #TEL#, tel, #D_2#, d2, Mesto_Rogd2");
    EXPECT_EQ(d.text(), rewritten);
    EXPECT_EQ(d.headerFooterText(), QStringLiteral("#TEL#, факс\n") + rewritten);
}

class FillRules : public FillFixture {};

TEST_F(FillRules, AnOlderBlanksTokensAreFilledLikeCurrentOnes)
{
    // The phone stands once as bare TEL and once as #TEL#, and both have to end as the same
    // number. Hotel holds the same letters and has to survive the rewriting and the filling alike.
    const QString path = writeFile(QStringLiteral("old.docx"),
                                   makeDocx(para({"Гостиница «Hotel Kuban», телефон отдела: TEL"}) +
                                            para({"Отдел: Raion1, тел. #TEL#"})));
    const Result r = fillFile(path, &actRecord(), QStringLiteral("act"));
    EXPECT_TRUE(r.returned);
    EXPECT_EQ(r.doc.text(), QStringLiteral("Гостиница «Hotel Kuban», телефон отдела: (861) 262-45-18\n"
                                           "Отдел: Краснодарский городской, тел. (861) 262-45-18"));
}

// ---------------------------------------------------------------- a failed look-up

class FillWithoutExpertsTable : public FillFixture {
protected:
    // A database that lacks a table the filler reads.
    void beforeStart() override
    {
        // seed() runs after this hook and inserts an expert row unless the flag is false, so the
        // flag and the dropped table go together. Dropping the table alone would send that insert
        // to a missing table and break the set-up instead of the fill.
        expertsTable_ = false;
        db::ConnectParams p;
        p.path = env_->mainPath();
        // A connection of its own is needed because SetUp() calls beforeStart() before
        // startDataModule(), so dm1_ is still null. It is closed again at the end, and the module
        // then opens a database that has already lost the table.
        db::Database d(p);
        d.connect();
        db::inTransaction(d, db::ReadCommitted | db::RecVersion | db::NoWait, [&](db::Transaction& t) {
            db::Statement st(d, t, QStringLiteral("drop table COMMISSION_EXPERT"));
            st.execute();
        });
        d.disconnect();
    }
};

TEST_F(FillWithoutExpertsTable, AFailedLookupIsReportedAndTheDocumentIsStillFinished)
{
    const Result r = fill(QStringLiteral("act"), &actRecord(), QStringLiteral("act"));
    // The return value alone does not tell an incomplete document from one that could not be
    // opened: both give false. The difference shows in opened_ and in the kind of message.
    EXPECT_FALSE(r.returned);
    // Shown all the same, fully filled but for the tokens of the failed part.
    EXPECT_EQ(opened_, QStringList{work_ + QStringLiteral("/act.docx")});
    EXPECT_EQ(tokensIn(r.text), QStringList{"comm_expert"});
    EXPECT_EQ(r.doc.rowCount(2), 5); // the violations came after the failure
    EXPECT_TRUE(r.text.contains(QStringLiteral("Петренко Андрей Викторович")));
    // The user is told what is missing.
    const QStringList w = warnings();
    // Asserted, not just expected, because the lines below index the list and a missing message
    // would make them read past its end.
    ASSERT_EQ(w.size(), 1);
    EXPECT_TRUE(w[0].startsWith(QStringLiteral("Документ заполнен не полностью"))) << w[0].toStdString();
    EXPECT_EQ(w[0].count(QStringLiteral("\n- ")), 1); // one part failed, named
    EXPECT_TRUE(w[0].contains(QStringLiteral("\n- Эксперты проверки: ")));
    EXPECT_TRUE(w[0].contains(QStringLiteral("COMMISSION_EXPERT"), Qt::CaseInsensitive)) << w[0].toStdString();
    EXPECT_TRUE(w[0].contains(QStringLiteral("Незаполненные поля оставлены в документе.")));
}

TEST_F(FillRules, ABlankThatCannotBeOpenedIsToldAndNothingIsShown)
{
    const QString path = writeFile(QStringLiteral("broken.docx"), QByteArrayLiteral("not a document"));
    // Called directly because fillFile() reopens the file afterwards and would itself fail on
    // these bytes. errors() joins the Error and Spravka messages, so the single entry below means
    // one message over both kinds.
    EXPECT_FALSE(documents::FillBlankDocument(path, false, {}, &actRecord(), QStringLiteral("act"), {}));
    EXPECT_TRUE(opened_.isEmpty());
    const QStringList e = errors();
    ASSERT_EQ(e.size(), 1);
    EXPECT_TRUE(e[0].startsWith(QStringLiteral("Не удалось открыть бланк "))) << e[0].toStdString();
}

// ---------------------------------------------------------------- values as parameters

TEST_F(FillRules, RecordValuesReachTheDatabaseAsParameters)
{
    // TMP holds the same short form that the first case writes into the act's FAM, while the
    // expected text is put together from DOLG, FAM, NAME and OTCH. The doubled apostrophes are SQL
    // spelling for one, so the stored surname has a real apostrophe in it.
    sql(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, TMP) values (:R, '7777', "
                       "'О''Коннор', 'Дэниел', 'Брайанович', 'Инспектор-стажёр', 'О''Коннор Д.Б.')"),
        {{QStringLiteral("R"), kRaion}});
    struct Case {
        QString fam;
        QString expected;
    };
    // The first value has an apostrophe that belongs to the name and must still find its
    // inspector. The second, set between quotes in a statement, would read as 'x' or '1'='1'; as a
    // parameter it is a name nobody has, so both tokens become empty and only the bar between them
    // is left.
    const Case cases[] = {
        {QStringLiteral("О'Коннор Д.Б."), QStringLiteral("Инспектор-стажёр|О'Коннор Дэниел Брайанович")},
        // As a literal this would select every inspector.
        {QStringLiteral("x' or '1'='1"), QStringLiteral("|")},
    };
    const QString path = writeFile(QStringLiteral("who.docx"), makeDocx(para({"dolgInspek|fioInspek2"})));
    const QByteArray blank = makeDocx(para({"dolgInspek|fioInspek2"}));
    for (const Case& c : cases) {
        // The update has to come before actRecord(), which closes and reopens the dataset and so
        // picks up the new FAM for this pass.
        sql(QStringLiteral("update OB_ACT set FAM=:F where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("F"), c.fam}, {QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kAct}});
        // The filler writes its result into the same file, so after the first pass the tokens are
        // gone. Each pass needs the untouched blank back, or the second case would read the first
        // one's answer.
        writeFile(QStringLiteral("who.docx"), blank);
        const Result r = fillFile(path, &actRecord(), QStringLiteral("act"));
        EXPECT_TRUE(r.returned) << c.fam.toStdString();
        EXPECT_EQ(r.doc.text(), c.expected);
    }
    // An inspector who is not found is an empty value, not a failed part: neither case may leave a
    // warning.
    EXPECT_EQ(warnings(), QStringList());
}

// ---------------------------------------------------------------- the inspection not found

TEST_F(FillRules, AnActWithoutItsInspectionGetsBlankInspectionTextsAndItsOwnInspector)
{
    sql(QStringLiteral("update OB_ACT set UNI_PROVERKA=null where ID_RAION=:R and UNI=:U"),
        {{QStringLiteral("R"), kRaion}, {QStringLiteral("U"), kAct}});
    // The brackets make an empty value visible and show that nothing else, such as a stray blank,
    // was put in its place. The two commission members are stored under the inspection's number,
    // so with the link cut comm_insp can only give the inspector named in the act's own FAM.
    const QString path =
        writeFile(QStringLiteral("act.docx"),
                  makeDocx(para({"[tip_p1][dat_beg_r1][#D_2#][NM2][#NameAllOrganiz#][AdresAllObjct][fio_vines]"}) +
                           para({"Комиссия:comm_insp"}) + para({"Эксперты: comm_expert"})));
    const Result r = fillFile(path, &actRecord(), QStringLiteral("act"));
    EXPECT_TRUE(r.returned);
    // Dates print as blanks to be written by hand.
    EXPECT_EQ(r.doc.text(), QStringLiteral("[][__.__.____][__][][][][]\nКомиссия:Старший инспектор Петренко Андрей Викторович\n"
                                           "Эксперты: эксперты не привлекаются"));
}

// Empty dates and counts read as blanks to be written by hand; counts agree with their nouns.
TEST_F(FillRules, EmptyDatesAndCountsPrintAsBlanksThatReadWell)
{
    struct Case {
        const char* name;
        QVariant datF;
        QVariant kolD;
        QString expected;
    };
    // The noun after kol_d is ordinary text of the blank, not part of the token, so the filler has
    // to change words that follow the value it puts in. The same end date is asked for in three
    // forms: day, month with year, and full date.
    const QString blank = QStringLiteral("Проверку окончить не позднее «#D_3#» MesGodRasp3 г. (dat_f_r1); "
                                         "срок: kol_d рабочих дней.");
    // The numbers are chosen for the Russian noun forms: 1 and 21 take the singular, 3 takes its
    // own form, and 11 takes the plural although it ends in 1. A null month and year prints as
    // "________ 20__", and the "г." after it comes from the blank.
    const std::vector<Case> cases = {
        {"empty", QVariant(), QVariant(),
         QStringLiteral("Проверку окончить не позднее «__» ________ 20__ г. (__.__.____); срок: ___ рабочих дней.")},
        {"one day", QDate(2014, 3, 11), 1,
         QStringLiteral("Проверку окончить не позднее «11» марта 2014 г. (11.03.2014); срок: 1 рабочий день.")},
        {"three days", QDate(2014, 3, 11), 3,
         QStringLiteral("Проверку окончить не позднее «11» марта 2014 г. (11.03.2014); срок: 3 рабочих дня.")},
        {"twenty-one days", QDate(2014, 3, 11), 21,
         QStringLiteral("Проверку окончить не позднее «11» марта 2014 г. (11.03.2014); срок: 21 рабочий день.")},
        {"eleven days", QDate(2014, 3, 11), 11,
         QStringLiteral("Проверку окончить не позднее «11» марта 2014 г. (11.03.2014); срок: 11 рабочих дней.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The values are changed in the inspection, not in the act. The fill starts from the act
        // record and reaches them through its UNI_PROVERKA, which seed() sets to kInspection. A
        // default QVariant stores null.
        sql(QStringLiteral("update PROV_OB set DAT_F=:F, KOL_D=:D where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("F"), c.datF}, {QStringLiteral("D"), c.kolD}, {QStringLiteral("R"), kRaion},
             {QStringLiteral("U"), kInspection}});
        const QString path = writeFile(QStringLiteral("dates.docx"), makeDocx(para({blank})));
        const Result r = fillFile(path, &actRecord(), QStringLiteral("act"));
        EXPECT_TRUE(r.returned);
        EXPECT_EQ(r.doc.text(), c.expected);
    }
}

// ---------------------------------------------------------------- tables of other shapes

TEST_F(FillRules, AnActTableOfThreeColumnsNeverGetsTheResponsiblePerson)
{
    // The one-cell table comes first so that the violations table is the second in the document.
    // It has a heading row, a row of column numbers and one empty row for the filler to start
    // from.
    const QString body = tableXml({{"шапка"}}) +
                         tableXml({{"№", "Нарушение", "Пункт"}, {"1", "2", "3"}, {"", "", ""}}) + para({"spisoknar01"});
    const Result r = fillFile(writeFile(QStringLiteral("three.docx"), makeDocx(body)), &actRecord(), QStringLiteral("act"));
    EXPECT_TRUE(r.returned);
    // Two heading rows and three violations make five, so the empty row has to be used for the
    // first violation and not left over.
    ASSERT_EQ(r.doc.rowCount(2), 5);
    EXPECT_EQ(r.doc.columnCount(2), 3);
    // seed() stores the violations in the order 3, 1, 2; the numbers read 1, 2, 3 here only if the
    // rows are sorted by NUM_PP.
    EXPECT_EQ(column(r.doc, 2, 1, 3), QStringList({"1", "2", "3"}));
    // Violations 1 and 2 have this word as their OTV_LISO. With three columns there is no place
    // for it, and it must not slip into another cell or into the short list.
    EXPECT_FALSE(r.text.contains(QStringLiteral("Директор")));
}

TEST_F(FillRules, ABlankWithoutTheTableStillGetsTheShortListAndNoMessage)
{
    struct Case {
        bool violations;
        const char* expected;
    };
    // One line per item, ";" and a paragraph between them.
    for (const Case& c : {Case{true, "- Загромождены пути эвакуации(коридор 2-го этажа, п. 36 Правил противопожарного "
                                     "режима);\n- Отсутствует знак пожарной безопасности «Выход»(над дверью спортзала, "
                                     "п. 43 Правил противопожарного режима);\n- Не проведена проверка "
                                     "работоспособности внутреннего противопожарного водопровода(п. 55 Правил "
                                     "противопожарного режима)\n"},
                          Case{false, "нарушений не выявлено\n"}}) {
        // The delete lasts for the rest of the test, so the case with violations has to run first.
        if (!c.violations)
            sql(QStringLiteral("delete from ACT_NAR where ID_RAION=:R"), {{QStringLiteral("R"), kRaion}});
        const Result r = fillFile(writeFile(QStringLiteral("list.docx"), makeDocx(para({"Нарушения: spisoknar01"}))),
                                  &actRecord(), QStringLiteral("act"));
        EXPECT_TRUE(r.returned);
        EXPECT_EQ(r.doc.tableCount(), 0);
        // allText() puts a line break between the body and the headers, and the expected strings
        // end with that break. This pins the end of the list: a ";" after the last item would fail
        // the comparison.
        EXPECT_TRUE(r.text.startsWith(QStringLiteral("Нарушения: ") + QString::fromUtf8(c.expected)))
            << r.text.toStdString();
    }
    EXPECT_EQ(warnings(), QStringList());
}

// ---------------------------------------------------------------- progress

TEST_F(FillRules, TheProgressBarFollowsTheFillAndIsHiddenAfterwards)
{
    // The bar is looked up by the object names of the form and the gauge. The first call below
    // passes both in small letters, so the look-up must ignore case.
    QDialog form;
    form.setObjectName(QStringLiteral("PREDP_FORM"));
    auto* bar = new QProgressBar(&form);
    bar->setObjectName(QStringLiteral("Gauge1"));
    // A range other than the usual 0 to 100 shows that the filler scales its steps to the bar it
    // is given: the highest value has to pass 10 and stay within 40.
    bar->setRange(0, 40);
    bar->setValue(0);
    bar->hide();
    int highest = 0;
    bool shownWhileFilling = false;
    // isHidden() is asked instead of isVisible() because the dialog itself is never shown. A child
    // of an unshown window is not visible even after show(), but it is no longer hidden.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        highest = std::max(highest, v);
        shownWhileFilling = shownWhileFilling || !bar->isHidden();
    });

    const QString blank = QStringLiteral("predp.docx");
    Result r = fillFile(writeFile(blank, systemBlank(QStringLiteral("predp"))), &prescriptionRecord(),
                        QStringLiteral("predp"), true, QStringLiteral("gauge1"), QStringLiteral("predp_form"));
    EXPECT_TRUE(r.returned);
    EXPECT_TRUE(shownWhileFilling);
    EXPECT_GT(highest, 10);
    EXPECT_LE(highest, 40);
    EXPECT_TRUE(bar->isHidden());

    // Not asked for: never touched, the table written all the same.
    bar->setValue(0);
    highest = 0;
    r = fillFile(writeFile(blank, systemBlank(QStringLiteral("predp"))), &prescriptionRecord(), QStringLiteral("predp"),
                 false, QStringLiteral("Gauge1"), QStringLiteral("PREDP_FORM"));
    EXPECT_EQ(highest, 0);
    EXPECT_EQ(r.doc.rowCount(6), 4);
}

// ---------------------------------------------------------------- the families chosen by the record

TEST_F(FillRules, ARecordWithNoneOfTheKeysGetsOnlyTheTerritorialBody)
{
    // A record of another kind: none of ID_RAION, UNI_PROVERKA, COD_IDENT, FAM, INSPEK.
    db::Dataset& q = dm1_->ds(QStringLiteral("Q_PROSM"));
    q.close();
    // RDB$DATABASE is Firebird's system table of exactly one row, so the dataset is open on a real
    // record that merely lacks the key columns.
    q.setSelectSql(QStringLiteral("select 1 as SOMETHING from RDB$DATABASE"));
    q.open();
    db::DataSource source(&q);
    const QString path = writeFile(QStringLiteral("other.docx"),
                                   makeDocx(para({"ORGAN_ZEMK_NAIM|Raion1|ObjctName|fioInspek1|comm_expert|TEL"})));
    const Result r = fillFile(path, &source, QStringLiteral("prot_pered_pod"));
    EXPECT_TRUE(r.returned);
    // The bare TEL still comes out as #TEL#: older spellings are rewritten whatever the record
    // holds, but the department's values are not filled in. The territorial body does not depend
    // on the record's keys.
    EXPECT_EQ(r.doc.text(), QStringLiteral("Главное управление ЗЕМК России по Краснодарскому краю|Raion1|ObjctName|"
                                           "fioInspek1|comm_expert|#TEL#"));
}

// A record that carries a sub-object column gets the object's name, two
// spaces and the sub-object, even when that is empty.
TEST_F(FillRules, TheObjectNameTakesTwoSpacesAndTheSubObjectWheneverTheRecordHasOne)
{
    db::Dataset& q = dm1_->ds(QStringLiteral("Q_PROSM"));
    // Fills a one-line blank from the given select and returns the text. The bar after the token
    // keeps blanks at the end of the value visible, which is what the cases compare.
    const auto objectName = [&](const QString& select) {
        q.close();
        q.setSelectSql(select);
        q.open();
        db::DataSource source(&q);
        const QString path = writeFile(QStringLiteral("name.docx"), makeDocx(para({"ObjctName|"})));
        return fillFile(path, &source, QStringLiteral("prot_pered_pod")).doc.text();
    };
    // The fixed order with "rows 1" makes every select land on the same object, so the name found
    // without a sub-object can serve as the start of the other expected texts.
    const QString from = QStringLiteral(" from OBJCT where COD_IDENT is not null order by ID_RAION, COD_IDENT rows 1");
    const QString plain = objectName(QStringLiteral("select ID_RAION, COD_IDENT") + from);
    ASSERT_TRUE(plain.endsWith(QLatin1Char('|')));
    ASSERT_GT(plain.size(), 1);
    // Drops the bar and leaves the bare name. The two asserts before it make sure that there is a
    // bar to drop and that the name is not empty, since an empty one would make the cases prove
    // little.
    const QString name = plain.chopped(1);
    const struct {
        const char* subObject;
        QString expected;
    } cases[] = {
        {"", name + QStringLiteral("  |")},
        {"Корпус 2", name + QStringLiteral("  Корпус 2|")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(objectName(QStringLiteral("select ID_RAION, COD_IDENT, cast('") + QString::fromUtf8(c.subObject) +
                             QStringLiteral("' as varchar(25)) as POD_OBJ") + from),
                  c.expected)
            << c.subObject;
}

TEST_F(FillRules, AFiveDigitDepartmentFindsItsTerritorialBodyByTheRegionPrefix)
{
    const QString found = QStringLiteral("Главное управление ЗЕМК России по Краснодарскому краю 350000, г. Краснодар, "
                                         "ул. Красная, д. 180 т.(861) 268-10-00 ф.(861) 268-10-01 E-mail: info@zemk23.ru");
    struct Case {
        int department;
        QString prefix;
        QString expected;
    };
    // A six-digit code gives its own first three digits, 123 from 123001, and ignores the prefix
    // 999. The five-digit 23001 needs the prefix 123 to reach the same body. Without it nothing is
    // found and only the labels stay, after two blanks: one from the blank document, one that
    // stands before "т.".
    const Case cases[] = {
        {123001, QString(), found},
        {123001, QStringLiteral("999"), found}, // six digits: the code's own first three
        {23001, QStringLiteral("123"), found},
        {23001, QString(), QStringLiteral("  т. ф. E-mail: ")},
    };
    // The prefix is shared by the whole program, not held by the fixture, so it is put back after
    // the loop for the tests that follow.
    const QString savedPrefix = documents::regionPrefix();
    for (const Case& c : cases) {
        Global.id_raion = c.department;
        documents::setRegionPrefix(c.prefix);
        const QString path = writeFile(QStringLiteral("body.docx"), makeDocx(para({"ORGAN_ZEMK_NAIM ORGAN_ZEMK_INFO"})));
        // With no record at all, the department comes from Global.id_raion, set above for each
        // case.
        const Result r = fillFile(path, nullptr, QStringLiteral("act"));
        EXPECT_EQ(r.doc.text(), c.expected) << c.department << " " << c.prefix.toStdString();
    }
    documents::setRegionPrefix(savedPrefix);
}

} // namespace
