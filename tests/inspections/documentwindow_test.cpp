// The frame the acts window and the prescriptions window share: the same
// controls under the same names, the same editor rules, and the shared
// buttons reaching each window's own logic.
#include "inspections/actsform.h"
#include "inspections/prescriptionsform.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "tests/inspections/acts_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QValidator>

using namespace acttest;

namespace {

// One of the two windows under test. The captions hold Cyrillic text and are read with fromUtf8;
// the table name also decides which window and which document the fixture makes.
struct FrameCase {
    const char* name;
    const char* table; // the window's shared dataset
    const char* cardTitle;
    const char* printText;
};

// Lets GoogleTest print the case by its name in place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const FrameCase& c) { return os << c.name; }

class DocumentFrame : public DocumentsTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    // Compares the characters; comparing the two pointers would depend on how the literals are
    // stored.
    bool acts() const { return QLatin1String(GetParam().table) == QLatin1String("OB_ACT"); }

    // One document of a new inspection, on the sub-object "КОРПУС 2", and
    // the window opened from the inspection.
    std::unique_ptr<inspections::DocumentWindow> openWindow()
    {
        const int insp = addInspection({});
        // The sub-object reaches the two documents differently: the act is stored first and then
        // updated, while the prescription takes it among its initial fields.
        if (acts()) {
            doc_ = addAct(insp, QDate(2014, 5, 12), 2);
            exec(QStringLiteral("update OB_ACT set POD_OBJ='КОРПУС 2' where ID_RAION=:R and UNI=:U"),
                 {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), doc_}});
        } else {
            doc_ = addPrescription(insp, {{QStringLiteral("KOL_M"), 2}, {QStringLiteral("POD_OBJ"), QStringLiteral("КОРПУС 2")}});
        }
        // The document is stored before the inspection is opened, and the globals are set before
        // the window is built, so the window finds all of them in place.
        openInspection(insp);
        Global.Tag = 5;
        Global.typ_nadzor = 1;
        if (acts())
            return std::make_unique<inspections::TACT_FORM>();
        return std::make_unique<inspections::TPREDP_form>();
    }
    // Reads the database and not the window's field, so a value cleared only on the screen would
    // show up here.
    QVariant subObjectStored()
    {
        const QString sql = acts() ? QStringLiteral("select POD_OBJ from OB_ACT where ID_RAION=:R and UNI=:U")
                                   : QStringLiteral("select POD_OBJ from OB_PREDP where ID_RAION=:R and UNI=:U");
        return value(sql, {{QStringLiteral("R"), kOwn}, {QStringLiteral("U"), doc_}});
    }
    // Set by openWindow(); until then it is 0, so subObjectStored() has to come after it.
    int doc_ = 0;
};

TEST_P(DocumentFrame, TheSharedControlsKeepTheirNamesAndRules)
{
    const FrameCase& c = GetParam();
    auto w = openWindow();
    // The search goes through all nested children, so a missing control gives 0, a name used twice
    // gives 2, and both fail.
    for (const char* name :
         {"DBGrid1", "DBText1", "GroupBoxCard", "DBLookupComboBox1", "DBEditBLANC_NOM", "DBEditNOM", "DBDateDAT",
          "DBEditKOL_M", "BitBtnInspector", "DBEditFAM", "BitBtnSubObject", "DBEditPOD_OBJ", "BitBtnClearSubObject",
          "DBMemoPRIM", "BitBtnItems", "DBGrid2", "BitBtnNew", "BitBtnDelete", "BitBtnPrint", "Gauge1", "BitBtnExit"})
        EXPECT_EQ(w->findChildren<QWidget*>(QString::fromLatin1(name)).size(), 1) << name;
    EXPECT_EQ(w->GroupBoxCard->title(), QString::fromUtf8(c.cardTitle));
    EXPECT_EQ(w->BitBtnPrint->text(), QString::fromUtf8(c.printText));
    // Stops the test here if the menu is empty, because first() below needs an action.
    ASSERT_EQ(w->PopupMenu1->actions().size(), 1);
    EXPECT_EQ(w->PopupMenu1->actions().first()->text(), QStringLiteral("Выбрать бланк для печати"));
    // The window is never shown in this test, so isVisible() would be false for every control;
    // isHidden() tells whether this one was hidden on purpose.
    EXPECT_TRUE(w->Gauge1->isHidden());
    EXPECT_TRUE(w->DBEditFAM->isReadOnly());
    EXPECT_FALSE(w->DBText1->text().isEmpty());
    EXPECT_TRUE(w->BitBtnNew->isEnabled());

    // "№ п/п" takes up to nine digits; the sub-object is kept in capitals.
    int at = 0;
    // validate() takes its text by reference and may change it, hence the named variables. "12a"
    // must be Invalid, not merely Intermediate, so that the letter cannot be typed at all.
    QString number = QStringLiteral("12a");
    EXPECT_EQ(w->DBEditNOM->validator()->validate(number, at), QValidator::Invalid);
    number = QStringLiteral("123456789");
    EXPECT_EQ(w->DBEditNOM->validator()->validate(number, at), QValidator::Acceptable);
    EXPECT_EQ(w->DBEditNOM->maxLength(), 9);
    EXPECT_EQ(w->DBEditKOL_M->maxLength(), 3);
    // The validator rewrites the text in place, so the string itself is checked and the returned
    // state is left aside.
    QString sub = QStringLiteral("корпус");
    w->DBEditPOD_OBJ->validator()->validate(sub, at);
    EXPECT_EQ(sub, QStringLiteral("КОРПУС"));

    // The shared buttons reach the window's own logic.
    EXPECT_EQ(w->DBEditPOD_OBJ->text(), QStringLiteral("КОРПУС 2"));
    // One click has to clear both the field and the stored column, with no separate save in
    // between.
    w->BitBtnClearSubObject->click();
    EXPECT_TRUE(w->DBEditPOD_OBJ->text().isEmpty());
    EXPECT_TRUE(subObjectStored().toString().isEmpty());
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();

    // Closing runs the window's closing rules: its datasets are closed.
    w->done(QDialog::Rejected);
    // Looked up in the data module while the window object still exists, so it is done() that
    // closed the dataset and not the window's destructor.
    EXPECT_FALSE(dm().ds(QString::fromLatin1(c.table)).isOpen());
}

const FrameCase kFrames[] = {
    {"acts", "OB_ACT", "Акт проверки", "Акт"},
    {"prescriptions", "OB_PREDP", "Предписание", "Предписание"},
};

INSTANTIATE_TEST_SUITE_P(Windows, DocumentFrame, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

} // namespace
