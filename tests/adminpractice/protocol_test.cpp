// Protocols of a case on a real database: the covered violations and their
// stored list, the ban's number and its renumbering by year, the dates, the
// identity documents stored masked, the hearing on site, the window in both
// kinds and the protocols it prints.
#include "adminpractice/admcase.h"
#include "adminpractice/admdeloform.h"
#include "adminpractice/caselink.h"
#include "adminpractice/personaledit.h"
#include "adminpractice/protocol.h"
#include "adminpractice/protocolform.h"
#include "documents/datamodule3.h"
#include "documents/doc_masking.h"
#include "documents/fill.h"
#include "documents/print.h"
#include "platform/office/desktop.h"
#include "platform/office/docx.h"
#include "platform/ui/screenshot.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/inspekpicker.h"
#include "tests/adminpractice/document_fixture.h"
#include "tests/documents/fill_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

using namespace acttest;
using namespace adminpractice;

namespace {

// Fixture for protocols run against the database. A test makes a case row, wraps it in a card with
// on(), drives ProtocolLogic and, where fields of the card were edited, calls postBoth before
// reading back. Columns of OB_ADMPR are read with caseValue and those of OB_ADMDELO with
// companionValue, so a column moved between the tables needs the other reader.
class Protocols : public CaseDocumentTest {
protected:
    // n violations of the case, UNIs base+1 .. base+n.
    void addItems(int uni, int n, int base)
    {
        // COD ties a violation to its case and NUM_PP counts from 1 within it, while UNI
        // identifies the violation itself. addItems(c, 3, 800) gives UNIs 801 to 803 numbered 1 to
        // 3, so bases must lie far enough apart that two calls do not overlap.
        for (int i = 1; i <= n; ++i)
            exec(QStringLiteral("insert into ADMP_NAR (ID_RAION, UNI, COD, NUM_PP, NAME) values (:R, :K, :U, :N, :T)"),
                 {{QStringLiteral("R"), kOwn},
                  {QStringLiteral("K"), base + i},
                  {QStringLiteral("U"), uni},
                  {QStringLiteral("N"), i},
                  {QStringLiteral("T"), QStringLiteral("Нарушение %1").arg(i)}});
    }
    static QList<int> coveredUnis(ProtocolLogic& p)
    {
        // The result has the order of the dataset, not that of the stored list: after
        // "(-1,802,801,803)" is stored this still returns 801, 802, 803.
        QList<int> out;
        db::Dataset& c = p.covered();
        // fetchedCount counts the rows already fetched, so everything has to be fetched first or
        // the loop would stop short.
        c.fetchAll();
        for (int i = 0; i < c.fetchedCount(); ++i)
            out << c.valueAt(i, c.fieldIndex(QStringLiteral("UNI"))).toInt();
        return out;
    }
};

// The stored form is a bracketed list that starts with -1, so it still holds a number when nothing
// is covered. Both a null string and "(-1)" accept a first violation and give the same result.
TEST(NaruhList, AddingAndRemovingKeepTheStoredForm)
{
    struct Case {
        const char* name;
        QString before;
        bool add;
        int u;
        QString after;
    };
    // The rows with 170 guard against matching digits instead of whole numbers. Cutting the text
    // ",17" out of "(-1,170,17)" would hit 170 first and leave "(-10,17)", where the right answer
    // is "(-1,170)".
    const Case cases[] = {
        {"first into an empty list", QString(), true, 17, QStringLiteral("(-1,17)")},
        {"first into an empty cover", QStringLiteral("(-1)"), true, 17, QStringLiteral("(-1,17)")},
        {"appended", QStringLiteral("(-1,5)"), true, 17, QStringLiteral("(-1,5,17)")},
        {"held already", QStringLiteral("(-1,17,23)"), true, 17, QStringLiteral("(-1,17,23)")},
        {"a longer number is another", QStringLiteral("(-1,170)"), true, 17, QStringLiteral("(-1,170,17)")},
        {"the only one removed", QStringLiteral("(-1,17)"), false, 17, QStringLiteral("(-1)")},
        {"one between two removed", QStringLiteral("(-1,5,17,23)"), false, 17, QStringLiteral("(-1,5,23)")},
        {"the last removed", QStringLiteral("(-1,5,17)"), false, 17, QStringLiteral("(-1,5)")},
        {"not held, nothing removed", QStringLiteral("(-1,170)"), false, 17, QStringLiteral("(-1,170)")},
        {"the longer one stays", QStringLiteral("(-1,170,17)"), false, 17, QStringLiteral("(-1,170)")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.add)
            EXPECT_EQ(naruhWith(k.before, k.u).value_or(QStringLiteral("<full>")), k.after);
        else
            EXPECT_EQ(naruhWithout(k.before, k.u), k.after);
    }
    // The leading -1 comes back with the violations, so a caller that wants violations has to
    // allow for it. An empty string gives an empty list, without the -1.
    EXPECT_EQ(naruhNumbers(QStringLiteral("(-1,5,23)")), (QList<int>{-1, 5, 23}));
    EXPECT_TRUE(naruhNumbers(QString()).isEmpty());
}

TEST(NaruhList, ANumberThatWouldNotFitIsRefused)
{
    QString list = QStringLiteral("(-1)");
    // Six-digit numbers add seven characters each, the comma included. The loop therefore stops
    // with fewer than seven characters free, which is what the bound after it relies on; shorter
    // or longer numbers would need another bound.
    int u = 100000;
    while (true) {
        const std::optional<QString> next = naruhWith(list, u);
        if (!next)
            break;
        // This has to be an ASSERT: if naruhWith never refused, the list would outgrow the limit
        // and the loop would not end. Leaving the test here stops it.
        ASSERT_LE(next->size(), kNaruhLength);
        list = *next;
        ++u;
    }
    EXPECT_GT(list.size(), kNaruhLength - 8); // it was filled to the brim
    // u is the number that was refused, so u - 1 is the last one added. Adding it again must
    // return the list unchanged even though there is no room for a new number.
    EXPECT_EQ(naruhWith(list, u - 1).value_or(QString()), list); // a held number still "fits"
}

TEST(ProtocolTexts, FactAddressAndSuspensionTime)
{
    // The comma appears when both parts are present. A phone alone keeps its "тел:" prefix, and
    // two empty parts give an empty string rather than a stray separator.
    EXPECT_EQ(factAddress(QStringLiteral("ул. Мира, 1"), QStringLiteral("22-33")), QStringLiteral("ул. Мира, 1, тел:22-33"));
    EXPECT_EQ(factAddress(QString(), QStringLiteral("22-33")), QStringLiteral("тел:22-33"));
    EXPECT_EQ(factAddress(QStringLiteral("ул. Мира, 1"), QString()), QStringLiteral("ул. Мира, 1"));
    EXPECT_EQ(factAddress(QString(), QString()), QString());
    const QDateTime t(QDate(2014, 5, 6), QTime(14, 30));
    // The text is day, month and two-digit year, then hours and minutes. Parsing must bring the
    // year 14 back as 2014, which the round trip to t confirms.
    EXPECT_EQ(suspensionText(t), QStringLiteral("06/05/14 14:30"));
    EXPECT_EQ(parseSuspension(QStringLiteral("06/05/14 14:30")), t);
    // Rejected are a day the month does not have, an hour past 23, a mask with no digits filled
    // in, an empty string, and dots in place of slashes. Each must give an invalid value, not a
    // nearby valid date.
    for (const char* bad : {"31/02/14 10:00", "06/05/14 25:00", "  /  /     :  ", "", "06.05.14 14:30"})
        EXPECT_FALSE(parseSuspension(QString::fromLatin1(bad)).isValid()) << bad;
}

// A null NARUH and "(-1)" mean opposite things: null covers all violations of the case, "(-1)"
// covers none. Code that treats the two as the same empty list would turn a cleared cover into a
// full one.
TEST_F(Protocols, TheCoveredViolationsFollowTheStoredList)
{
    const int c = addCase({});
    addItems(c, 3, 800);
    // Null is written explicitly so that the test starts from the untouched state, whatever
    // addCase stored.
    exec(QStringLiteral("update OB_ADMDELO set NARUH=null where COD=:U"), {{QStringLiteral("U"), c}});
    auto card = on(c);
    ProtocolLogic p(*card, 2);
    p.reopenCovered();
    EXPECT_EQ(coveredUnis(p), (QList<int>{801, 802, 803})); // untouched: all of them
    p.removeAll();
    EXPECT_TRUE(coveredUnis(p).isEmpty());
    // No postBoth comes before this read or the later ones in this test: changes to the cover have
    // to be readable through companionValue as soon as the call returns.
    EXPECT_EQ(companionValue(c, "NARUH").toString(), QStringLiteral("(-1)"));
    EXPECT_TRUE(p.addViolation(802));
    // Adding a held violation succeeds and changes nothing, so 802 stands once in the list checked
    // below.
    EXPECT_TRUE(p.addViolation(802));
    // The return value is a count, here 2 for two new violations. They are appended in the order
    // given, behind the 802 that was already there.
    EXPECT_EQ(p.addViolations({801, 803}), 2);
    EXPECT_EQ(companionValue(c, "NARUH").toString(), QStringLiteral("(-1,802,801,803)"));
    EXPECT_EQ(coveredUnis(p), (QList<int>{801, 802, 803}));
    EXPECT_TRUE(p.removeViolation(801));
    EXPECT_EQ(companionValue(c, "NARUH").toString(), QStringLiteral("(-1,802,803)"));
    EXPECT_EQ(coveredUnis(p), (QList<int>{802, 803}));
    EXPECT_TRUE(spravki().isEmpty());
}

// Two kinds of refusal are told apart: a case without violations answers with a notice, a cover
// without room answers with a warning. In both the stored list must stay as it was.
TEST_F(Protocols, AdditionsThatDoNotFitOrHaveNothingToCopyAreRefused)
{
    const int empty = addCase({.nom = 1});
    {
        auto card = on(empty);
        ProtocolLogic p(*card, 2);
        p.reopenCovered();
        // The case has no violations at all, so there is nothing to add or to remove. The notices
        // accumulate, which is why the second check expects both texts in order.
        EXPECT_FALSE(p.addViolation(5));
        EXPECT_EQ(spravki(), QStringList{kNoAddressToCopy});
        EXPECT_FALSE(p.removeViolation(5));
        EXPECT_EQ(spravki(), (QStringList{kNoAddressToCopy, kNothingToRemove}));
        EXPECT_EQ(companionValue(empty, "NARUH").toString(), QStringLiteral("(-1)"));
    }
    const int full = addCase({.nom = 2});
    // The violation exists and belongs to the case, so the refusal below has to come from the
    // length of the list and not from a missing row.
    addItems(full, 1, 900);
    QString list = QStringLiteral("(-1)");
    // The list is filled with seven-digit numbers, eight characters each with the comma. Adding
    // 901 takes four more characters, so the refusal expected below holds as long as the filling
    // leaves three or fewer free; check this if kNaruhLength changes.
    for (int u = 1000000; naruhWith(list, u); ++u)
        list = *naruhWith(list, u);
    exec(QStringLiteral("update OB_ADMDELO set NARUH=:N where COD=:U"),
         {{QStringLiteral("N"), list}, {QStringLiteral("U"), full}});
    auto card = on(full);
    ProtocolLogic p(*card, 2);
    // Messages from the first half are dropped so that the warning checked next can come from this
    // attempt alone.
    messages().said.clear();
    EXPECT_FALSE(p.addViolation(901));
    EXPECT_EQ(warnings(), QStringList{kCoverFull});
    EXPECT_EQ(companionValue(full, "NARUH").toString(), list);
}

// The ban's number runs within a year, and NOM_GOD keeps the year it was given in. The steps build
// on each other: two protocols of 2026, a reopening that must not renumber, then a date moved to
// 2025.
TEST_F(Protocols, ANewBanProtocolIsNumberedInItsYearAndRenumberedWhenTheYearChanges)
{
    const int first = addCase({.nom = 1});
    const int second = addCase({.nom = 2});
    // A fixed moment is passed to show so that the year and the numbers do not depend on the day
    // the test runs.
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 15));
    {
        auto card = on(first);
        ProtocolLogic p(*card, 2);
        p.show(now);
        postBoth(*card);
    }
    EXPECT_EQ(companionValue(first, "NOM_ZAPRET").toInt(), 1);
    EXPECT_EQ(companionValue(first, "NOM_GOD").toInt(), 2026);
    // The same moment is kept twice: ZAP_DAT_V is compared as a date, while D_PR_D must hold the
    // time as well, 09:15 here.
    EXPECT_EQ(caseValue(first, "ZAP_DAT_V").toDate(), now.date());
    EXPECT_EQ(companionValue(first, "D_PR_D").toDateTime(), now);
    {
        auto card = on(second);
        ProtocolLogic p(*card, 2);
        p.show(now);
        postBoth(*card);
    }
    // The first protocol of 2026 was posted before this card was opened, so the next free number
    // is 2. Without that post there would be no stored number 1 to count from.
    EXPECT_EQ(companionValue(second, "NOM_ZAPRET").toInt(), 2);
    // opened again: the number stays
    {
        auto card = on(first);
        ProtocolLogic p(*card, 2);
        // Forty days after 4 March is 13 April 2026, a different day in the same year. Showing an
        // existing protocol must neither take a new number nor report a change of year.
        p.show(now.addDays(40));
        EXPECT_FALSE(p.banDateLeft()); // same year
        postBoth(*card);
    }
    EXPECT_EQ(companionValue(first, "NOM_ZAPRET").toInt(), 1);
    EXPECT_TRUE(spravki().isEmpty());
    // the date moved into another year: that year's numbering
    {
        auto card = on(second);
        ProtocolLogic p(*card, 2);
        card->cases().edit();
        // The new date falls in 2025 while the protocol was numbered in 2026, so banDateLeft
        // returns true and renumbers. No other protocol of 2025 exists here, so number 2 of 2026
        // becomes number 1 of 2025.
        card->cases().field(QStringLiteral("ZAP_DAT_V")) = QDate(2025, 12, 30);
        EXPECT_TRUE(p.banDateLeft());
        postBoth(*card);
    }
    EXPECT_EQ(spravki(),
              QStringList{QStringLiteral(
                  "Год протокола был изменен. Номер протокола изменен в соответствии с нумерацией 2025 года")});
    EXPECT_EQ(companionValue(second, "NOM_GOD").toInt(), 2025);
    EXPECT_EQ(companionValue(second, "NOM_ZAPRET").toInt(), 1);
    EXPECT_EQ(caseValue(second, "ZAP_DAT_V").toDate(), QDate(2025, 12, 30));
}

TEST_F(Protocols, TheOffenceProtocolsDateStartsAtTheCaseDateAndIsNotEarlier)
{
    const int c = addCase({.datV = QDate(2014, 4, 1)});
    auto card = on(c);
    ProtocolLogic p(*card, 1);
    // Shown without a moment, the offence protocol takes its date from the case, 1 April 2014, and
    // not from today.
    p.show();
    postBoth(*card);
    EXPECT_EQ(caseValue(c, "DAT_PRTCL").toDate(), QDate(2014, 4, 1));
    struct Case {
        QDate drawn;
        QVariant delivered;
        bool reported;
    };
    // The rows probe the edge: 31 March is one day too early, 1 April itself is accepted. In the
    // third row a delivery on 5 April does not excuse a protocol drawn up on 1 March.
    for (const Case& k : {Case{QDate(2014, 3, 31), QVariant(), true}, Case{QDate(2014, 4, 1), QVariant(), false},
                          Case{QDate(2014, 3, 1), QDate(2014, 4, 5), true},
                          Case{QDate(2014, 4, 9), QDate(2014, 4, 10), false}}) {
        SCOPED_TRACE(k.drawn.toString().toStdString());
        messages().said.clear();
        card->cases().edit();
        card->cases().field(QStringLiteral("DAT_PRTCL")) = k.drawn;
        card->cases().field(QStringLiteral("DAT_VR")) = k.delivered;
        // True means that the date was reported, not that it was corrected. The field keeps what
        // was entered, as the last check of the loop shows, so a caller cannot rely on the date
        // being valid afterwards.
        EXPECT_EQ(p.protocolDateLeft(), k.reported);
        EXPECT_EQ(spravki(), k.reported ? QStringList{QStringLiteral("Введенная дата не корректна. Укажите дату больше "
                                                                     "или равная дате регистрации дела 01.04.2014")}
                                        : QStringList{});
        EXPECT_EQ(card->cases().field(QStringLiteral("DAT_PRTCL")).asDate(), k.drawn); // kept
    }
}

// Tag 1 is the offence protocol and tag 2 the ban. Both dates and the number are filled beforehand
// in each pass, so the test sees what is cleared and also what has to survive.
TEST_F(Protocols, DeletingClearsTheProtocolsDateAndNumberOnly)
{
    for (int tag : {1, 2}) {
        SCOPED_TRACE(tag);
        const int c = addCase({.nom = tag});
        exec(QStringLiteral("update OB_ADMPR set DAT_PRTCL='2014-04-02', ZAP_DAT_V='2014-04-03', DAT_VR='2014-04-04' "
                            "where UNI=:U"),
             {{QStringLiteral("U"), c}});
        exec(QStringLiteral("update OB_ADMDELO set NOM_ZAPRET=7, OBYASN='Объяснение' where COD=:U"),
             {{QStringLiteral("U"), c}});
        auto card = on(c);
        ProtocolLogic p(*card, tag);
        // The deletion asks first; the queued answer is the yes it waits for. One question per
        // pass is checked at the end.
        answer({true});
        EXPECT_TRUE(p.deleteProtocol());
        postBoth(*card);
        // Comparing isNull with the tag checks both directions at once: the deleted protocol's own
        // date is gone, and the other protocol's date is still there. The number goes with the
        // ban, so deleting the offence protocol keeps it.
        EXPECT_EQ(caseValue(c, "DAT_PRTCL").isNull(), tag == 1);
        EXPECT_EQ(caseValue(c, "ZAP_DAT_V").isNull(), tag == 2);
        EXPECT_EQ(companionValue(c, "NOM_ZAPRET").isNull(), tag == 2);
        EXPECT_EQ(caseValue(c, "DAT_VR").toDate(), QDate(2014, 4, 4));
        EXPECT_EQ(companionValue(c, "OBYASN").toString(), QStringLiteral("Объяснение"));
    }
    EXPECT_EQ(questions(), (QStringList{kDeleteProtocol, kDeleteProtocol}));
}

TEST_F(Protocols, IdentityDocumentsAreStoredAsTheMaskingStoresThem)
{
    const int c = addCase({.liso = QStringLiteral("Гражданское лицо")});
    auto card = on(c);
    ProtocolLogic p(*card, 1);
    // The flag selects the person: false writes SERIAY_DOC and NOM_DOC of the case, true writes
    // the PRED_ pair of the companion row. Mixing them up would put one person's document under
    // the other.
    p.storeIdentity(false, QStringLiteral("0304"), QStringLiteral("123456"));
    p.storeIdentity(true, QStringLiteral("4510"), QStringLiteral("654321"));
    postBoth(*card);
    const QString series = caseValue(c, "SERIAY_DOC").toString();
    // The stored text has the length of the masked block, not the four characters typed, so the
    // column must be wide enough for the block and has to be read through UnmaskDocumentField.
    EXPECT_EQ(series.size(), docs::kHiddenBlockLength);
    EXPECT_EQ(docs::UnmaskDocumentField(series), QStringLiteral("0304"));
    EXPECT_EQ(docs::UnmaskDocumentField(caseValue(c, "NOM_DOC").toString()), QStringLiteral("123456"));
    EXPECT_EQ(docs::UnmaskDocumentField(companionValue(c, "PRED_SERIAY_DOC").toString()), QStringLiteral("4510"));
    EXPECT_EQ(docs::UnmaskDocumentField(companionValue(c, "PRED_NOM_DOC").toString()), QStringLiteral("654321"));
    EXPECT_EQ(p.identity(false).series, QStringLiteral("0304"));
    EXPECT_EQ(p.identity(true).number, QStringLiteral("654321"));
    // an emptied box stores nothing
    p.storeIdentity(false, QString(), QStringLiteral("123456"));
    postBoth(*card);
    // An empty series is stored as null, not as a masked empty text, even though a number came
    // with it.
    EXPECT_TRUE(caseValue(c, "SERIAY_DOC").isNull());
}

TEST_F(Protocols, TheHearingOnSiteTakesTheObjectAndTheCasesInspector)
{
    const int c = addCase({});
    // A value is set in advance so that finding null afterwards proves hearingOnSite cleared it. A
    // hearing at the object must not keep pointing to the earlier entry.
    exec(QStringLiteral("update OB_ADMDELO set AGS_VEDOM_UNI=31 where COD=:U"), {{QStringLiteral("U"), c}});
    openObject(kSchool);
    db::Dataset& obj = dm().OBJ();
    const QVariant adrCod = obj.field(QStringLiteral("ADR_COD")).value();
    // Without a street code the rows below would not test anything, so the test stops here.
    ASSERT_FALSE(adrCod.isNull());
    // Another department's street of the same code, stored first, is not the object's.
    exec(QStringLiteral("insert into NADR (ADMRN_COD, UNI, ADR_COD, ABR, ADR_NAME) values (1, -1, :A, 'пер.', "
                        "'Чужой')"),
         {{QStringLiteral("A"), adrCod}});
    // The expected street is read with the department in the condition. The code alone now matches
    // two rows, and a lookup without the department could return the foreign one that was inserted
    // first.
    const QString own = value(QStringLiteral("select ABR || ' ' || ADR_NAME from NADR where ADMRN_COD=:R and "
                                             "ADR_COD=:A"),
                              {{QStringLiteral("R"), kOwn}, {QStringLiteral("A"), adrCod}})
                            .toString();
    ASSERT_FALSE(own.isEmpty());
    auto card = on(c);
    ProtocolLogic p(*card, 1);
    p.hearingOnSite();
    postBoth(*card);
    EXPECT_EQ(companionValue(c, "OP_AGS_VEDOM").toString(), obj.field(QStringLiteral("OBJCT_NAME")).asString());
    EXPECT_TRUE(companionValue(c, "AGS_VEDOM_UNI").isNull());
    EXPECT_EQ(companionValue(c, "OP_AGS_FIO_VED").toString(), kInspector);
    // The address is the street's abbreviation, its name and the house number, parted by spaces.
    // Trimming covers an object without a house number, which would otherwise leave a trailing
    // space.
    EXPECT_EQ(companionValue(c, "MEST_RASSM_ADR").toString(),
              (own + QLatin1Char(' ') + obj.field(QStringLiteral("DOM")).asString()).trimmed());
}

// The text is position, surname and initials, with outer spaces trimmed from the parts. A missing
// patronymic drops its initial, and a missing position leaves no leading space.
TEST(ProtocolTexts, AnInspectorAsTheHearingOfficial)
{
    struct Case {
        const char* name;
        QString dolg, fam, first, middle, expected;
    };
    const Case cases[] = {
        {"whole", QStringLiteral(" Старший инспектор "), QStringLiteral("Петренко "), QStringLiteral("Андрей"),
         QStringLiteral("Викторович"), QStringLiteral("Старший инспектор Петренко А.В.")},
        {"no patronymic", QStringLiteral("Инспектор"), QStringLiteral("Смит"), QStringLiteral("Джон"), QString(),
         QStringLiteral("Инспектор Смит Д.")},
        {"no position", QString(), QStringLiteral("Шевченко"), QStringLiteral("Ольга"), QStringLiteral("Игоревна"),
         QStringLiteral("Шевченко О.И.")},
        {"cut to 50", QStringLiteral("Заместитель начальника отдела надзорной деятельности"),
         QStringLiteral("Ковалев"), QStringLiteral("Сергей"), QStringLiteral("Николаевич"),
         QStringLiteral("Заместитель начальника отдела надзорной деятельнос")},
    };
    // The limit of 50 applies to the finished text and cuts from the end. In the last case the
    // position alone has 52 characters, so it loses its last two and the surname and initials
    // disappear entirely.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inspectorOfficial(c.dolg, c.fam, c.first, c.middle), c.expected);
        EXPECT_LE(inspectorOfficial(c.dolg, c.fam, c.first, c.middle).size(), 50);
    }
}

// The foreign inspector is inserted with UVOLEN 'N' like an active one, so it is the department
// alone that has to keep him out of the list.
TEST_F(Protocols, TheHearingOfficialCanBeAnActiveInspectorOfTheCasesDepartment)
{
    // An inspector of another department, who must not be offered.
    exec(QStringLiteral("insert into FIO (ID_RAION, F_PASSWORD, FAM, NAME, OTCH, DOLG, UVOLEN) values "
                        "(999001, 'x', 'Чужой', 'Иван', 'Иванович', 'Инспектор', 'N')"));
    const int c = addCase({});
    exec(QStringLiteral("update OB_ADMDELO set OP_AGS_FIO_VED='Прежний' where COD=:U"), {{QStringLiteral("U"), c}});
    auto card = on(c);
    ProtocolLogic p(*card, 1);
    QStringList offered;
    // Queues a handler that stands in for the user in the picker: an empty surname cancels, any
    // other is located and chosen. It must be called before the action that opens the dialog.
    const auto pick = [&](const QString& fam) {
        // The surname is captured by value because the handler runs after pick has returned, when
        // the argument may no longer exist. The other captures are locals of the test and outlive
        // it.
        messages().dialogs.push_back([&, fam](QDialog* d) {
            db::Dataset& fio = dm().FIO();
            offered.clear();
            for (int i = 0; i < fio.fetchedCount(); ++i)
                offered << fio.valueAt(i, fio.fieldIndex(QStringLiteral("FAM"))).toString();
            if (fam.isEmpty())
                return int(QDialog::Rejected);
            // choose() works on the current row, so the shared FIO dataset has to be moved to the
            // wanted inspector first.
            EXPECT_TRUE(fio.locate(QStringLiteral("FAM"), fam));
            static_cast<TW_INS_FORM*>(d)->choose();
            return int(QDialog::Accepted);
        });
    };
    // Cancelled: nothing changes.
    pick(QString());
    // After a cancelled picker the call returns false and the earlier name "Прежний" has to
    // survive the post.
    EXPECT_FALSE(p.hearingInspector());
    postBoth(*card);
    EXPECT_EQ(companionValue(c, "OP_AGS_FIO_VED").toString(), QStringLiteral("Прежний"));
    // The department's active inspectors only.
    EXPECT_EQ(offered, (QStringList{"Ковалев", "Петренко", "Шевченко"}));
    pick(QStringLiteral("Шевченко"));
    EXPECT_TRUE(p.hearingInspector());
    postBoth(*card);
    EXPECT_EQ(companionValue(c, "OP_AGS_FIO_VED").toString(), QStringLiteral("Инспектор Шевченко О.И."));
    // The picker works on the shared FIO dataset, whose tag must be back at 0 afterwards so that
    // later users of the dataset find it as before.
    EXPECT_EQ(dm().FIO().tag, 0);
}

// Adds the real windows to the fixture. Openers are registered globally by name, so they are
// registered after the base is set up and removed before it is torn down; otherwise they would
// carry over into later tests.
class ProtocolWindow : public Protocols {
protected:
    void SetUp() override
    {
        Protocols::SetUp();
        registerCaseDocumentWindows();
    }
    void TearDown() override
    {
        unregisterWindowOpener(QStringLiteral("Tprotocol_form"));
        unregisterWindowOpener(QStringLiteral("TOpred_form"));
        Protocols::TearDown();
    }
    // Opens the window from the card's button and runs drive on it.
    void open(int uni, const QString& button, const std::function<void(Tprotocol_form&)>& drive)
    {
        Global.Tag = 10;
        TADM_DELO cardWindow;
        // A failed ASSERT leaves open() but not the calling test, which goes on with its own
        // checks.
        ASSERT_TRUE(cardWindow.logic().cases().locate(QStringLiteral("UNI"), uni));
        // The checks in drive run inside the dialog handler. If the button opened nothing they
        // would be skipped silently, so this flag turns that into a failure.
        bool shown = false;
        messages().dialogs.push_back([&](QDialog* dlg) {
            shown = true;
            auto* w = qobject_cast<Tprotocol_form*>(dlg);
            EXPECT_NE(w, nullptr);
            if (w) {
                // The handler takes the place of the modal run, so the window has to be shown here
                // for screenshots and for checks of visibility to mean anything.
                w->show();
                drive(*w);
            }
            // Closing is part of the behaviour under test: the window stores pending input when it
            // closes, so tests can check the database once open() has returned.
            if (w)
                w->close();
            return int(QDialog::Accepted);
        });
        answer({true});
        cardWindow.documentClick(cardWindow.documentButtons.value(button));
        EXPECT_TRUE(shown);
        // An unused handler would hold references to locals of this call, so none may stay in the
        // queue after it returns.
        messages().dialogs.clear();
    }
    // The demonstration data loaded; the UNI of its company's case, the one
    // with a ban protocol (0 when there is none).
    int demoBanCase()
    {
        loadDemoActivity();
        return value(QStringLiteral("select A.UNI from OB_ADMPR A join OB_ADMDELO D on D.ID_RAION=A.ID_RAION and "
                                    "D.COD=A.UNI where A.ID_RAION=:R and D.NOM_ZAPRET is not null"),
                     {{QStringLiteral("R"), kOwn}})
            .toInt();
    }
    static QStringList tabs(Tprotocol_form& w)
    {
        QStringList out;
        for (int i = 0; i < w.PageControl1->count(); ++i)
            out << w.PageControl1->tabText(i);
        return out;
    }
};

// Two things shape the tabs. The status names the second one, legal entity or natural person; the
// kind decides the rest: the ban has no witnesses or victims and gains "Понятые" and "Нарушения"
// at the end.
TEST_F(ProtocolWindow, TheTabsFollowTheKindAndTheStatus)
{
    const int legal = addCase({.nom = 1});
    const int person = addCase({.nom = 2, .liso = QStringLiteral("Гражданское лицо")});
    addItems(person, 2, 700);
    open(legal, QStringLiteral("btnProtocol"), [&](Tprotocol_form& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Протокол"));
        EXPECT_EQ(tabs(w), (QStringList{"Общая информация", "Юридическое лицо", "Законный представитель", "Свидетели",
                                        "Потерпевшие", "Место рассмотрения", "Объяснение лица"}));
        EXPECT_EQ(w.LabelPersonal->text(), kPersonalDataHint);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_1_ul.png")));
        w.PageControl1->setCurrentIndex(1);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_1_ul_entity.png")));
    });
    open(person, QStringLiteral("btnProtZapret"), [&](Tprotocol_form& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Протокол о временном запрете деятельности"));
        EXPECT_EQ(tabs(w), (QStringList{"Общая информация", "Физическое лицо", "Законный представитель",
                                        "Место рассмотрения", "Объяснение лица", "Понятые", "Нарушения"}));
        ASSERT_NE(w.EditSuspension, nullptr);
        EXPECT_FALSE(parseSuspension(w.EditSuspension->text()).isNull());
        w.PageControl1->setCurrentIndex(1);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_2_fl.png")));
        // Index 6 is "Нарушения", the last of the seven tabs compared above.
        w.PageControl1->setCurrentIndex(6);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_2_violations.png")));
    });
    // Opening the ban from its button is enough to number it, and the number is stored after
    // closing. The other case opened just its offence protocol and so took no number.
    EXPECT_EQ(companionValue(person, "NOM_ZAPRET").toInt(), 1);
}

TEST_F(ProtocolWindow, TheSecondOfficialButtonPicksTheDepartmentsInspector)
{
    const int c = addCase({.liso = QStringLiteral("Гражданское лицо")});
    open(c, QStringLiteral("btnProtocol"), [&](Tprotocol_form& w) {
        auto* button = w.findChild<QPushButton*>(QStringLiteral("BtnInspectorOfficial"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Выбрать должностное лицо"));
        // The picker is opened from inside a window that itself runs in a handler, so its handler
        // is queued here, before the click. The click returns once the inspector has been chosen.
        messages().dialogs.push_back([](QDialog* d) {
            EXPECT_TRUE(DataModule1->FIO().locate(QStringLiteral("FAM"), QStringLiteral("Петренко")));
            static_cast<TW_INS_FORM*>(d)->choose();
            return int(QDialog::Accepted);
        });
        button->click();
        auto* edit = w.findChild<QLineEdit*>(QStringLiteral("DBEditOP_AGS_FIO_VED"));
        ASSERT_NE(edit, nullptr);
        // The choice has to reach both the visible box and the companion dataset; checking one
        // alone would miss a box that is not refreshed or a field that is not written.
        EXPECT_EQ(edit->text(), QStringLiteral("Старший инспектор Петренко А.В."));
        EXPECT_EQ(w.logic().companion().field(QStringLiteral("OP_AGS_FIO_VED")).asString(),
                  QStringLiteral("Старший инспектор Петренко А.В."));
        w.PageControl1->setCurrentWidget(button->parentWidget());
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_1_hearing.png")));
    });
}

TEST_F(ProtocolWindow, TheDemoBanProtocolListsItsCoveredViolations)
{
    const int uni = demoBanCase();
    ASSERT_NE(uni, 0);
    // The window shows data of the object as well, so the case's own company is made the current
    // object before opening.
    openObject(caseValue(uni, "COD_IDENT").toString());
    open(uni, QStringLiteral("btnProtZapret"), [&](Tprotocol_form& w) {
        EXPECT_EQ(w.logic().card().items().recordCount(), 3);
        EXPECT_EQ(w.logic().covered().recordCount(), 2);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_2_demo.png")));
        w.PageControl1->setCurrentIndex(1);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_2_demo_entity.png")));
        // The hearing tab is found by its caption because its position differs between the two
        // kinds of protocol.
        for (int i = 0; i < w.PageControl1->count(); ++i)
            if (w.PageControl1->tabText(i) == u"Место рассмотрения")
                w.PageControl1->setCurrentIndex(i);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_2_demo_hearing.png")));
        w.PageControl1->setCurrentIndex(w.PageControl1->count() - 1);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_2_demo_violations.png")));
    });
    EXPECT_EQ(companionValue(uni, "NOM_ZAPRET").toInt(), 1);
}

// The demo company's case, drawn up on an inspection's act, printed from its
// protocol windows as the inspector prints it ("Печать" of the window) from
// the system blanks: each violation stands once in the printed protocol, the
// ban's only those it covers, and the opening names the act in a sentence.
TEST_F(ProtocolWindow, TheDemoCasesPrintedProtocolsNameEachViolationOnce)
{
    const int c = demoBanCase();
    ASSERT_NE(c, 0);
    const QString ident = caseValue(c, "COD_IDENT").toString();
    const int inspection = addInspection({.codIdent = ident});
    const int act = addAct(inspection, QDate(2026, 12, 16));
    exec(QStringLiteral("update OB_ACT set BLANC_NOM='40', COD_IDENT=:C where ID_RAION=:R and UNI=:U"),
         {{QStringLiteral("C"), ident}, {QStringLiteral("R"), kOwn}, {QStringLiteral("U"), act}});
    // The printed sentence about the act depends on this chain: the case points to the inspection
    // through UNI_PROVERKA, and the act of that inspection carries number 40 and the date 16
    // December 2026.
    exec(QStringLiteral("update OB_ADMPR set UNI_PROVERKA=:P where ID_RAION=:R and UNI=:U"),
         {{QStringLiteral("P"), inspection}, {QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c}});
    // The case's violations, the ban covering the first two.
    QStringList violations;
    for (int n = 1; n <= 3; ++n)
        violations << value(QStringLiteral("select NAIMEN from ADMP_NAR where ID_RAION=:R and COD=:U and NUM_PP=:N"),
                            {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c}, {QStringLiteral("N"), n}})
                          .toString();
    // All three texts must contain something visible. An empty text would be found at every
    // position of the document and make the counting below meaningless.
    ASSERT_EQ(violations.filter(QRegularExpression(QStringLiteral("\\S"))).size(), 3);

    documents::installFiller();
    TDataModule3 dm3(dm());
    Global.Path_save_doc = QStringLiteral("C:\\GPN\\Docs\\Print");
    QStringList opened;
    // The hook notes the path of the printed document and returns true as if it had been opened,
    // so no office program starts. The earlier hook is kept and put back at the end.
    const office::OpenFileHook previousOpen = office::setOpenFileHook([&](const QString& path) {
        opened << path;
        return true;
    });
    openObject(ident);

    const QString found = QStringLiteral("составил(а) настоящий протокол о том, что при проверке (акт № 40 от 16 "
                                         "декабря 2026г.) выявлено следующее:");
    const QString banned = QStringLiteral(" ООО \"Кубань-Строй\" в связи с нарушениями, выявленными при проверке "
                                          "(акт № 40 от 16 декабря 2026г.).");
    struct Case {
        const char* liso;
        const char* button;
        int listed; // the first violations the protocol lists
        QString opening;
    };
    // The same case is printed under two statuses and from two buttons. The offence protocol lists
    // all three violations, the ban the first two, and the ban's opening also changes its wording
    // with the status.
    const Case cases[] = {
        {"Юридическое лицо", "btnProtocol", 3, found},
        {"Должностное лицо", "btnProtocol", 3, found},
        {"Юридическое лицо", "btnProtZapret", 2,
         QStringLiteral("о временном запрете деятельности юридического лица") + banned},
        {"Должностное лицо", "btnProtZapret", 2,
         QStringLiteral("о временном запрете деятельности должностного лица") + banned},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.liso) + " " + k.button);
        // The status is changed in the database before open() builds a new card, so the window and
        // the print both start from the new value.
        exec(QStringLiteral("update OB_ADMPR set LISO=:L where ID_RAION=:R and UNI=:U"),
             {{QStringLiteral("L"), QString::fromUtf8(k.liso)}, {QStringLiteral("R"), kOwn}, {QStringLiteral("U"), c}});
        opened.clear();
        open(c, QString::fromLatin1(k.button), [&](Tprotocol_form& w) {
            auto* print = w.findChild<QPushButton*>(QStringLiteral("BtnPrint"));
            ASSERT_TRUE(print && print->menu());
            print->menu()->actions().value(0)->trigger(); // "Печать"
        });
        // Exactly one document must have been opened. This also catches a missing print button,
        // because the ASSERT inside the handler leaves only the handler; the notices are printed
        // to show why nothing came out.
        ASSERT_EQ(opened.size(), 1) << spravki().join(QLatin1Char('|')).toStdString();
        office::Docx d;
        QString error;
        ASSERT_TRUE(d.open(opened.front(), &error)) << error.toStdString();
        const QString text = fill_tests::allText(d);
        // For the ban, listed is 2, so violations 0 and 1 must appear once and violation 2 not at
        // all. A count of 2 would mean a violation was written twice.
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(text.count(violations[n]), n < k.listed ? 1 : 0) << violations[n].toStdString();
        EXPECT_TRUE(text.contains(k.opening)) << text.toStdString();
        // The name of the list's placeholder must not survive in the text, in any letter case, or
        // the blank was not filled completely.
        EXPECT_FALSE(text.contains(QStringLiteral("spisoknar"), Qt::CaseInsensitive));
    }
    office::setOpenFileHook(previousOpen);
    documents::setFillHook({});
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(ProtocolWindow, TheIdentityGroupOpensStoresAndFollowsTheInsuranceKind)
{
    const int c = addCase({.liso = QStringLiteral("Гражданское лицо")});
    // The document is stored masked before the window opens, as the application itself stores it,
    // so the window has to unmask it for editing.
    exec(QStringLiteral("update OB_ADMPR set VID_DOC=1, SERIAY_DOC=:S, NOM_DOC=:N where UNI=:U"),
         {{QStringLiteral("S"), docs::MaskDocumentField(QStringLiteral("0304"))},
          {QStringLiteral("N"), docs::MaskDocumentField(QStringLiteral("123456"))},
          {QStringLiteral("U"), c}});
    open(c, QStringLiteral("btnProtocol"), [&](Tprotocol_form& w) {
        auto& g = w.offender;
        EXPECT_EQ(g.series->text(), QStringLiteral("****"));
        EXPECT_FALSE(g.series->isEnabled());
        EXPECT_EQ(g.button->text(), QStringLiteral("Изменить"));
        // One button serves two steps: the first click unmasks the values and enables the boxes,
        // the second stores them and hides them again. The caption tells which step comes next.
        w.identityClick(g);
        EXPECT_EQ(g.button->text(), QStringLiteral("Сохранить"));
        EXPECT_EQ(g.series->text(), QStringLiteral("0304"));
        EXPECT_EQ(g.number->text(), QStringLiteral("123456"));
        EXPECT_TRUE(g.series->isEnabled());
        w.identityClick(g); // "Сохранить" at once: the same values again
        EXPECT_EQ(g.series->text(), QStringLiteral("****"));
        // Saving without a change must mask the real values and not the asterisks shown in the
        // boxes; unmasking the field has to give 0304 again.
        EXPECT_EQ(docs::UnmaskDocumentField(w.logic().cases().field(QStringLiteral("SERIAY_DOC")).asString()),
                  QStringLiteral("0304"));
        // the insurance number: one box, its number kept in the series
        w.identityClick(g);
        g.kind->setCurrentIndex(g.kind->findData(kInsuranceNumberKind));
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand to make the window react.
        emit g.kind->activated(g.kind->currentIndex());
        EXPECT_FALSE(g.number->isVisible());
        EXPECT_EQ(g.seriesLabel->text(), QStringLiteral("Номер :"));
        EXPECT_EQ(g.series->width(), 273);
        g.series->setText(QStringLiteral("112-233-445 95"));
        // The insurance number lives in the series alone, so the number box is emptied, and
        // NOM_DOC is expected to end as null in place of the 123456 stored at the start.
        g.number->clear();
        w.PageControl1->setCurrentIndex(1);
        ui::saveScreenshot(&w, picture(QStringLiteral("protocol_1_identity.png")));
        // closing with the group open stores what was typed
    });
    // "Сохранить" was not clicked after the kind was changed, so these values can have reached the
    // database only through closing the window.
    EXPECT_EQ(caseValue(c, "VID_DOC").toInt(), kInsuranceNumberKind);
    EXPECT_EQ(docs::UnmaskDocumentField(caseValue(c, "SERIAY_DOC").toString()), QStringLiteral("112-233-445 95"));
    EXPECT_TRUE(caseValue(c, "NOM_DOC").isNull());
}

} // namespace
