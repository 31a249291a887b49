// The inspection card as an inspector goes through it: the issue date moved
// into the next year (the order takes a number of that year), another field
// typed, the card left through "Выход" and opened again, another save. Every
// value must be in the window and in the database at each step.
#include "inspections/inspectioncard.h"
#include "platform/ui/binder.h"
#include "tests/inspections/inspectioncard_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace insptest;

namespace {

class InspectionCardSequence : public CardTest {
protected:
    QVariant stored(int uni, const char* column)
    {
        return value(QStringLiteral("select ") + QString::fromLatin1(column) +
                         QStringLiteral(" from PROV_OB where ID_RAION=:R and UNI=:U"),
                     {{"R", kRaion}, {"U", uni}});
    }
    // The card from the object card's list of planned inspections, unlocked by "Редактировать".
    std::unique_ptr<TPR_OB_FORM> open()
    {
        openObject(1);
        Global.Tag = 10;
        Global.ID_PR_OB = 1;
        Global.typ_nadzor = 1;
        auto form = std::make_unique<TPR_OB_FORM>();
        form->FormCreate();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->findChild<QPushButton*>(QStringLiteral("BitBtnEdit"))->click();
        return form;
    }
    // Types into a field and leaves it by Tab, as a user does.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClick(edit, Qt::Key_Home);
        for (QChar ch : text) { // Cyrillic too, which QTest's key table lacks
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static void leave(TPR_OB_FORM& form)
    {
        form.findChild<QPushButton*>(QStringLiteral("BitBtnExit"))->click();
        EXPECT_FALSE(form.isVisible()) << "the card did not close";
    }
};

TEST_F(InspectionCardSequence, ANumberOfTheNewYearAndTheTypedFieldsAreKeptThroughASecondSaveAndAReopen)
{
    Seed s;
    s.uni = 230;
    s.nom = 5;
    s.nomGod = 2013;
    s.datVines = QDate(2013, 12, 20);
    s.datBeg = QDate(2013, 12, 23);
    s.famVines = QStringLiteral("Петренко А.В.");
    seed(s);
    exec(QStringLiteral("insert into SERIAL_NOM (TABLE_NAME, TYP_NADZOR, ID_RAION, NOM_GOD, NOM) "
                        "values ('PROV_OB', 1, :R, 2014, 7)"),
         {{"R", kRaion}});
    {
        auto card = open();
        type(card->DBDateDAT_VINES, QStringLiteral("10012014"));
        EXPECT_EQ(card->DBDateDAT_VINES->text(), QStringLiteral("10.01.2014"));
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8")) << "the number of the new year in the card";
        EXPECT_EQ(card->DBEditNOM_GOD->text(), QStringLiteral("2014"));
        EXPECT_EQ(stored(230, "NOM").toInt(), 8);
        EXPECT_EQ(stored(230, "NOM_GOD").toInt(), 2014);

        // Another field changed and saved: the number stays.
        type(card->DBEditNOM_PROCURAT, QStringLiteral("17-п"));
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
        leave(*card);
    }
    EXPECT_EQ(stored(230, "NOM_PROCURAT").toString(), QStringLiteral("17-п"));
    EXPECT_EQ(stored(230, "NOM").toInt(), 8);
    EXPECT_EQ(stored(230, "DAT_VINES").toDate(), QDate(2014, 1, 10));
    {
        auto card = open();
        EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
        EXPECT_EQ(card->DBEditNOM_GOD->text(), QStringLiteral("2014"));
        EXPECT_EQ(card->DBDateDAT_VINES->text(), QStringLiteral("10.01.2014"));
        EXPECT_EQ(card->DBEditNOM_PROCURAT->text(), QStringLiteral("17-п"));
        // The next save, of another field, writes nothing old over them.
        type(card->DBEditSOVMESTNO, QStringLiteral("ОНД"));
        leave(*card);
    }
    EXPECT_EQ(stored(230, "SOVMESTNO").toString(), QStringLiteral("ОНД"));
    EXPECT_EQ(stored(230, "NOM_PROCURAT").toString(), QStringLiteral("17-п"));
    EXPECT_EQ(stored(230, "NOM").toInt(), 8);
    EXPECT_EQ(stored(230, "NOM_GOD").toInt(), 2014);
    EXPECT_EQ(stored(230, "DAT_VINES").toDate(), QDate(2014, 1, 10));
    auto card = open();
    EXPECT_EQ(card->DBEditSOVMESTNO->text(), QStringLiteral("ОНД"));
    EXPECT_EQ(card->DBEditNOM_PROCURAT->text(), QStringLiteral("17-п"));
    EXPECT_EQ(card->DBEditNOM->text(), QStringLiteral("8"));
    leave(*card);
    EXPECT_EQ(spravki(), QStringList{QStringLiteral(
                             "Год проверки был изменен. Номер распоряжения изменен в соответствии с нумерацией 2014 года")});
    EXPECT_TRUE(messages().texts(ui::MessageKind::Error).isEmpty());
}

} // namespace
