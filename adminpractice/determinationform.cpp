/*
 * Builds the dialog for one kind of determination and binds its editors to the case and companion
 * datasets. The constructor lays everything out once: an offender panel chosen by the case's
 * status, one tab page chosen by the kind, and the column of document buttons. Changes to the rows
 * wait until the first show, when the logic object dates the determination and may ask the court
 * question. Clicks in the panels go to that same object, and a confirmed deletion also closes the
 * dialog.
 */
#include "adminpractice/determinationform.h"

#include "adminpractice/admcase.h"
#include "adminpractice/casedocuments.h"
#include "adminpractice/documentcolumn.h"
#include "adminpractice/personaledit.h"
#include "platform/ui/binder.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace adminpractice {

namespace {

// Object names are a control prefix and the column name: OP_DAT_V1 gives DBDateOP_DAT_V1.
ui::DateEdit* dateEdit(const QString& field, QWidget* parent)
{
    return ui::dateEdit(QStringLiteral("DBDate") + field, parent);
}

QPlainTextEdit* memo(const QString& field, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QStringLiteral("DBMemo") + field);
    m->setFixedHeight(70);
    return m;
}

// Looked up through DataModule1 at each call, so the data module must exist before the dialog is
// built.
db::DataSource* caseSource() { return &DataModule1->src(QStringLiteral("DS_OB_ADMPR")); }
db::DataSource* companionSource() { return &DataModule1->src(QStringLiteral("DS_OB_ADMDELO")); }

// personal swaps in PersonalEdit; the name, width and binding stay the same. The caller must pass
// the source that holds the column, as nothing here works it out.
QLineEdit* boundEdit(const QString& field, db::DataSource* src, QWidget* parent, int width, bool personal)
{
    QLineEdit* e = personal ? new PersonalEdit(QStringLiteral("DBEdit") + field, parent, width)
                            : ui::edit(QStringLiteral("DBEdit") + field, parent, width);
    ui::Binder::bind(e, src, field);
    return e;
}

} // namespace

// logic_ is ready before build() runs, which reads the kind and the case's status from it.
TOpred_form::TOpred_form(AdmCaseLogic& card, int tag, QWidget* parent) : QDialog(parent), logic_(card, tag)
{
    setObjectName(QStringLiteral("Opred_form"));
    setWindowTitle(QStringLiteral("Определение"));
    build();
}

void TOpred_form::build()
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);

    // The offender: a legal entity, or a person for every other status.
    const bool legal = logic_.cases().field(QStringLiteral("LISO")).asString().trimmed() == u"Юридическое лицо";
    // Decided once, while building: a later change of LISO does not swap the panels, and only one
    // of PanelUL and PanelFL is created.
    if (legal) {
        PanelUL = new QGroupBox(QStringLiteral("Юридическое лицо"), this);
        PanelUL->setObjectName(QStringLiteral("PanelUL"));
        auto* g = new QGridLayout(PanelUL);
        g->addWidget(ui::caption(QStringLiteral("Полное наименование юр. лица :"), PanelUL), 0, 0);
        g->addWidget(boundEdit(QStringLiteral("FIO_NAK"), caseSource(), PanelUL, 200, false), 0, 1, 1, 3);
        g->addWidget(ui::caption(QStringLiteral("Юридический адрес"), PanelUL), 1, 0);
        g->addWidget(boundEdit(QStringLiteral("MEST_J"), caseSource(), PanelUL, 200, false), 1, 1, 1, 3);
        g->addWidget(ui::caption(QStringLiteral("Законный представитель :"), PanelUL), 2, 0);
        auto* names = new QHBoxLayout;
        // The representative's names are in the companion row, while the entity's name and address
        // above are in the case row.
        names->addWidget(boundEdit(QStringLiteral("PREDST_FAM"), companionSource(), PanelUL, 25, false));
        names->addWidget(boundEdit(QStringLiteral("PREDST_NAME"), companionSource(), PanelUL, 25, true));
        names->addWidget(boundEdit(QStringLiteral("PREDST_OT"), companionSource(), PanelUL, 25, true));
        g->addLayout(names, 2, 1, 1, 3);
        auto* reg = ui::button(QStringLiteral("BtnRegisterUL"), QStringLiteral("Информацию из реестра ЮЛ"), PanelUL);
        auto* other = ui::button(QStringLiteral("BtnOtherCaseUL"), QStringLiteral("Информация из другого ДАП"), PanelUL);
        auto* others = ui::button(QStringLiteral("BtnOtherUL"), QStringLiteral("Информация по дригим ЮЛ"), PanelUL);
        // Equals the context that otherEntity() passes to the picker; the click handler below does
        // not read this property.
        others->setProperty("tag", 12);
        auto* repr =
            ui::button(QStringLiteral("BtnOtherCasePredst"), QStringLiteral("Информация из другого ДАП"), PanelUL);
        g->addWidget(reg, 3, 1);
        g->addWidget(other, 3, 2);
        g->addWidget(others, 3, 3);
        g->addWidget(repr, 4, 3);
        g->setColumnStretch(1, 1);
        // The dialog is the context object of these connections, so Qt drops them when it is
        // destroyed and the captured this is not used afterwards.
        connect(reg, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.registerCopy(); }); });
        // Mode 1 serves the entity, mode 3 its representative and, in the other panel, mode 2 a
        // person.
        connect(other, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.copyFromOtherCase(1); }); });
        connect(others, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.otherEntity(); }); });
        connect(repr, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.copyFromOtherCase(3); }); });
        left->addWidget(PanelUL);
    } else {
        PanelFL = new QGroupBox(QStringLiteral("Физическое лицо"), this);
        PanelFL->setObjectName(QStringLiteral("PanelFL"));
        auto* g = new QGridLayout(PanelFL);
        g->addWidget(ui::caption(QStringLiteral("Фамилия, имя, отчество :"), PanelFL), 0, 0);
        auto* names = new QHBoxLayout;
        // FIO_NAK holds the full name of a legal entity but only the surname of a person, whose
        // other names have their own columns.
        names->addWidget(boundEdit(QStringLiteral("FIO_NAK"), caseSource(), PanelFL, 25, false));
        names->addWidget(boundEdit(QStringLiteral("NAK_NAME"), caseSource(), PanelFL, 25, true));
        names->addWidget(boundEdit(QStringLiteral("NAK_OTCH"), caseSource(), PanelFL, 25, true));
        g->addLayout(names, 0, 1);
        g->addWidget(ui::caption(QStringLiteral("Адрес :"), PanelFL), 1, 0);
        g->addWidget(boundEdit(QStringLiteral("MEST_J"), caseSource(), PanelFL, 200, true), 1, 1);
        auto* other = ui::button(QStringLiteral("BtnOtherCaseFL"), QStringLiteral("Информация из другого ДАП"), PanelFL);
        g->addWidget(other, 2, 1, Qt::AlignRight);
        g->setColumnStretch(1, 1);
        connect(other, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.copyFromOtherCase(2); }); });
        left->addWidget(PanelFL);
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // page() makes its widget without a parent; addTab gives it to the tab widget, which then owns
    // it.
    PageControl1->addTab(page(), DeterminationLogic::tabCaption(logic_.tag()));
    left->addWidget(PageControl1, 1);

    // Deletion goes through deleteClick rather than straight to the logic, so that the focused
    // editor is stored first and the dialog can close.
    const DocumentColumn buttons = addDocumentColumn(
        this, root,
        [this](bool choose) { print_allblanc(logic_.card(), logic_.tag(), choose, QStringLiteral("TOPRED_FORM")); },
        [this] { deleteClick(); });
    BtnPrint = buttons.print;
    BtnDelete = buttons.remove;
    BtnExit = buttons.exit;
    LabelPersonal = buttons.note;
}

QWidget* TOpred_form::page()
{
    auto* p = new QWidget;
    auto* f = new QFormLayout(p);
    const int tag = logic_.tag();
    db::DataSource* c = caseSource();
    db::DataSource* d = companionSource();
    // These helpers capture locals by reference and are called only before page() returns. date
    // takes its source as a parameter because issue dates are in the case row and copy dates in
    // the companion; text always binds to the companion.
    auto date = [&](const QString& field, db::DataSource* src) {
        ui::DateEdit* e = dateEdit(field, p);
        ui::Binder::bind(e, src, field);
        return e;
    };
    auto text = [&](const QString& field, const QString& caption) {
        QPlainTextEdit* m = memo(field, p);
        ui::Binder::bind(m, d, field);
        f->addRow(caption, m);
    };
    const QString copy = QStringLiteral("OP_DAT_COPY") + QString::number(tag);
    // Kind 3 has two issue dates, so one name built from the number does not cover it; for kind 2
    // the other branch gives OP_DAT_V2. The columns must agree with
    // DeterminationLogic::issueDates, which dates and clears them.
    if (tag == 3) {
        auto* box = new QGroupBox(QStringLiteral("Дата выписки  —————————————— Рассмотрение ДАП "), p);
        box->setObjectName(QStringLiteral("GroupDates3"));
        auto* h = new QHBoxLayout(box);
        h->addWidget(date(QStringLiteral("OP_DAT_V3_1"), c));
        h->addStretch(1);
        h->addWidget(date(QStringLiteral("OP_DAT_V3"), c));
        f->addRow(box);
    } else {
        f->addRow(QStringLiteral("Дата :"), date(QStringLiteral("OP_DAT_V") + QString::number(tag), c));
    }
    f->addRow(QStringLiteral("Копия направлена(дата) :"), date(copy, d));
    // A kind outside 1 to 5 gets only the date rows.
    switch (tag) {
    case 1:
        text(QStringLiteral("MEMO1"), QStringLiteral("Кратко указать конкретные процессуальные действия :"));
        break;
    case 2:
        text(QStringLiteral("MEMO2"),
             QStringLiteral(" Указать при каких обстоятельствах возникла необходимость получения сведений :"));
        text(QStringLiteral("MEMO3"), QStringLiteral("Сведения для истребования"));
        break;
    // The braces are required: without them a jump to a later case would pass over the
    // initialisation of rich, which does not compile.
    case 3: {
        auto* rich = new QTextEdit(p);
        rich->setObjectName(QStringLiteral("DBRichMEMO4"));
        rich->setFixedHeight(90);
        ui::Binder::bind(rich, d, QStringLiteral("MEMO4"));
        f->addRow(QStringLiteral("Обстоятельства, установленные при подготовке к рассмотрению :"), rich);
        f->addRow(authorityPanel(p));
        break;
    }
    case 4:
        // Kind 4 has no memo, only the hearing place it shares with kind 3.
        f->addRow(authorityPanel(p));
        break;
    case 5:
        text(QStringLiteral("MEMO5"), QStringLiteral(" На разрешении экспертизы поставить следующие вопросы :"));
        text(QStringLiteral("MEMO6"), QStringLiteral("Перечень материалов предоставляемых в распоряжение эксперта"));
        break;
    default:
        break;
    }
    return p;
}

QWidget* TOpred_form::authorityPanel(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Место рассмотрения"), parent);
    box->setObjectName(QStringLiteral("GroupAuthority"));
    auto* g = new QGridLayout(box);
    db::DataSource* d = companionSource();
    g->addWidget(ui::caption(QStringLiteral("Организация :"), box), 0, 0);
    // The 500 here, and the 100 and 50 below, match the cuts made when a choice fills these
    // columns. Typing a name leaves AGS_VEDOM_UNI unchanged, so the officials window still goes by
    // the authority last chosen.
    g->addWidget(boundEdit(QStringLiteral("OP_AGS_VEDOM"), d, box, 500, false), 0, 1);
    auto* org = ui::button(QStringLiteral("BtnAuthority"), QStringLiteral("Выбрать другую организацию"), box);
    g->addWidget(org, 0, 2);
    g->addWidget(ui::caption(QStringLiteral("Адрес :"), box), 1, 0);
    g->addWidget(boundEdit(QStringLiteral("MEST_RASSM_ADR"), d, box, 100, false), 1, 1);
    g->addWidget(ui::caption(QStringLiteral("Должностное лицо :"), box), 2, 0);
    g->addWidget(boundEdit(QStringLiteral("OP_AGS_FIO_VED"), d, box, 50, false), 2, 1);
    auto* official = ui::button(QStringLiteral("BtnOfficial"), QStringLiteral("Выбрать другое должн. лицо"), box);
    g->addWidget(official, 2, 2);
    g->setColumnStretch(1, 1);
    connect(org, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.chooseAuthority(); }); });
    connect(official, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.chooseOfficial(); }); });
    // A transfer, kind 4, gets no button for the own department.
    if (logic_.tag() == 3) {
        auto* own = ui::button(QStringLiteral("BtnOwnDepartment"), QStringLiteral("В ОНД"), box);
        g->addWidget(own, 1, 2);
        connect(own, &QPushButton::clicked, this, [this] { ui::runGuarded([&] { logic_.ownDepartment(); }); });
    }
    return box;
}

void TOpred_form::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog is shown again, such as after being minimised.
    // Without the flag each one would repeat the dating and the court question.
    if (shown_)
        return;
    // Set before the call, because the court question may run its own event loop, in which another
    // show event could arrive.
    shown_ = true;
    ui::runGuarded([&] { logic_.show(); });
}

void TOpred_form::deleteClick()
{
    // The focused editor may hold text that is not yet in the dataset. Storing it first keeps it
    // from landing on the cleared date later, and a failure to store stops before the question.
    if (!ui::Binder::storeFocused())
        return;
    // A declined question leaves the dialog open with the dates untouched.
    if (logic_.deleteDetermination())
        accept();
}

} // namespace adminpractice
