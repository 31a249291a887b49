// Every window of the program opened offscreen over the demonstration
// department on the screen of a small laptop (1366x768) whose desktop keeps a
// panel: it opens at its default size as far as the screen's free area less
// a window manager's frame allows, frame and title bar on that area, its title
// readable and its controls never scrolling sideways; no caption of a label, button or check box
// and no grid header is cut off, nor an item of a list. A picture of each
// window is written into the test's own temporary folder.
#include "documents/blankdesigner.h"
#include "documents/datamodule3.h"
#include "documents/docjournal.h"
#include "inspections/actsform.h"
#include "inspections/consultations.h"
#include "inspections/copyitemsform.h"
#include "inspections/fires.h"
#include "inspections/inspectioncard.h"
#include "inspections/journalform.h"
#include "inspections/lettersform.h"
#include "inspections/orderobjects.h"
#include "inspections/plannedworkform.h"
#include "inspections/planningform.h"
#include "inspections/prescriptionsform.h"
#include "inspections/propaganda.h"
#include "inspections/training.h"
#include "inspections/violationref.h"
#include "inspections/violationsform.h"
#include "inspections/violationskinds.h"
#include "inspections/viewerform.h"
#include "objects/addressref.h"
#include "objects/assessments.h"
#include "objects/automatics.h"
#include "objects/civildefence.h"
#include "objects/emergencies.h"
#include "objects/kindpicker.h"
#include "objects/licences.h"
#include "objects/objectcard.h"
#include "objects/objectregisterform.h"
#include "objects/passport.h"
#include "objects/passportjournal.h"
#include "objects/subobjects.h"
#include "objects/territories.h"
#include "objects/territorialbody.h"
#include "objects/watersupply.h"
#include "organisations/orgregisterform.h"
#include "platform/ui/screenshot.h"
#include "platform/ui/windowfit.h"
#include "shell/datamodule.h"
#include "shell/deptsettings.h"
#include "shell/formstart.h"
#include "shell/global.h"
#include "shell/handlers.h"
#include "shell/inspectors.h"
#include "shell/inspekpicker.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "shell/routines.h"
#include "shell/spravform.h"
#include "tests/support/appenv.h"
// administrative practice, reports, the portable copy, the program's information
#include "adminpractice/admdeloform.h"
#include "adminpractice/admjournalform.h"
#include "adminpractice/appealsform.h"
#include "adminpractice/bankform.h"
#include "adminpractice/determinationform.h"
#include "adminpractice/findkvitform.h"
#include "adminpractice/groundsform.h"
#include "adminpractice/partycopyform.h"
#include "adminpractice/protocolform.h"
#include "adminpractice/resolutionform.h"
#include "objects/infmapform.h"
#include "objects/printobjects.h"
#include "reports/helpwindow.h"
#include "reports/orvelwindow.h"
#include "reports/reportwindow.h"
#include "service/portableform.h"
#include "shell/aboutwindow.h"
// the merge tool
#include "fusion/form1.h"
// database upkeep
#include "service/dataqualityform.h"
#include "service/optimisationform.h"
#include "service/remarksform.h"
// periphery: register optimisation, department structure
#include "organisations/registeroptimform.h"
#include "shell/structureform.h"
// periphery: street classifier import
#include "objects/kladrimportform.h"
#include "schema/schema.h"
#include <QListWidget>
#include <QPushButton>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace documents;
using namespace inspections;
using namespace objects;
using namespace objreg;
using namespace orgs;

namespace {

// The offscreen screen is the small laptop's unless another platform is chosen.
const bool kSmallScreen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + KESTOR_SMALL_SCREEN);
    return true;
}();

// The widest line of a caption as drawn ("&" marks a shortcut, not a character).
int textWidth(const QFontMetrics& fm, QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

bool shown(const QWidget* w, const QWidget* window)
{
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

// What is cut off in the window: "<object> '<text>': <needed> > <room>".
QStringList clippedIn(QWidget* window)
{
    QStringList out;
    auto note = [&](const QWidget* w, const QString& text, int need, int room) {
        if (need > room)
            out << QStringLiteral("%1 '%2': %3 > %4").arg(w->objectName(), text).arg(need).arg(room);
    };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!shown(l, window) || l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
            continue;
        // A label that shows a value ends its text where the window is: not a caption.
        if (l->textInteractionFlags() & Qt::TextSelectableByMouse)
            continue;
        const int room = l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
        note(l, l->text(), textWidth(l->fontMetrics(), l->text()), room);
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shown(b, window) || b->text().isEmpty())
            continue;
        int room = b->width();
        int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) {
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            const bool check = qobject_cast<QCheckBox*>(b);
            room = b->style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                              &o, b).width();
        }
        note(b, b->text(), textWidth(b->fontMetrics(), b->text()) + icon, room);
    }
    for (QHeaderView* h : window->findChildren<QHeaderView*>()) {
        if (!shown(h, window) || !h->model() || h->orientation() != Qt::Horizontal)
            continue;
        const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        // A header that highlights the columns of the chosen row draws their titles bold.
        QFont titleFont = h->font();
        titleFont.setBold(titleFont.bold() || h->highlightSections());
        const QFontMetrics titles(titleFont);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
                continue;
            const QString t = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            if (t.isEmpty())
                continue;
            note(h->parentWidget(), t, textWidth(titles, t) + margin, h->sectionSize(i));
        }
    }
    // A short value in an editor (a rank, a surname, a number) reads whole; a long name or
    // path may scroll in its editor.
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!shown(e, window) || e->text().isEmpty() || e->text().size() > 40 ||
            qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        QStyleOptionFrame o;
        o.initFrom(e);
        const QRect text = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e)
                               .marginsRemoved(e->textMargins());
        // Qt keeps two pixels each side of the text.
        note(e, e->text(), e->fontMetrics().horizontalAdvance(e->displayText()) + 4, text.width());
    }
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        if (!shown(c, window) || c->isEditable() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        // The box less its arrow.
        const QRect arrow = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, c);
        note(c, c->currentText(), textWidth(c->fontMetrics(), c->currentText()), c->width() - arrow.width());
    }
    // Items of lists laid out in cells (a list that scrolls sideways shows every item whole).
    for (QListView* v : window->findChildren<QListView*>()) {
        if (!shown(v, window) || !v->model() || !v->isWrapping())
            continue;
        const int indicator = v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 8;
        for (int r = 0; r < std::min(v->model()->rowCount(), 400); ++r) {
            const QModelIndex i = v->model()->index(r, v->modelColumn());
            const QRect rect = v->visualRect(i);
            if (rect.isEmpty())
                continue;
            QFont f = v->font();
            f.setBold(i.data(Qt::FontRole).value<QFont>().bold());
            const int check = i.data(Qt::CheckStateRole).isValid() ? indicator : 0;
            note(v, i.data().toString(), textWidth(QFontMetrics(f), i.data().toString()) + check, rect.width());
        }
    }
    return out;
}

// The inspection card over the planned inspections of the object card.
QWidget* inspectionCard()
{
    Global.Tag = 10;
    Global.ID_PR_OB = 0;
    Global.typ_nadzor = 1;
    auto* f = new TPR_OB_FORM;
    f->FormCreate();
    return f;
}

class Windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm_ = &env_.startDataModule();
        installDataModuleHandlers(*dm_);
        documents_ = std::make_unique<TDataModule3>(*dm_);
        LoginLogic l;
        l.activate();
        l.submit(QString::fromLatin1(testing_support::AppEnv::kAdminPassword));
        ObjectKindFilter = ObjectKinds{};
        openSchool();
        ui::fitWindowsOnScreen();
        // The laptop's desktop keeps a panel along its top edge.
        ui::setScreenAreaSource([](const QScreen* s) { return s->geometry().adjusted(0, kPanel, 0, 0); });
    }
    // The demonstration school as the current object.
    void openSchool() { openObject(QStringLiteral("1721001")); }
    void openObject(const QString& codIdent)
    {
        db::Dataset& obj = dm_->OBJ();
        obj.close();
        obj.setSelectSql(QStringLiteral("select * from OBJCT where ID_RAION=:P1 and COD_IDENT=:P2"));
        obj.setParam(QStringLiteral("P1"), testing_support::AppEnv::kDemoRaion);
        obj.setParam(QStringLiteral("P2"), codIdent);
        obj.open();
    }
    // The data module's dataset of a document table on one of its rows.
    void openDocument(const QString& table, int uni)
    {
        db::Dataset& d = dm_->ds(table);
        d.close();
        d.setSelectSql(QStringLiteral("select * from ") + table + QStringLiteral(" where ID_RAION=:R and UNI=:U"));
        d.setParam(QStringLiteral("R"), testing_support::AppEnv::kDemoRaion);
        d.setParam(QStringLiteral("U"), uni);
        d.open();
    }
    void TearDown() override
    {
        ui::setScreenAreaSource({});
        documents_.reset();
        ObjectKindFilter = ObjectKinds{};
    }

    static constexpr int kPanel = 28;

    // The small laptop's screen, its panel taking the top strip; windows not
    // yet shown are framed by the allowance for a window manager's frame.
    static void assertLaptopWithPanel()
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
        QWidget probe;
        ASSERT_EQ(ui::screenArea(&probe), QRect(0, kPanel, 1366, 768 - kPanel));
        const QMargins frame = ui::windowFrame(&probe);
        ASSERT_GT(frame.top(), 20);
        ASSERT_GT(frame.left(), 0);
    }

    // Lets the window lay itself out (lists filled on showing resize their boxes).
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    }

    // Pictures go to the test's folder, or to KESTOR_SCREENSHOT_DIR when it is set.
    QString shotPath(const char* name) const
    {
        return QDir(qEnvironmentVariable("KESTOR_SCREENSHOT_DIR", shots_.path())).filePath(QString::fromLatin1(name));
    }

    // Shows the window as it first appears, looks for what is cut off and keeps a picture.
    void check(const char* name, QWidget* w, bool maximized = false)
    {
        SCOPED_TRACE(name);
        if (maximized)
            w->showMaximized();
        else
            w->show();
        settle();
        fitsTheScreen(w, maximized);
        const QString shot = shotPath(name);
        EXPECT_TRUE(ui::saveScreenshot(w, shot + QStringLiteral(".png")));
        QStringList cut = clippedIn(w);
        // Every page of the window's tabs and page stacks, one stack at a time.
        for (QStackedWidget* stack : w->findChildren<QStackedWidget*>()) {
            if (!shown(stack, w))
                continue;
            const int current = stack->currentIndex();
            for (int page = 0; page < stack->count(); ++page) {
                if (page == current)
                    continue;
                stack->setCurrentIndex(page);
                settle();
                EXPECT_TRUE(ui::saveScreenshot(
                    w, shot + QStringLiteral("-%1-%2.png").arg(stack->objectName()).arg(page)));
                for (const QString& c : clippedIn(stack->widget(page)))
                    if (!cut.contains(c))
                        cut << c;
            }
            stack->setCurrentIndex(current);
            QApplication::processEvents();
        }
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        w->hide();
    }

    // The window and its frame are on the screen, and its title is not cut off in its title bar.
    static void fitsTheScreen(QWidget* w, bool maximized)
    {
        const QRect area = ui::screenArea(w);
        const QMargins frame = ui::windowFrame(w);
        const QRect outer = w->geometry().marginsAdded(frame);
        if (maximized)
            EXPECT_TRUE(area.size().shrunkBy(frame).expandedTo(w->minimumSize()) == area.size().shrunkBy(frame))
                << "narrowest " << w->minimumWidth() << "x" << w->minimumHeight();
        else
            EXPECT_TRUE(area.contains(outer)) << "opens at " << outer.x() << "," << outer.y() << " " << outer.width()
                                              << "x" << outer.height() << ", narrowest " << w->minimumWidth() << "x"
                                              << w->minimumHeight();
        // Controls that scroll may scroll down, never sideways: each column of them shows.
        for (QScrollArea* a : w->findChildren<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly))
            if (a->widget())
                EXPECT_GE(a->viewport()->width(), a->widget()->minimumSizeHint().width()) << "scrolls sideways";
        // The window's icon and its three buttons take about 180 pixels of the title bar.
        const int title = QFontMetrics(QApplication::font()).horizontalAdvance(w->windowTitle());
        EXPECT_LE(title + 180, outer.width()) << "title '" << w->windowTitle().toStdString() << "'";
    }

    // An inspection of the school with the given number, stored once.
    void storeInspection(int uni)
    {
        dm_->execWrite(QStringLiteral("update or insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR) "
                                      "values (:R, :U, '1721001', 1, 1) matching (ID_RAION, UNI)"),
                       {{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion}, {QStringLiteral("U"), uni}});
    }

    // A row of each journal of the school, dated today, and the school as the current object.
    void seedJournals()
    {
        const QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion},
                            {QStringLiteral("D"), QDate::currentDate()}};
        QVariantMap training(p);
        training.insert(QStringLiteral("Y"), QDate::currentDate().year());
        dm_->execWrite(QStringLiteral("insert into OB_OBUH (ID_RAION, UNI, NOMER, GOD, TYP_NADZOR, COD_IDENT, FAM, "
                                      "DAT_NAPR, DOLGN, FIO, N_DOC) values (:R, 1, 1, :Y, 1, '1721001', "
                                      "'Петренко А.В.', :D, 'Директор', 'Кравченко Елена Михайловна', '№ 118')"),
                       training);
        dm_->execWrite(QStringLiteral("insert into OB_PROP (ID_RAION, UNI, NOMER, COD_IDENT, FAM, DAT_PROP, GR_PR, "
                                      "VID_PR, NADO, SOST, SOSTAV) values (:R, 1, 1, '1721001', 'Петренко А.В.', :D, "
                                      "'I', 'Пропитка', 'N', 'Y', 'ОЗС \"Пирилакс\"')"),
                       p);
        dm_->execWrite(QStringLiteral("insert into POG_OBG (ID_RAION, UNI, COD_IDENT, DAT_POG, DAT_RAZ, ID_MESTO, "
                                      "ID_PRICH, ID_REZ, YPA, FAM, MERI) values (:R, 1, '1721001', :D, :D, 12, 16, 1, "
                                      "3, 'Петренко А.В.', 'Объявлен выговор')"),
                       p);
        dm_->execWrite(QStringLiteral("insert into AGIT_RAB (ID_RAION, UNI, DAT, VID, KOL, KOL_L, TEMA, FAM, "
                                      "COD_IDENT, PRIM, TYP_NADZOR) values (:R, 1, :D, 8, 1, 35, 2, 'Петренко А.В.', "
                                      "'1721001', 'Беседа с учителями', 1)"),
                       p);
        dm_->execWrite(QStringLiteral("insert into OB_KONSULT (ID_RAION, UNI, DAT, N_KARTA, FIO_GRAGDANINA, "
                                      "MESTO_GRAGDANINA, VOPROS, FAM_INSPEK, ZVAN_INSPEK, TYP_NADZOR, TYP_OBR, TYP_OTVET, "
                                      "POVTORNO) values (:R, 1, :D, '1', 'Сидоренко Анна Павловна', "
                                      "'ул. Северная, 310', 'Печное отопление', 'Петренко А.В.', "
                                      "'капитан внутренней службы', 1, 1, 1, 0)"),
                       p);
        openSchool();
    }

    testing_support::AppEnv env_;
    TDataModule1* dm_ = nullptr;
    std::unique_ptr<TDataModule3> documents_;
    QTemporaryDir shots_;
};

TEST_F(Windows, NoCaptionOrHeaderIsCutOffAtTheDefaultSize)
{
    assertLaptopWithPanel();
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"main", [] { return new TMain; }},
        {"login", [] { return new TPAS_FORM; }},
        {"start", [] { return new TForm_start; }},
        {"object_register", [] { return new TFObiectInspektor; }},
        {"kind_picker", [] { return new Tvib_objct; }},
        {"object_card", [] { return new TKOD_FORM; }},
        {"inspector_picker", [] { return new TW_INS_FORM; }},
        {"department_picker", [] { return new TFormCheckTreeView; }},
        {"reference_picker", [] {
             auto* f = new Tsprav_Form;
             f->inspek_vibor(QString());
             return f;
         }},
        {"organisations", [] { return new Turidit_org_form; }},
        {"okved", [] { return new TfrmOkved({QStringLiteral("Деятельность по обеспечению пожарной безопасности")}); }},
        {"blank_chooser", [] { return new TControl_blank_Form; }},
        {"inspection_card", inspectionCard},
        {"inspection_objects", [this] { return new inspections::TPROV_OT_OBJCT_Form(*dm_); }},
        {"inspection_kinds", [this] { return new inspections::TVID_PROVERKA_Help_form(*dm_); }},
        {"acts", [] {
             Global.Tag = 5;
             return new TACT_FORM;
         }},
        {"prescriptions", [] { return new TPREDP_form; }},
        {"violations", [] {
             Global.Tag = 20; // an act's items
             return new Tact_meropr_form;
         }},
        {"violation_reference", [] { return new TForm_Add_VID_NAR; }},
        {"violation_kinds", [] { return new Tvibor_meropr_Form; }},
        {"copy_items", [] { return new TForm_meropr_copy(1); }},
        {"letters", [] {
             Global.Tag = 10; // the object card's letters
             Global.typ_nadzor = 1;
             return new inspections::TInf_letter_Form;
         }},
        {"representations", [] {
             Global.Tag = 95;
             return new inspections::TPredst_Form;
         }},
        {"commission", [this] {
             storeInspection(1); // the window adds the first member of a stored inspection
             return new inspections::TForm_commision_inspek(
                 {inspections::kOwnerInspection, testing_support::AppEnv::kDemoRaion, 1});
         }},
        {"experts", [this] {
             storeInspection(1);
             return new inspections::TForm1_commission_expert(
                 {inspections::kOwnerInspection, testing_support::AppEnv::kDemoRaion, 1});
         }},
        {"inspection_journal", [] {
             Global.Tag = 1;
             Global.typ_nadzor = 1;
             return new inspections::Tresult_PPR;
         }},
        // The records of the current object and the address reference.
        {"sub_objects", [] { return new objects::TPOD_FORM; }},
        {"water_supply", [] { return new objects::Tvodopr_form; }},
        {"automatics", [] {
             Global.Tag = 10;
             return new objects::TPPA_FORM;
         }},
        {"civil_defence_objects", [] { return new objects::TForm_objct_GO; }},
        {"civil_defence_property", [] { return new objects::TForm_go_veshi; }},
        {"emergencies", [] {
             Global.Tag = 10;
             return new objects::TCHS_FORM;
         }},
        {"emergency_kinds", [] { return new objects::Tvib_vida_chs(0); }},
        {"territories", [] { return new objects::TForm_territory(10); }},
        {"settlements", [] { return new objects::TForm_punkt; }},
        {"streets", [] { return new objects::TFStreet; }},
        {"formations", [] { return new objects::TForm_mucip_office; }},
        {"documents_journal", [] { return new documents::TPROSMOTR_DOC_Form; }},
        // Licences, assessments, declarations, the passport and the department's settings.
        {"licences", [this] {
             dm_->execWrite(QStringLiteral(
                 "insert into OB_ORG_LICENCE (ID_RAION, UNI, INN, NAME_ORG, ADRES, VID_DEYAT, NOM_LIC, D_AKRED, "
                 "SROK_AKRED) values (0, 1, '2310000001', 'ООО \"Пожсервис-Юг\"', 'г. Краснодар, ул. Северная, 310', "
                 "2, '2-Б/01346', '2011-09-20', 'бессрочно')"));
             return new objects::TForm_LIC_ZEMK(6, {{QStringLiteral("readOnlyList"), true},
                                                    {QStringLiteral("disableDetailGroups"), true}});
         }},
        {"licences_of_organisation", [] {
             return new objects::TForm_LIC_ZEMK(0, {{QStringLiteral("INN"), QStringLiteral("2310000001")},
                                                    {QStringLiteral("hideSearchPanel"), true}});
         }},
        {"risk_assessments", [this] {
             Global.Tag = 10;
             openSchool();
             dm_->execWrite(QStringLiteral(
                 "insert into OB_NOR (ID_RAION, UNI, OBJCT_COD, NOM, REGIST_NOM, REG_ZEMK, SROK_DEISTV, RESULT, INN, "
                 "METHOD, FAM) values (123001, 1, 1, 1, '2-23-0041-2013', '2013-03-14', '2016-03-14', 1, "
                 "'2310000001', 1, 'Петренко А.В.')"));
             return new objects::TForm_nor;
         }},
        {"declarations", [this] {
             Global.Tag = 10;
             openSchool();
             dm_->execWrite(QStringLiteral(
                 "insert into OB_DECLAR (ID_RAION, UNI, OBJCT_COD, NOM, DAT_NOM, FIO_CREATE, SOST, FAM) values "
                 "(123001, 1, 1, '03401000-ТР-00318', '2013-05-20 10:15:00', 'Директор Кравченко Е.М.', 1, "
                 "'Петренко А.В.')"));
             return new objects::TForm_declaration;
         }},
        {"passport", [this] {
             Global.Tag = 10;
             openSchool();
             dm_->execWrite(QStringLiteral(
                 "insert into OB_PASPORT_OBJ (ID_RAION, UNI, OBJCT_COD, COD_IDENT, TYPE_OBJ, STATUS_OBJ, "
                 "SIGNALLING_FIRE, TYPE_SIGNALLING_FIRE, PATIENTS, STAFFS, FAM) values (123001, 1, 1, '1721001', 16, "
                 "'находится в исправном состоянии', 'имеется', 'беспроводная по радиоканалу ЗЕМК России', 820, 74, "
                 "'Петренко А.В.')"));
             return new objects::TPKB_FORM;
         }},
        {"passport_journal", [] { return new objects::TFmStatPB; }},
        {"department_settings", [] { return new TFNastr; }},
        {"inspectors", [] { return new TINSPEK_FORM; }},
        {"territorial_body", [] { return new objects::TForm_nastr_organ; }},
        // The journals of training, fire-proofing, fires, propaganda and consultations.
        {"training", [this] {
             seedJournals();
             Global.Tag = 10;
             Global.typ_nadzor = 1;
             return new inspections::TOBUH_FORM;
         }},
        {"fire_proofing", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 0;
             return new inspections::TFireProof_Form;
         }},
        {"fires", [] {
             Global.Tag = 10;
             return new inspections::TPOG_Form;
         }},
        {"propaganda", [] {
             Global.Tag = 10;
             return new inspections::TAGIT_RAB_FORM;
         }},
        {"propaganda_kinds", [] { return new inspections::TFormTreeAGSAGIT(DataModule1->ds(QStringLiteral("AGIT_RAB"))); }},
        {"consultations", [] { return new inspections::Tkonsult_form; }},
        // Planning: both views and the planned work of the demonstration school.
        {"planning", [] { return new inspections::TPlanirovanie_Form(2); }},
        {"planning_execution", [] { return new inspections::TPlanirovanie_Form(4); }},
        {"planned_work", [] {
             return new inspections::TReal_plan_work_form(
                 {testing_support::AppEnv::kDemoRaion, QStringLiteral("1721001"), QString(),
                  QStringLiteral("Здание МБОУ СОШ № 47 (основной корпус)")});
         }},
        // The journal viewer over a few of its journals.
        {"viewer_orders", [] { return new inspections::TProsmotr_form(1); }},
        {"viewer_prescriptions", [] { return new inspections::TProsmotr_form(3); }},
        {"viewer_fires", [] { return new inspections::TProsmotr_form(8); }},
        {"viewer_weekly", [] { return new inspections::TProsmotr_form(14); }},
        // Database upkeep: optimisation, remarks, the data-quality control on each of its tabs.
        {"upkeep_optimisation", [] { return new TForm_medical(DataModule1->IBDatabase_main, DataModule1->IBDatabase_blanc, Global.id_raion); }},
        {"upkeep_remarks", [] { return new TFormBugTraker; }},
        {"upkeep_control", [] {
             auto* f = new TRepair_form;
             f->BitBtn2Click();
             return f;
         }},
        // Periphery: the register optimisation as it runs, the structure editor on a region.
        {"register_optimisation", [] {
             auto* f = new TfrmOptim(DataModule1->IBDatabase_main.params(), {Global.id_raion});
             f->Button1->setEnabled(false);
             emit f->logic().ticked(0);
             emit f->logic().ticked(1);
             emit f->logic().logged(QStringLiteral("Базовая оптимизация ЗАПУЩЕНА"));
             emit f->logic().logged(QStringLiteral(" - Удаление пустых записей"));
             emit f->logic().staged(QStringLiteral("Удаление пустых записей"));
             emit f->logic().progressed(25);
             return f;
         }},
        {"structure_editor", [] {
             auto* f = new TAdd_raion_form(*DataModule1);
             f->ListBox1->setCurrentRow(0);
             const auto regions = f->logic().regions();
             for (int i = 0; i < regions.size(); ++i)
                 if (regions[i].first == QLatin1String("23"))
                     f->ListBox2->setCurrentRow(i);
             return f;
         }},
        // The street import over the demonstration classifier, the city chosen.
        {"street_classifier_import", [this] {
             schema::ensureDemoClassifier(env_.root());
             auto* f = new TForm_Add_street_from_kladr;
             f->Edit_path->setText(schema::demoClassifierPath(env_.root()));
             f->connectClicked();
             f->ComboBox_region->setCurrentIndex(1);
             f->ComboBox_area->setCurrentIndex(0);
             return f;
         }},
    };
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> w(make());
        check(name, w.get(), std::string(name) == "main");
    }
}

// The windows of cases, payments, reports, the portable copy, the program's
// information and the merge tool: each opens whole on the screen with its
// title readable, and nothing on its first page is cut off.
TEST_F(Windows, TheOtherWindowsFitTheScreenWithNothingCutOff)
{
    assertLaptopWithPanel();
    Global.Tag = 10; // the cases of the object card
    adminpractice::TADM_DELO card;
    adminpractice::AdmCaseLogic& cases = card.logic();
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"case_card", [] { return new adminpractice::TADM_DELO; }},
        {"case_protocol", [&] { return new adminpractice::Tprotocol_form(cases, 1); }},
        {"case_resolution", [&] { return new adminpractice::Tpostan_form(cases, 1); }},
        {"case_determination", [&] { return new adminpractice::TOpred_form(cases, 1); }},
        {"case_appeals", [&] { return new adminpractice::TADMGALOB_FORM(cases); }},
        {"case_grounds", [&] { return new adminpractice::TfrmPovod(cases, false); }},
        {"case_journal", [] { return new adminpractice::TADMPR_PROSM_FORM; }},
        {"payment_search", [] { return new adminpractice::TfrmFindKvit; }},
        {"banks", [this] { return new adminpractice::TBANK_Form(*dm_, 1); }},
        {"party_copy", [this] { return new adminpractice::Tinformation_copy_Form(*dm_, 0); }},
        {"information_card", [] { return new TInfMap_Form; }},
        {"print_objects", [] { return new Tprintobjct_form; }},
        {"help", [] { return new THelp_form(1); }},
        {"reports", [] { return new TForm1_APD; }},
        {"reports_orvel", [] { return new reports::TForm_otchet_orvel; }},
        {"portable_copy", [] { return new portable::TMobile_insp_form; }},
        {"about", [] { return new TfrmOProgram; }},
        {"fusion", [] { return new fusion::TForm1; }},
    };
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> w(make());
        w->show();
        settle();
        fitsTheScreen(w.get(), false);
        const QStringList cut = clippedIn(w.get());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ui::saveScreenshot(w.get(), shotPath(name) + QStringLiteral(".png")));
        w->hide();
    }
}

// The windows that show the current object's name and address, over the
// demonstration's object whose name and address run longest (a dormitory of a
// boarding house): each opens whole on the laptop's screen with every button
// on it, and the object's line wraps or is elided, its whole text in a tooltip.
TEST_F(Windows, ALongObjectNameAndAddressKeepEveryWindowOnTheScreen)
{
    assertLaptopWithPanel();
    const QString dormitory = QStringLiteral("2271006");
    openObject(dormitory);
    const QString title = ObjectTitle(dm_->OBJ());
    ASSERT_TRUE(title.startsWith(QStringLiteral("Спальный корпус ГБУ СО КК")) && title.contains(QStringLiteral("Адрес:")))
        << title.toStdString();
    // Beside a window's other controls and its command column, more than the screen holds.
    ASSERT_GT(QFontMetrics(QApplication::font()).horizontalAdvance(title), 1366 / 2) << title.toStdString();
    // An inspection of the dormitory with an act, a prescription and a case.
    const QVariantMap p{{QStringLiteral("R"), testing_support::AppEnv::kDemoRaion},
                        {QStringLiteral("C"), dormitory},
                        {QStringLiteral("D"), QDate::currentDate()}};
    dm_->execWrite(QStringLiteral("insert into PROV_OB (ID_RAION, UNI, COD_IDENT, TIP_P, TYP_NADZOR, NOM, NOM_GOD, "
                                  "DAT_BEG) values (:R, 9040, :C, 1, 1, 9040, 2024, :D)"),
                   p);
    dm_->execWrite(QStringLiteral("insert into OB_ACT (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TIP_O, TYP_NADZOR, NOM, "
                                  "NOM_GOD, BLANC_NOM, DAT, KOL_M) values (:R, 9041, 9040, :C, 1, 1, 9041, 2024, "
                                  "'9041/А', :D, 1)"),
                   p);
    dm_->execWrite(QStringLiteral("insert into OB_PREDP (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, COD_IDENT_OBJCT, TIP_O, "
                                  "TYP_NADZOR, NOM, NOM_GOD, BLANC_NOM, DAT, DAT_VIEP, KOL_M) values (:R, 9042, 9040, :C, "
                                  ":C, 1, 1, 9042, 2024, '9042/1/1', :D, :D, 1)"),
                   p);
    dm_->execWrite(QStringLiteral("insert into OB_ADMPR (ID_RAION, UNI, UNI_PROVERKA, COD_IDENT, TYP_NADZOR, TIP_O, NOM, "
                                  "NOM_GOD, DAT_V) values (:R, 9043, 9040, :C, 1, 9, 9043, 2024, :D)"),
                   p);
    const auto violationsOf = [this](const char* table, int uni, int tag) {
        return [this, table, uni, tag] {
            openDocument(QString::fromLatin1(table), uni);
            Global.Tag = tag;
            return static_cast<QWidget*>(new Tact_meropr_form);
        };
    };
    const QString name = dm_->OBJ().value(QStringLiteral("OBJCT_NAME")).toString();
    struct Window {
        const char* name;
        std::function<QWidget*()> make;
        QString shows; // the object's name and address, or its name alone
    };
    const Window windows[] = {
        {"long_violations_of_act", violationsOf("OB_ACT", 9041, 20), title},
        {"long_violations_of_prescription", violationsOf("OB_PREDP", 9042, 30), title},
        {"long_violations_of_case", violationsOf("OB_ADMPR", 9043, 60), title},
        {"long_inspection_card", inspectionCard, title},
        {"long_acts", [] {
             Global.Tag = 5;
             return new TACT_FORM;
         },
         title},
        {"long_prescriptions", [] { return new TPREDP_form; }, title},
        {"long_training", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 1;
             return new inspections::TOBUH_FORM;
         },
         title},
        {"long_fire_proofing", [] {
             Global.Tag = 10;
             Global.typ_nadzor = 0;
             return new inspections::TFireProof_Form;
         },
         title},
        {"long_fires", [] {
             Global.Tag = 10;
             return new inspections::TPOG_Form;
         },
         title},
        {"long_propaganda", [] {
             Global.Tag = 10;
             return new inspections::TAGIT_RAB_FORM;
         },
         title},
        {"long_automatics", [] {
             Global.Tag = 10;
             return new objects::TPPA_FORM;
         },
         title},
        {"long_risk_assessments", [] {
             Global.Tag = 10;
             return new objects::TForm_nor;
         },
         title},
        {"long_declarations", [] {
             Global.Tag = 10;
             return new objects::TForm_declaration;
         },
         title},
        {"long_passport", [] {
             Global.Tag = 10;
             return new objects::TPKB_FORM;
         },
         title},
        {"long_case_card", [] {
             Global.Tag = 10;
             return new adminpractice::TADM_DELO;
         },
         title},
        {"long_planned_work", [&] {
             return new inspections::TReal_plan_work_form(
                 {testing_support::AppEnv::kDemoRaion, dormitory, QString(), name});
         },
         name},
        {"long_inspection_objects", [this] { return new inspections::TPROV_OT_OBJCT_Form(*dm_); }, name},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        const QString& shows = window.shows;
        openObject(dormitory);
        std::unique_ptr<QWidget> w(window.make());
        w->show();
        settle();
        EXPECT_TRUE(ui::saveScreenshot(w.get(), shotPath(window.name) + QStringLiteral(".png")));
        fitsTheScreen(w.get(), false);
        // No button runs off the window's right edge.
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (shown(b, w.get()))
                EXPECT_LE(b->mapTo(w.get(), QPoint(b->width(), 0)).x(), w->width())
                    << b->objectName().toStdString() << " '" << b->text().toStdString() << "'";
        // The object's line: wrapped whole, or elided with the whole text in its tooltip.
        int lines = 0;
        for (QLabel* l : w->findChildren<QLabel*>()) {
            if (!shown(l, w.get()) || (l->text() != shows && l->toolTip() != shows))
                continue;
            ++lines;
            EXPECT_EQ(l->toolTip().toStdString(), shows.toStdString()) << l->objectName().toStdString();
            if (l->wordWrap())
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->objectName().toStdString() << " cut";
            else
                EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                    << l->objectName().toStdString() << " neither wraps nor is elided";
        }
        EXPECT_EQ(lines, 1) << "lines showing the object";
        w->hide();
    }
}

} // namespace
