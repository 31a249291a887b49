// Copying a party from another case of the object, on a real database: the
// candidates of each mode, the search, what goes where, the empty list, and
// the experts' modes.
#include "adminpractice/admcase.h"
#include "adminpractice/partycopy.h"
#include "documents/doc_masking.h"
#include "shell/datamodule.h"
#include "tests/adminpractice/case_fixture.h"

using namespace acttest;
using namespace adminpractice;

namespace {

// Runs PartyCopyLogic in modes 1 to 5 against a real database. The tests for modes 1 to 3 add
// source cases, open a current case through on() and hand its two datasets, cases and companion,
// to the logic. Modes 4 and 5 work on COMMISSION_EXPERT with no card; mode 4 writes into a
// separate target dataset. In the tests search comes first, then the candidates are read, then
// copy takes one of them. What was copied is read from the datasets in memory, since copy does not
// post them.
class PartyCopy : public CaseTest {
protected:
    // Returns the number that keys both tables: UNI in OB_ADMPR and COD in OB_ADMDELO. Without
    // codIdent the case belongs to kSchool; a test passes kSchool2 to get a case of a different
    // object.
    int other(const QString& liso, const QString& fio, const QString& codIdent = kSchool)
    {
        const int c = addCase({.codIdent = codIdent, .liso = liso});
        exec(QStringLiteral("update OB_ADMPR set FIO_NAK=:F where UNI=:U"),
             {{QStringLiteral("F"), fio}, {QStringLiteral("U"), c}});
        return c;
    }
    // Gives one column of the candidate list as texts. fetchAll comes first because the loop runs
    // to fetchedCount, so rows not yet fetched would be missing from the result. Rows are read by
    // index, without stepping through the dataset.
    QStringList listed(PartyCopyLogic& l, const char* field)
    {
        QStringList out;
        db::Dataset& d = l.candidates();
        d.fetchAll();
        for (int i = 0; i < d.fetchedCount(); ++i)
            out << d.valueAt(i, d.fieldIndex(QString::fromLatin1(field))).toString();
        return out;
    }
};

TEST_F(PartyCopy, ALegalEntityOfAnotherCaseOfTheObjectIsCopiedIntoTheCase)
{
    const int source = other(QStringLiteral("Юридическое лицо"), QStringLiteral("ООО \"Ромашка\""));
    exec(QStringLiteral("update OB_ADMPR set MEST_J='г. Краснодар' where UNI=:U"), {{QStringLiteral("U"), source}});
    exec(QStringLiteral("update OB_ADMDELO set INN='2310000001', KPP='231001001', TEL=null, OGRN='1022300000001' "
                        "where COD=:U"),
         {{QStringLiteral("U"), source}});
    // Three cases the one-name list has to leave out: a citizen, a legal entity of kSchool2, and a
    // legal entity with no name.
    other(QStringLiteral("Гражданское лицо"), QStringLiteral("Иванов"));
    other(QStringLiteral("Юридическое лицо"), QStringLiteral("ООО \"Чужое\""), kSchool2);
    other(QStringLiteral("Юридическое лицо"), QString());
    const int current = addCase({.liso = QStringLiteral("Юридическое лицо")});
    // The stored name is cleared here so that the last check means something: if it is still null
    // in the database after copy, the new name lives in the card's row alone.
    exec(QStringLiteral("update OB_ADMPR set FIO_NAK=null where UNI=:U"), {{QStringLiteral("U"), current}});
    // The source has TEL null and the current case has '555'. An empty TEL afterwards therefore
    // shows that the copy overwrites with empty values too, and does not skip them.
    exec(QStringLiteral("update OB_ADMDELO set TEL='555' where COD=:U"), {{QStringLiteral("U"), current}});
    auto card = on(current);

    PartyCopyLogic l(dm(), 1, &card->cases(), &card->companion());
    EXPECT_EQ(l.caption(), QStringLiteral("Копирование информации о юридическом лице"));
    l.search();
    EXPECT_EQ(listed(l, "FIO_NAK"), QStringList{QStringLiteral("ООО \"Ромашка\"")});
    ASSERT_TRUE(l.copy());
    db::Dataset& c = card->cases();
    db::Dataset& d = card->companion();
    // Mode 1 fills both rows: name and address go into the case row, INN, KPP and TEL into the
    // companion row.
    EXPECT_EQ(c.value(QStringLiteral("FIO_NAK")).toString(), QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(c.value(QStringLiteral("MEST_J")).toString(), QStringLiteral("г. Краснодар"));
    EXPECT_EQ(d.value(QStringLiteral("INN")).toString(), QStringLiteral("2310000001"));
    EXPECT_EQ(d.value(QStringLiteral("KPP")).toString(), QStringLiteral("231001001"));
    EXPECT_TRUE(d.value(QStringLiteral("TEL")).toString().isEmpty()); // as text: the empty text goes over
    // Nothing is stored here: the window that owns the rows posts them.
    EXPECT_TRUE(caseValue(current, "FIO_NAK").isNull());
}

// The object's one other case is a citizen's, which mode 1 does not offer. copy then returns
// false, warns, and leaves the case row out of edit state, so there is nothing for the card to
// post.
TEST_F(PartyCopy, AnEmptyListSaysSoAndCopiesNothing)
{
    other(QStringLiteral("Гражданское лицо"), QStringLiteral("Иванов"));
    const int current = addCase({});
    auto card = on(current);
    PartyCopyLogic l(dm(), 1, &card->cases(), &card->companion());
    l.search();
    EXPECT_FALSE(l.copy());
    EXPECT_EQ(messages().captioned(ui::MessageKind::Warning), QStringList{QStringLiteral("Внимание: ") + kNothingToCopy});
    EXPECT_FALSE(card->cases().editing());
}

TEST_F(PartyCopy, APersonIsCopiedWithTheStoredMaskedDocumentAndNoBirthDate)
{
    const int source = other(QStringLiteral("Должностное лицо"), QStringLiteral("Сидоров"));
    // The source row holds the masked form and the check below compares with this same string, so
    // the copy has to carry the series over exactly as stored.
    const QString series = docs::MaskDocumentField(QStringLiteral("0309"));
    exec(QStringLiteral("update OB_ADMPR set NAK_NAME='Павел', DAT_R=null, VID_DOC=1, SERIAY_DOC=:S, DOL_N=null, "
                        "DOLG='Директор' where UNI=:U"),
         {{QStringLiteral("S"), series}, {QStringLiteral("U"), source}});
    exec(QStringLiteral("update OB_ADMDELO set GRAGDANST='РФ' where COD=:U"), {{QStringLiteral("U"), source}});
    const int current = addCase({.liso = QStringLiteral("Должностное лицо")});
    // The source's birth date is null and the current one is set, so the null found after the copy
    // must have replaced 1970-01-01.
    exec(QStringLiteral("update OB_ADMPR set DAT_R='1970-01-01' where UNI=:U"), {{QStringLiteral("U"), current}});
    auto card = on(current);
    PartyCopyLogic l(dm(), 2, &card->cases(), &card->companion());
    l.search();
    ASSERT_TRUE(l.copy());
    db::Dataset& c = card->cases();
    EXPECT_EQ(c.value(QStringLiteral("FIO_NAK")).toString(), QStringLiteral("Сидоров"));
    EXPECT_EQ(c.value(QStringLiteral("NAK_NAME")).toString(), QStringLiteral("Павел"));
    EXPECT_TRUE(c.field(QStringLiteral("DAT_R")).isNull());
    EXPECT_EQ(c.value(QStringLiteral("SERIAY_DOC")).toString(), series);
    EXPECT_EQ(c.value(QStringLiteral("VID_DOC")).toInt(), 1);
    EXPECT_EQ(c.value(QStringLiteral("DOLG")).toString(), QStringLiteral("Директор"));
    // Null is treated by field: DAT_R arrives as null, while the source's null DOL_N arrives as
    // the number 0.
    EXPECT_EQ(c.field(QStringLiteral("DOL_N")).asInt(), 0);
    EXPECT_FALSE(c.field(QStringLiteral("DOL_N")).isNull()); // as a number
    EXPECT_EQ(card->companion().value(QStringLiteral("GRAGDANST")).toString(), QStringLiteral("РФ"));
}

// Mode 3 reads the PREDST_ fields and POLNOMOCH_DOC from the source's OB_ADMDELO row and puts them
// in the companion row of the current case; the case row is not checked here.
TEST_F(PartyCopy, TheRepresentativeGoesIntoTheCompanionRow)
{
    const int source = other(QStringLiteral("Юридическое лицо"), QStringLiteral("ООО"));
    exec(QStringLiteral("update OB_ADMDELO set PREDST_FAM='Кузнецов', PREDST_NAME='Олег', PREDST_DAT_R='1980-02-03', "
                        "POLNOMOCH_DOC='Доверенность № 5' where COD=:U"),
         {{QStringLiteral("U"), source}});
    const int current = addCase({});
    auto card = on(current);
    PartyCopyLogic l(dm(), 3, &card->cases(), &card->companion());
    l.search();
    ASSERT_TRUE(l.copy());
    db::Dataset& d = card->companion();
    EXPECT_EQ(d.value(QStringLiteral("PREDST_FAM")).toString(), QStringLiteral("Кузнецов"));
    EXPECT_EQ(d.value(QStringLiteral("PREDST_DAT_R")).toDate(), QDate(1980, 2, 3));
    EXPECT_EQ(d.value(QStringLiteral("POLNOMOCH_DOC")).toString(), QStringLiteral("Доверенность № 5"));
}

TEST_F(PartyCopy, TheSearchNeedsThreeLettersAndTakesThemLiterally)
{
    other(QStringLiteral("Гражданское лицо"), QStringLiteral("О'Брайен"));
    other(QStringLiteral("Гражданское лицо"), QStringLiteral("Петров"));
    other(QStringLiteral("Гражданское лицо"), QStringLiteral("100% Петрова"));
    const int current = addCase({.liso = QStringLiteral("Гражданское лицо")});
    auto card = on(current);
    PartyCopyLogic l(dm(), 2, &card->cases(), &card->companion());
    struct Case {
        QString text;
        int found;
    };
    // "Пе" is below three letters, so the list stays whole: 3. "пЕТр" ignores case and matches
    // inside a word, giving "Петров" and "100% Петрова": 2. As LIKE marks, "_ет" and "%%%" would
    // match names here; taken literally they find 0, and "0% П" finds just "100% Петрова". Three
    // blanks count as no search: 3.
    const Case cases[] = {
        {QStringLiteral("Пе"), 3},      {QStringLiteral("пЕТр"), 2},  {QStringLiteral("о'бр"), 1},
        {QStringLiteral("0% П"), 1},    {QStringLiteral("_ет"), 0},   {QStringLiteral("%%%"), 0},
        {QStringLiteral("   "), 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.toStdString());
        l.search(k.text);
        EXPECT_EQ(listed(l, "FIO_NAK").size(), k.found);
    }
}

TEST_F(PartyCopy, ExpertsAreListedByTheirKindAndCopiedIntoTheCallersRow)
{
    // The table is emptied so that the counts below depend on the five rows inserted here and
    // nothing else.
    exec(QStringLiteral("delete from COMMISSION_EXPERT"));
    exec(QStringLiteral("insert into COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM, NAME, DOLG, REKV_AKKRED, "
                        "D_START) values (:R, 1, 'PROV_OB', 5, 'Экспертов', 'Эдуард', 'Эксперт', '№ 77', '2014-01-15')"),
         {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("insert into COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM, NAME, DOLG) values "
                        "(:R, 2, 'PROV_OB', 6, 'Экспертов', 'Эдуард', 'Эксперт')"),
         {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("insert into COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM) values "
                        "(:R, 3, 'OB_NOR', 7, 'Оценщиков')"),
         {{QStringLiteral("R"), kOwn}});
    exec(QStringLiteral("insert into COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT, FAM) values "
                        "(:R, 4, 'PROV_OB', 8, '')"),
         {{QStringLiteral("R"), kOwn}});
    // Row 9 has no name, so it is no candidate itself; it serves as the row the copy is written
    // into.
    exec(QStringLiteral("insert into COMMISSION_EXPERT (ID_RAION, UNI, TABLE_FILT, UNI_FILT) values (:R, 9, 'PROV_OB', 9)"),
         {{QStringLiteral("R"), kOwn}});
    db::Dataset target(dm().IBDatabase_main, dm().IBTransaction1, QStringLiteral("COMMISSION_EXPERT"));
    target.setSelectSql(QStringLiteral("select * from COMMISSION_EXPERT where UNI=9"));
    // The update table and its key are named before open; the select runs in IBTransaction1 and
    // IBTransaction2 is given for updates.
    target.setUpdateTable(QStringLiteral("COMMISSION_EXPERT"), {QStringLiteral("ID_RAION"), QStringLiteral("UNI")},
                          &dm().IBTransaction2);
    target.open();

    PartyCopyLogic four(dm(), 4, nullptr, nullptr, &target);
    four.search();
    // Rows 1 and 2 share name and post but differ in REKV_AKKRED, so both are listed. Rows 4 and 9
    // drop out for an empty or null FAM, row 3 because its TABLE_FILT is OB_NOR.
    EXPECT_EQ(listed(four, "FAM").size(), 2); // two distinct experts of inspections
    four.search(QStringLiteral("оцен"));
    EXPECT_TRUE(listed(four, "FAM").isEmpty()); // the risk assessors are not searched here
    four.search(QStringLiteral("эксп"));
    // Both experts match "эксп", so the row to copy is picked by its accreditation; it is the one
    // with the D_START checked below.
    ASSERT_TRUE(four.candidates().locate(QStringLiteral("REKV_AKKRED"), QStringLiteral("№ 77")));
    ASSERT_TRUE(four.copy());
    EXPECT_EQ(target.value(QStringLiteral("FAM")).toString(), QStringLiteral("Экспертов"));
    EXPECT_EQ(target.value(QStringLiteral("D_START")).toDate(), QDate(2014, 1, 15));

    // Mode 5 lists the OB_NOR experts and gets no target row. canCopy is therefore false, yet copy
    // still returns true, unlike the empty list of mode 1, which returns false.
    PartyCopyLogic five(dm(), 5, nullptr, nullptr, nullptr);
    EXPECT_FALSE(five.canCopy());
    EXPECT_TRUE(five.canExport());
    five.search();
    EXPECT_EQ(listed(five, "FAM"), QStringList{QStringLiteral("Оценщиков")});
    EXPECT_TRUE(five.copy()); // closes, copying nothing
}

} // namespace
