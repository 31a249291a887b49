/*
 * Shows the supervised-objects register as a dialog: search fields, filter controls, the grid and
 * the action buttons over one ObjectRegister held in logic_. A control's handler passes its value
 * to the matching setter of logic_, which only changes a condition, and then calls rebuild(),
 * which reopens the list. Typed searches take a detour through Timer1, so the list is not reopened
 * at each keystroke. The counters arrive separately through countersChanged and become the title
 * of the grid's box. The constructor builds the controls, but the conditions are set and the list
 * is first opened in FormShow, on the first show event.
 */
#include "objects/objectregisterform.h"

#include "platform/ui/columnchooser.h"
#include "platform/ui/debounce.h"
#include "platform/ui/messages.h"
#include "platform/ui/teardown.h"
#include "platform/ui/widgets.h"
#include "shell/datamodule.h"
#include "shell/inspekpicker.h"
#include "shell/launch.h"
#include "shell/mainlogic.h"
#include "shell/pickers.h"
#include "shell/routines.h"
#include "shell/spravform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace objreg;

// A hook that fills the group operations menu. It is empty until someone assigns it, and the
// constructor consults it once, so it has to be set before the window is created. Without it
// PopupMenu1 stays empty and the grid gets no group menu.
std::function<void(TFObiectInspektor&, QMenu&)> TFObiectInspektor::groupMenuBuilder;

namespace {

// Holds the wait cursor for the life of a scope. Qt keeps override cursors on a stack, so each set
// needs its own restore; doing the restore in the destructor keeps the two paired when the list
// fails to open and an exception leaves the scope.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The width of the filter lists, in characters.
constexpr int kComboChars = 24;

// Works on a copy of the widget's own font, so size and family stay as they are and only the
// weight changes.
void setBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// Sets a check box without running its click action.
void setTick(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Items "NAME" with COD attached, from a selection of the main database.
void fillCombo(QComboBox* box, const QString& first, const QString& sql, const QString& textColumn,
               const QString& codeColumn, const QVariantMap& params = {})
{
    // The box is emptied and filled with its signals blocked, so no listener sees the passing
    // selections.
    const QSignalBlocker block(box);
    box->clear();
    // The leading entry carries code 0, the value the register's setters take as "filter off". A
    // box without such an entry would offer the user no way back to the unfiltered list.
    if (!first.isEmpty())
        box->addItem(first, 0);
    db::Statement s(DataModule1->IBDatabase_main, DataModule1->IBTransaction1, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        s.setParam(it.key(), it.value());
    for (s.execute(); !s.eof(); s.next())
        box->addItem(s.value(textColumn).toString(), s.value(codeColumn).toInt());
    s.close();
    // The box ends on its first entry. With no entries at all the index is -1, and currentData()
    // is then invalid and converts to 0, which again means no filter.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

} // namespace

// ---------------------------------------------------------------- model and label

QVariant objreg::RegisterModel::data(const QModelIndex& index, int role) const
{
    // The base model reports the row mark's colour as a background; this switch moves it to the
    // text. Cells are read through the base class throughout, because asking this class for the
    // background would always give nothing.
    switch (role) {
    case Qt::ForegroundRole:
        // The row colour hook gives the text colour of the row's mark.
        return ui::DatasetModel::data(index, Qt::BackgroundRole);
    case Qt::BackgroundRole:
        // An invalid value leaves the background to the view, so the alternating row colours stay
        // visible under marked rows too.
        return {};
    case Qt::DisplayRole: {
        const QVariant text = ui::DatasetModel::data(index, Qt::DisplayRole);
        // A valid colour means the row is marked as archived or incomplete, and its text is set
        // off by one leading space: "Школа" is shown as " Школа". Code that needs the exact field
        // value must therefore not take it from the display text of this model.
        if (ui::DatasetModel::data(index, Qt::BackgroundRole).isValid())
            return QLatin1Char(' ') + text.toString();
        return text;
    }
    case Qt::ToolTipRole: {
        // Taken from the base model, so the tooltip has the plain text without the leading space
        // of marked rows. It lets the user read a value cut off by a narrow column; an empty cell
        // gives no tooltip.
        const QString text = ui::DatasetModel::data(index, Qt::DisplayRole).toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    default:
        return ui::DatasetModel::data(index, role);
    }
}

QVariant objreg::RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header gets an empty text for each row, which keeps row numbers out of it.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    // The full title doubles as the header's tooltip, since many titles are wider than their
    // columns.
    if (role == Qt::ToolTipRole)
        return ui::DatasetModel::headerData(section, orientation, Qt::DisplayRole);
    return ui::DatasetModel::headerData(section, orientation, role);
}

void objreg::SearchLabel::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base class handles the event first; the signal comes after it, and build() uses it to
    // clear the field beside the label.
    QLabel::mouseDoubleClickEvent(e);
    emit doubleClicked();
}

QList<RegisterColumn> objreg::registerColumns(int tipBd)
{
    // Kind 2 shows the settlement column but not the department column, kinds 3 and 4 show both,
    // and any other kind shows neither. The columns themselves are present for every kind; only
    // their initial visibility differs, so column positions do not depend on the database.
    const bool settlements = tipBd >= 2 && tipBd <= 4;
    const bool regional = tipBd == 3 || tipBd == 4;
    return {
        {"REAL_KND_NEW", "Номер КНД", 60, true},
        {"REAL_KND", "Номер КНД(без номенклатуры)", 50, false},
        {"ORGANIZ", "ЮЛ/ИП", 105, true},
        {"INN", "ИНН", 80, false},
        {"OGRN", "ОГРН", 100, false},
        {"OBJCT_NAME", "Наименование объекта", 200, true},
        {"NASPUNKT", "Населенный пункт", 140, settlements},
        {"STREET", "Улица", 200, true},
        {"DOM", "Дом", 40, true},
        {"KORP", "Корпус", 40, true},
        {"LITER", "Литера", 40, true},
        {"INSPEK", "Инспектор", 90, true},
        {"RUKOV", "ФИО руковод.", 170, true},
        {"TELEFON", "Телефон", 70, true},
        {"FULL_NAME", "ОНД", 200, regional},
        {"CREATE_YEAR", "Год ввода в эксплуат.", 60, false},
        {"MAJOR_REPEARS", "Год кап.ремонта", 60, false},
        {"DATE_ARJ", "Дата сдачи в архив", 60, false},
        {"ETAG", "Этажность", 60, false},
        {"OGNEST", "Степень огнестойкости", 60, false},
        {"FPONAME", "ФПО", 60, false},
        {"PCHCOD_RW", "ПЧ", 20, false},
        {"DIST_PCH", "Расстояние до ПЧ", 60, false},
        {"AREA", "Площадь", 60, false},
        {"NADZOR_GPN_YN", "Надзор ГПН", 60, false},
        {"NADZOR_GO_YN", "Надзор ГНГО", 60, false},
        {"NADZOR_CHS_YN", "Надзор ГНЗНТЧС", 60, false},
    };
}

// ---------------------------------------------------------------- construction

TFObiectInspektor::TFObiectInspektor(QWidget* parent)
    : QDialog(parent), logic_(std::make_unique<ObjectRegister>(*DataModule1))
{
    setObjectName(QStringLiteral("TFObiectInspektor"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // Makes this register the one the report windows read their statement from. The destructor
    // takes the registration back.
    setActiveRegister(logic_.get());
    // The list shows at once; its counters follow when counted.
    logic_->setCountInBackground(true);
    // The callback captures this window, so it relies on logic_ being owned by the window and not
    // outliving it.
    logic_->countersChanged = [this] { showCounters(); };
    // The delay is one second. The timer has to exist before the first edit or
    // clearSearchFields(), because both searchChanged() and clearSearchFields() use it without a
    // check.
    Timer1 = new ui::Debounce(1000, [this] { Timer1Timer(); }, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    build();
    // The choice lists are filled after build(), which creates the boxes they go into.
    fillChoiceLists();
    fillSettlementPanel();
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Called after the controls and the menu exist, since the hook receives the whole window and
    // may use either.
    if (groupMenuBuilder)
        groupMenuBuilder(*this, *PopupMenu1);
    resize(1360, 860);
}

TFObiectInspektor::~TFObiectInspektor()
{
    // The grid's header reports its geometry while the base class destroys
    // the children: this window is no longer there to place anything.
    if (JvDBGrid1)
        JvDBGrid1->horizontalHeader()->disconnect(this);
    // Cleared only while it still points to this window's register. If another register window has
    // been opened since, its registration must survive the closing of this one.
    if (activeRegister() == logic_.get())
        setActiveRegister(nullptr);
    ui::silenceChildren(this);
}

QLineEdit* TFObiectInspektor::makeSearch(const char* name, int tag, const QString& hint)
{
    // The object name is more than a label for the widget: searchChanged() stores it and
    // Timer1Timer() finds the field again by it, so it has to be unique among the line edits of
    // the window.
    auto* e = ui::edit(QString::fromLatin1(name), GroupBox_poisk);
    // The tag tells Timer1Timer() which of the register's search conditions this field feeds.
    e->setProperty("tag", tag);
    e->setClearButtonEnabled(true);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    // textEdited is raised by the user's editing and not by setText() or clear(). Code that
    // changes a search field itself must therefore call searchChanged() when the list is to
    // follow.
    connect(e, &QLineEdit::textEdited, this, [this, e] { searchChanged(e); });
    return e;
}

// Creates the controls from top to bottom and connects them at the end. Each group box is created
// before the controls placed in it, because they take it as their parent. Nothing here opens the
// list, and the choice lists are still empty when it returns.
void TFObiectInspektor::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);

    // ---- "Поиск"
    GroupBox_poisk = new QGroupBox(QStringLiteral("Поиск"), this);
    GroupBox_poisk->setObjectName(QStringLiteral("GroupBox_poisk"));
    auto* sg = new QGridLayout(GroupBox_poisk);
    sg->setHorizontalSpacing(8);
    sg->setVerticalSpacing(4);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new SearchLabel(text, GroupBox_poisk);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setToolTip(QStringLiteral("Двойной щелчок очищает поле"));
        return l;
    };
    Label_knd = label("Label_knd", QStringLiteral("№ дела"));
    Edit_knd = makeSearch("Edit_knd", kTagKnd);
    Edit_knd->setMaxLength(10);
    Label_nazv = label("Label_nazv", QStringLiteral("Название объекта"));
    Edit_filtr_nazv = makeSearch("Edit_filtr_nazv", kTagObjectName);
    Edit_filtr_nazv->setMaxLength(200);
    Label_street = label("Label_street", QStringLiteral("Улица, дом"));
    Edit_street = makeSearch("Edit_street", kTagStreet, QStringLiteral("Введите улицу и через запятую номер дома"));
    Label_inn = label("Label_inn", QStringLiteral("ИНН"));
    Edit_inn = makeSearch("Edit_inn", kTagInn);
    Edit_inn->setMaxLength(12);
    Label_ogrn = label("Label_ogrn", QStringLiteral("ОГРН"));
    Edit_ogrn = makeSearch("Edit_ogrn", kTagOgrn);
    Edit_ogrn->setMaxLength(15);
    Label_organiz = label("Label_organiz", QStringLiteral("Название ЮЛ/ИП"));
    Edit_filt_organiz = makeSearch("Edit_filt_organiz", kTagOrgName);
    BitBtn_terr = ui::button("BitBtn_terr", QStringLiteral("По названию территории"), GroupBox_poisk);
    Edit_filt_terr = makeSearch("Edit_filt_terr", kTagTerritory);
    // The object name is kept in capitals.
    connect(Edit_filtr_nazv, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            // setText() moves the cursor to the end, so its place is saved and restored; otherwise
            // a letter typed in the middle of a name would throw the cursor to the end. setText()
            // does not raise textEdited, so this handler does not call itself.
            const int pos = Edit_filtr_nazv->cursorPosition();
            Edit_filtr_nazv->setText(up);
            Edit_filtr_nazv->setCursorPosition(pos);
        }
    });
    int r = 0;
    for (auto [l, e] : {std::pair<QLabel*, QLineEdit*>{Label_knd, Edit_knd},
                        {Label_nazv, Edit_filtr_nazv},
                        {Label_street, Edit_street},
                        {Label_inn, Edit_inn},
                        {Label_ogrn, Edit_ogrn},
                        {Label_organiz, Edit_filt_organiz}}) {
        sg->addWidget(l, r, 0);
        sg->addWidget(e, r, 1);
        ++r;
    }
    sg->addWidget(BitBtn_terr, r, 0);
    sg->addWidget(Edit_filt_terr, r, 1);
    sg->setColumnStretch(1, 1);
    sg->setRowStretch(r + 1, 1);
    GroupBox_poisk->setMinimumWidth(380);
    for (SearchLabel* l : {Label_knd, Label_nazv, Label_street, Label_inn, Label_ogrn, Label_organiz}) {
        connect(l, &SearchLabel::doubleClicked, this, [this, l] {
            // The label is matched to its field through the tag, the same pairing searchLabel()
            // and searchEdit() give. An empty field is left alone, so a double click on its label
            // does not reopen the list. The territory field is absent because a button stands in
            // its label's place.
            for (int tag : {kTagKnd, kTagObjectName, kTagStreet, kTagInn, kTagOgrn, kTagOrgName})
                if (searchLabel(tag) == l && !searchEdit(tag)->text().isEmpty()) {
                    searchEdit(tag)->clear();
                    searchChanged(searchEdit(tag));
                }
        });
    }
    top->addWidget(GroupBox_poisk, 4);

    // ---- "Фильтры"
    GroupBox_filtr = new QGroupBox(QStringLiteral("Фильтры"), this);
    GroupBox_filtr->setObjectName(QStringLiteral("GroupBox_filtr"));
    auto* fg = new QGridLayout(GroupBox_filtr);
    fg->setHorizontalSpacing(6);
    fg->setVerticalSpacing(4);
    auto* nadzor = new QHBoxLayout;
    nadzor->setSpacing(4);
    auto* nadzorLabel = new QLabel(QStringLiteral("Надзор:"), GroupBox_filtr);
    nadzor->addWidget(nadzorLabel);
    SpeedButton_all = ui::button("SpeedButton_all", QStringLiteral("Все"), GroupBox_filtr);
    SpeedButton_gpn = ui::button("SpeedButton_gpn", QStringLiteral("ГПН"), GroupBox_filtr);
    SpeedButton_go = ui::button("SpeedButton_go", QStringLiteral("ГНГО"), GroupBox_filtr);
    SpeedButton_chs = ui::button("SpeedButton_chs", QStringLiteral("ГНЗНТЧС"), GroupBox_filtr);
    // The tags run 0 to 3 in the order of the buttons and are what setSupervision() expects.
    // Changing the order of the list changes what each button filters, and FormShow() and
    // supervisionClick() walk the same order to set the bold face.
    int tag = 0;
    for (QPushButton* b : {SpeedButton_all, SpeedButton_gpn, SpeedButton_go, SpeedButton_chs}) {
        b->setProperty("tag", tag);
        b->setMinimumWidth(72);
        // The tag is captured by value because the loop goes on to change it; by reference every
        // button would see the same, dead variable.
        connect(b, &QPushButton::clicked, this, [this, tag] { ui::runGuarded([&] { supervisionClick(tag); }); });
        nadzor->addWidget(b);
        ++tag;
    }
    nadzor->addStretch(1);
    fg->addLayout(nadzor, 0, 0, 1, 3);

    BitBtn_inspek = ui::button("BitBtn_inspek", QStringLiteral("Инспектор :"), GroupBox_filtr, QStyle::SP_FileDialogDetailedView);
    Label_inspek = new QLabel(GroupBox_filtr);
    Label_inspek->setObjectName(QStringLiteral("Label_inspek"));
    setBold(Label_inspek, true);
    Label_inspek->setMinimumWidth(110);
    BitBtn_all_inspek = ui::button("BitBtn_all_inspek", QStringLiteral("Отразить все объекты района"), GroupBox_filtr);
    fg->addWidget(BitBtn_inspek, 1, 0);
    fg->addWidget(Label_inspek, 1, 1);
    fg->addWidget(BitBtn_all_inspek, 1, 2);

    BitBtn_vid = ui::button("BitBtn_vid", QStringLiteral("Тип объекта :"), GroupBox_filtr, QStyle::SP_FileDialogListView);
    CheckBox_vid = ui::checkBox("CheckBox_vid", QStringLiteral("Использовать фильтр по виду объекта"), GroupBox_filtr);
    BitBtn_clear_vid = ui::button("BitBtn_clear_vid", QString(), GroupBox_filtr, QStyle::SP_DialogResetButton);
    BitBtn_clear_vid->setToolTip(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    BitBtn_clear_vid->setAccessibleName(QStringLiteral("Очистить поле ТИП ОБЪЕКТА"));
    auto* vidRow = new QHBoxLayout;
    vidRow->addWidget(CheckBox_vid);
    vidRow->addWidget(BitBtn_clear_vid);
    vidRow->addStretch(1);
    fg->addWidget(BitBtn_vid, 2, 0);
    fg->addLayout(vidRow, 2, 1, 1, 2);

    CheckBox_fpo = ui::checkBox("CheckBox_fpo", QStringLiteral("Использовать фильтр по ФПО"), GroupBox_filtr);
    Label_fpo = new QLabel(GroupBox_filtr);
    Label_fpo->setObjectName(QStringLiteral("Label_fpo"));
    setBold(Label_fpo, true);
    fg->addWidget(CheckBox_fpo, 3, 0, 1, 2);
    fg->addWidget(Label_fpo, 3, 2);

    // Places a caption in the first column and stretches its box over the other two, so these rows
    // line up with the button rows above them.
    auto comboRow = [&](int row, const QString& text, QComboBox* box) {
        auto* l = new QLabel(text, GroupBox_filtr);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fg->addWidget(l, row, 0);
        fg->addWidget(box, row, 1, 1, 2);
    };
    ComboBox_tip_knd = ui::combo("ComboBox_tip_knd", GroupBox_filtr, kComboChars);
    ComboBox_tip_ul = ui::combo("ComboBox_tip_ul", GroupBox_filtr, kComboChars);
    ComboBox_vid_terr = ui::combo("ComboBox_vid_terr", GroupBox_filtr, kComboChars);
    comboRow(4, QStringLiteral("Тип организации"), ComboBox_tip_knd);
    comboRow(5, QStringLiteral("Тип по виду деятельности"), ComboBox_tip_ul);
    comboRow(6, QStringLiteral("Вид территории"), ComboBox_vid_terr);

    // settlements and municipal formations (database kind 2)
    Panel_np = new QWidget(GroupBox_filtr);
    Panel_np->setObjectName(QStringLiteral("Panel_np"));
    auto* np = new QGridLayout(Panel_np);
    np->setContentsMargins(0, 0, 0, 0);
    np->setHorizontalSpacing(6);
    ComboBox_munic = ui::combo("ComboBox_munic", Panel_np, kComboChars);
    ComboBox_np = ui::combo("ComboBox_np", Panel_np, kComboChars);
    BitBtn_np = ui::button("BitBtn_np", QStringLiteral("Фильтр по нас. пункту"), Panel_np);
    auto* ml = new QLabel(QStringLiteral("Мун. образование"), Panel_np);
    ml->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    np->addWidget(ml, 0, 0);
    np->addWidget(ComboBox_munic, 0, 1, 1, 2);
    np->addWidget(BitBtn_np, 1, 0);
    np->addWidget(ComboBox_np, 1, 1, 1, 2);
    fg->addWidget(Panel_np, 7, 0, 1, 3);

    // departments (regional databases)
    Panel_raion = new QWidget(GroupBox_filtr);
    Panel_raion->setObjectName(QStringLiteral("Panel_raion"));
    auto* rl = new QHBoxLayout(Panel_raion);
    rl->setContentsMargins(0, 0, 0, 0);
    BitBtn_raion = ui::button("BitBtn_raion", QStringLiteral("Фильтр по району"), Panel_raion);
    ComboBox_raion = new CheckedComboBox(Panel_raion);
    ComboBox_raion->setObjectName(QStringLiteral("ComboBox_raion"));
    ComboBox_raion->setMinimumWidth(200);
    rl->addWidget(BitBtn_raion);
    rl->addWidget(ComboBox_raion, 1);
    fg->addWidget(Panel_raion, 8, 0, 1, 3);
    fg->setColumnStretch(2, 1);
    fg->setRowStretch(9, 1);
    top->addWidget(GroupBox_filtr, 5);

    // ---- display
    GroupBox_view = new QGroupBox(QStringLiteral("Отображение"), this);
    GroupBox_view->setObjectName(QStringLiteral("GroupBox_view"));
    auto* vg = new QVBoxLayout(GroupBox_view);
    vg->setSpacing(3);
    CheckBox_arj = ui::checkBox("CheckBox_arj", QStringLiteral("Отображать архивные объекты"), GroupBox_view);
    CheckBox_kvo = ui::checkBox("CheckBox_kvo", QStringLiteral("С круглосуточным пребыванием людей"), GroupBox_view);
    CheckBox_timber = ui::checkBox("CheckBox_timber", QStringLiteral("Граничащие с лесными участками"), GroupBox_view);
    CheckBox_oti = ui::checkBox("CheckBox_oti", QStringLiteral("Отображать только ОТИ"), GroupBox_view);
    for (QCheckBox* c : {CheckBox_arj, CheckBox_kvo, CheckBox_timber, CheckBox_oti})
        vg->addWidget(c);
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(new QLabel(QStringLiteral("Сортировка"), GroupBox_view));
    ComboBox1 = new QComboBox(GroupBox_view);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(orderingCaptions());
    // No item is selected at first. The placeholder names the ordering that index -1 stands for,
    // so the box reads correctly without offering a false selection.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setPlaceholderText(QStringLiteral("По ИНН"));
    sortRow->addWidget(ComboBox1, 1);
    vg->addLayout(sortRow);
    CheckBox_group = ui::checkBox("CheckBox_group", QStringLiteral("Групповые операции"), GroupBox_view);
    vg->addWidget(CheckBox_group);
    CheckBox_quality = ui::checkBox("CheckBox_quality", QStringLiteral("Контроль качества ЭКНД"), GroupBox_view);
    vg->addWidget(CheckBox_quality);
    GroupBox_quality = new QGroupBox(QStringLiteral("Отобразить ЭКНД без"), GroupBox_view);
    GroupBox_quality->setObjectName(QStringLiteral("GroupBox_quality"));
    auto* qg = new QGridLayout(GroupBox_quality);
    qg->setVerticalSpacing(2);
    CheckBox_q_legal = ui::checkBox("CheckBox_q_legal", QStringLiteral("Юридических данных"), GroupBox_quality);
    CheckBox_q_head = ui::checkBox("CheckBox_q_head", QStringLiteral("Инф. о руководителе, тел."), GroupBox_quality);
    CheckBox_q_basic = ui::checkBox("CheckBox_q_basic", QStringLiteral("Основных ПТХ"), GroupBox_quality);
    // Matches the default of QualityChecks, so ticking the quality box alone already lists the
    // objects that lack these data.
    CheckBox_q_basic->setChecked(true);
    CheckBox_q_water = ui::checkBox("CheckBox_q_water", QStringLiteral("Наружного водоснабжения"), GroupBox_quality);
    CheckBox_q_sppz = ui::checkBox("CheckBox_q_sppz", QStringLiteral("Системы защиты СППЗ"), GroupBox_quality);
    CheckBox_q_inner = ui::checkBox("CheckBox_q_inner", QStringLiteral("Внутреннего водоснабжения"), GroupBox_quality);
    CheckBox_q_sppz->setVisible(false);
    CheckBox_q_inner->setVisible(false);
    qg->addWidget(CheckBox_q_legal, 0, 0);
    qg->addWidget(CheckBox_q_head, 0, 1);
    qg->addWidget(CheckBox_q_basic, 1, 0);
    qg->addWidget(CheckBox_q_water, 1, 1);
    // The group is hidden until its main box is ticked; qualityClick() then shows it.
    GroupBox_quality->setVisible(false);
    vg->addWidget(GroupBox_quality);
    vg->addStretch(1);
    top->addWidget(GroupBox_view, 3);
    root->addLayout(top);

    // ---- the list
    GroupBox_grid = new QGroupBox(this);
    GroupBox_grid->setObjectName(QStringLiteral("GroupBox_grid"));
    setBold(GroupBox_grid, true);
    auto* gl = new QVBoxLayout(GroupBox_grid);
    gl->setContentsMargins(4, 4, 4, 4);
    JvDBGrid1 = new QTableView(GroupBox_grid);
    JvDBGrid1->setObjectName(QStringLiteral("JvDBGrid1"));
    // A child widget inherits the font of its parent, and the group box was just made bold for its
    // title. Setting the grid to normal weight here keeps the bold face out of the rows.
    setBold(JvDBGrid1, false);
    JvDBGrid1->setAlternatingRowColors(true);
    JvDBGrid1->setWordWrap(false);
    JvDBGrid1->horizontalHeader()->setHighlightSections(false);
    JvDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The row height follows the font, with 6 pixels to spare: a font 16 pixels high gives rows of
    // 22.
    JvDBGrid1->verticalHeader()->setDefaultSectionSize(JvDBGrid1->fontMetrics().height() + 6);
    // Lets eventFilter() see the grid's key presses before the grid does.
    JvDBGrid1->installEventFilter(this);
    // The model reads the register's own dataset and copies no rows into the window, so reopening
    // that dataset is what changes the grid.
    model_ = new RegisterModel(&logic_->list(), this);
    // The mark is worked out from the fields of the row being drawn, through the accessor the
    // model hands in. RegisterModel::data() then turns the resulting colour into a text colour.
    model_->setRowColour([](int, const ui::DatasetModel::RowValue& value) { return rowMarkColour(rowMark(value)); });
    ui::bindTableView(JvDBGrid1, model_);
    JvDBGrid1->setCornerButtonEnabled(false);
    ColumnChooser = ui::addColumnChooser(JvDBGrid1);
    gl->addWidget(JvDBGrid1);
    root->addWidget(GroupBox_grid, 1);

    // ---- buttons
    auto* bl = new QHBoxLayout;
    BitBtn_new = ui::button("BitBtn_new", QStringLiteral("Новая"), this, QStyle::SP_FileIcon);
    BitBtn_edit = ui::button("BitBtn_edit", QStringLiteral("Корректировка"), this, QStyle::SP_FileDialogContentsView);
    BitBtn_del = ui::button("BitBtn_del", QStringLiteral("Удалить"), this, QStyle::SP_TrashIcon);
    BitBtn_print = ui::button("BitBtn_print", QStringLiteral("Печать"), this, QStyle::SP_DialogSaveButton);
    BitBtn_print->setToolTip(QStringLiteral("Экспорт в Excel"));
    BitBtn_cards = ui::button("BitBtn_cards", QStringLiteral("Информационные карты"), this, QStyle::SP_FileDialogInfoView);
    BitBtn_exit = ui::button("BitBtn_exit", QStringLiteral("Выход"), this, QStyle::SP_DialogCloseButton);
    for (QPushButton* b : {BitBtn_new, BitBtn_edit, BitBtn_del, BitBtn_print, BitBtn_cards}) {
        b->setMinimumWidth(130);
        bl->addWidget(b);
    }
    bl->addStretch(1);
    BitBtn_exit->setMinimumWidth(130);
    bl->addWidget(BitBtn_exit);
    root->addLayout(bl);

    // ---- actions
    auto guarded = [this](void (TFObiectInspektor::*fn)()) {
        return [this, fn] { ui::runGuarded([this, fn] { (this->*fn)(); }); };
    };
    connect(BitBtn_inspek, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_inspekClick));
    connect(BitBtn_all_inspek, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_all_inspekClick));
    connect(BitBtn_vid, &QPushButton::clicked, this, guarded(&TFObiectInspektor::openKindPicker));
    // The box opens the picker just as the button does. Its own tick is not read; openKindPicker()
    // sets it afterwards from the result.
    connect(CheckBox_vid, &QCheckBox::clicked, this, guarded(&TFObiectInspektor::openKindPicker));
    connect(BitBtn_clear_vid, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_clear_vidClick));
    connect(CheckBox_fpo, &QCheckBox::clicked, this, guarded(&TFObiectInspektor::CheckBox_fpoClick));
    connect(BitBtn_terr, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_terrClick));
    connect(BitBtn_np, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_npClick));
    connect(BitBtn_raion, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_raionClick));
    ComboBox_raion->onChange = [this] { ui::runGuarded([this] { ComboBox_raionChange(); }); };
    connect(ComboBox_munic, &QComboBox::activated, this, guarded(&TFObiectInspektor::ComboBox_municChange));
    connect(ComboBox_np, &QComboBox::activated, this, guarded(&TFObiectInspektor::ComboBox_npChange));
    // clicked comes from the user only, whereas toggled would also follow setChecked(). Resetting
    // the boxes in FormShow() thus cannot start a rebuild for each one.
    connect(CheckBox_arj, &QCheckBox::clicked, this, [this](bool on) {
        ui::runGuarded([&] {
            logic_->setShowArchived(on);
            rebuild();
        });
    });
    connect(CheckBox_kvo, &QCheckBox::clicked, this, [this](bool on) {
        ui::runGuarded([&] {
            logic_->setRoundTheClock(on);
            rebuild();
        });
    });
    connect(CheckBox_timber, &QCheckBox::clicked, this, [this](bool on) {
        ui::runGuarded([&] {
            logic_->setTimberline(on);
            rebuild();
        });
    });
    connect(CheckBox_oti, &QCheckBox::clicked, this, [this](bool on) {
        ui::runGuarded([&] {
            logic_->setTransportOnly(on);
            rebuild();
        });
    });
    // activated is likewise raised only by a choice of the user, and also when the present item is
    // chosen again, which then opens the list anew.
    connect(ComboBox1, &QComboBox::activated, this, [this](int item) {
        ui::runGuarded([&] {
            logic_->setOrdering(item);
            rebuild();
        });
    });
    connect(ComboBox_tip_knd, &QComboBox::activated, this, [this](int item) {
        ui::runGuarded([&] {
            logic_->setOrganisationType(ComboBox_tip_knd->itemData(item).toInt());
            rebuild();
        });
    });
    connect(ComboBox_tip_ul, &QComboBox::activated, this, [this](int item) {
        ui::runGuarded([&] {
            logic_->setOkvedType(ComboBox_tip_ul->itemData(item).toInt());
            rebuild();
        });
    });
    connect(ComboBox_vid_terr, &QComboBox::activated, this, [this](int item) {
        ui::runGuarded([&] {
            logic_->setTerritoryKind(ComboBox_vid_terr->itemData(item).toInt());
            rebuild();
        });
    });
    for (QCheckBox* c : {CheckBox_quality, CheckBox_q_legal, CheckBox_q_head, CheckBox_q_basic, CheckBox_q_water})
        connect(c, &QCheckBox::clicked, this, guarded(&TFObiectInspektor::qualityClick));
    connect(CheckBox_group, &QCheckBox::clicked, this, guarded(&TFObiectInspektor::CheckBox_groupClick));
    connect(BitBtn_new, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_newClick));
    connect(BitBtn_edit, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_editClick));
    connect(BitBtn_del, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_delClick));
    connect(BitBtn_print, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_printClick));
    connect(BitBtn_cards, &QPushButton::clicked, this, guarded(&TFObiectInspektor::BitBtn_cardsClick));
    // Leaves through reject(), which ends in done(), as closing the window by its title bar does.
    // The clean-up therefore has its one place in done().
    connect(BitBtn_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(JvDBGrid1, &QTableView::doubleClicked, this, guarded(&TFObiectInspektor::BitBtn_editClick));
}

void TFObiectInspektor::fillChoiceLists()
{
    // The first entry of each box means no filter.
    fillCombo(ComboBox_tip_knd, QStringLiteral("Все типы организаций"),
              QStringLiteral("select COD, NAME from AGS_ORGANIZ where COD in (7,8,9,17,33,34,35) order by ID, COD"),
              QStringLiteral("NAME"), QStringLiteral("COD"));
    fillCombo(ComboBox_tip_ul, QStringLiteral("Все типы организаций"),
              QStringLiteral("select COD, NAME from AGS_ORGANIZ where (COD>6 and COD<11) or COD>13 order by ID, COD"),
              QStringLiteral("NAME"), QStringLiteral("COD"));
    fillCombo(ComboBox_vid_terr, QStringLiteral("Не учитывать фильтр по виду"),
              QStringLiteral("select UNI, NAME from AGS_TERRITORY_VID order by UNI"), QStringLiteral("NAME"),
              QStringLiteral("UNI"));
}

void TFObiectInspektor::fillSettlementPanel()
{
    const bool kind2 = Global.tip_bd == 2;
    Panel_np->setVisible(kind2);
    // For other database kinds the two boxes stay empty as well as hidden. Code that resets them
    // has to allow for a box with no entries, as FormShow() does.
    if (!kind2)
        return;
    // Both lists are limited to the user's own district through the named parameter R.
    const QVariantMap own{{QStringLiteral("R"), Global.id_raion}};
    fillCombo(ComboBox_munic, QStringLiteral("Все мун. образования"),
              QStringLiteral("select UNI, NAME from OB_MUNIC_OFFICE where ID_RAION=:R order by NAME"),
              QStringLiteral("NAME"), QStringLiteral("UNI"), own);
    fillCombo(ComboBox_np, QStringLiteral("Все нас. пункты"),
              QStringLiteral("select ID, NAME from PUNKT where ID_RAION=:R order by ID"), QStringLiteral("NAME"),
              QStringLiteral("ID"), own);
}

// ---------------------------------------------------------------- showing and closing

void TFObiectInspektor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window can receive more than one show event, for instance when it is restored. Only the
    // first runs FormShow(); a repeat would wipe the filters the user has set. The flag is raised
    // before the call, so a further event during it does not start it again.
    if (!shown_) {
        shown_ = true;
        ui::runGuarded([this] { FormShow(); });
    }
}

void TFObiectInspektor::clearSearchFields()
{
    // While this is set searchChanged() does nothing, so emptying the fields cannot schedule a
    // search.
    filling_ = true;
    for (int tag : {kTagKnd, kTagObjectName, kTagStreet, kTagInn, kTagOgrn, kTagOrgName, kTagTerritory}) {
        searchEdit(tag)->clear();
        // The territory field has no label and yields null here.
        if (QLabel* l = searchLabel(tag))
            setBold(l, false);
    }
    filling_ = false;
    // Drops a search still waiting from earlier typing, which would otherwise rebuild the list
    // again for a field that is now empty.
    Timer1->cancel();
}

// Puts conditions and controls into the same starting state and then opens the list once. The
// conditions are reset first and the controls are set to match them with their signals blocked;
// the columns are laid before rebuild(), which comes last so that everything is in place when the
// rows are read.
void TFObiectInspektor::FormShow()
{
    setWindowTitle(kCaption);
    clearSearchFields();
    logic_->prepareForShow();
    // The controls as the conditions stand.
    for (QCheckBox* c : {CheckBox_arj, CheckBox_kvo, CheckBox_timber, CheckBox_oti, CheckBox_vid, CheckBox_fpo,
                         CheckBox_quality, CheckBox_group})
        setTick(c, false);
    GroupBox_quality->setVisible(false);
    Label_fpo->clear();
    {
        const QSignalBlocker b(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
    }
    for (QComboBox* c : {ComboBox_tip_knd, ComboBox_tip_ul, ComboBox_vid_terr, ComboBox_munic, ComboBox_np}) {
        const QSignalBlocker b(c);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    int tag = 0;
    // Tag 1, the "ГПН" button, is bold because prepareForShow() has just limited the list to
    // fire-safety supervision. A different starting condition there needs a different number here.
    for (QPushButton* b : {SpeedButton_all, SpeedButton_gpn, SpeedButton_go, SpeedButton_chs})
        setBold(b, tag++ == 1);
    const bool regional = Global.tip_bd == 3 || Global.tip_bd == 4;
    Panel_raion->setVisible(regional);
    if (regional) {
        // The box shows the departments the list is made for.
        FillDistrictList(*ComboBox_raion);
        // The box is filled first, then given the saved ticks, and these are stored back, so the
        // box and the stored selection agree before the list is opened.
        LoadDistrictChecks(*ComboBox_raion);
        StoreDistrictChecks(*ComboBox_raion);
        // Nothing is pending at this point: the rebuild() below already covers these departments,
        // and a raised flag would make a resize open the list again.
        Global.check_raion_on = false;
    }
    Label_inspek->clear();
    // The kind filter is shared outside this window, so kinds left in it by an earlier use are
    // dropped before the picker can be opened here.
    ObjectKindFilter.clear();
    layColumns();
    rebuild();
}

void TFObiectInspektor::done(int result)
{
    // The timer is stopped before the list is closed. A search firing after that would open the
    // list again behind a window that is going away.
    Timer1->cancel();
    logic_->list().close();
    ObjectKindFilter.clear();
    QDialog::done(result);
}

void TFObiectInspektor::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Departments ticked in the box take effect at the next resize.
    if (shown_ && Global.check_raion_on)
        ui::runGuarded([this] { rebuild(); });
}

// ---------------------------------------------------------------- the list

void TFObiectInspektor::layColumns()
{
    QList<ui::GridColumn> cols;
    const QList<RegisterColumn> defs = registerColumns(Global.tip_bd);
    for (const RegisterColumn& c : defs) {
        ui::GridColumn g;
        g.field = QString::fromLatin1(c.field);
        g.title = QString::fromUtf8(c.title);
        g.width = c.width;
        cols << g;
    }
    // The columns have to be in the model before the loop below, since hiding and sizing act on
    // columns the view already knows. The model keeps the order of defs, so index i means the same
    // column in both.
    model_->setColumns(cols);
    for (int i = 0; i < defs.size(); ++i) {
        JvDBGrid1->setColumnHidden(i, !defs[i].shown);
        // A column defined as 60 wide becomes 84 pixels.
        JvDBGrid1->setColumnWidth(i, defs[i].width + 24); // room for the font of this platform
    }
}

void TFObiectInspektor::showCounters() { GroupBox_grid->setTitle(countersCaption(logic_->counters())); }

// The common end of nearly every filter handler: set the condition first, then call this. It
// leaves the focus on the grid, so a caller that wants it elsewhere has to move it back
// afterwards, as Timer1Timer() does.
void TFObiectInspektor::rebuild()
{
    WaitCursor wait;
    const bool ordered = logic_->rebuild();
    // False means the list could be opened only without its ordering. The sort box then goes back
    // to no item, so that it does not name an ordering the list no longer has; blocking its
    // signals keeps the change from being taken for a choice.
    if (!ordered) {
        const QSignalBlocker b(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
    }
    JvDBGrid1->setFocus();
}

bool TFObiectInspektor::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == JvDBGrid1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Covers the main key and the one on the numeric pad. The event is reported as handled,
        // because an Enter passed on could reach the dialog and press its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui::runGuarded([this] { BitBtn_editClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------- search fields

QLineEdit* TFObiectInspektor::searchEdit(int tag) const
{
    // Turns a search tag into its field. The tags have gaps, so an unknown one gives null; callers
    // in this window pass only the tags listed here and use the result without a check.
    switch (tag) {
    case kTagStreet:
        return Edit_street;
    case kTagObjectName:
        return Edit_filtr_nazv;
    case kTagKnd:
        return Edit_knd;
    case kTagInn:
        return Edit_inn;
    case kTagOgrn:
        return Edit_ogrn;
    case kTagOrgName:
        return Edit_filt_organiz;
    case kTagTerritory:
        return Edit_filt_terr;
    default:
        return nullptr;
    }
}

QLabel* TFObiectInspektor::searchLabel(int tag) const
{
    // The same mapping for the labels, but null is an ordinary answer here: the territory field
    // has no label, so callers that may pass its tag must check.
    switch (tag) {
    case kTagStreet:
        return Label_street;
    case kTagObjectName:
        return Label_nazv;
    case kTagKnd:
        return Label_knd;
    case kTagInn:
        return Label_inn;
    case kTagOgrn:
        return Label_ogrn;
    case kTagOrgName:
        return Label_organiz;
    default:
        return nullptr;
    }
}

void TFObiectInspektor::searchChanged(QLineEdit* edit)
{
    if (filling_)
        return;
    // Only the field's name is kept. The text is read when the timer fires, so the search runs
    // with what the field holds by then.
    lastSearch_ = edit->objectName();
    Timer1->trigger();
}

void TFObiectInspektor::Timer1Timer()
{
    Timer1->cancel();
    QLineEdit* edit = findChild<QLineEdit*>(lastSearch_);
    // No search field has been edited yet, or the name matches none: there is nothing to apply.
    if (!edit)
        return;
    edit->setFocus();
    const int tag = edit->property("tag").toInt();
    // The register decides whether the text is long enough, and the label turns bold only when the
    // filter is really on. For the street, "Ле" gives a normal label and no condition, while "Лен"
    // gives a bold one; a KND number counts from its first character.
    const bool on = logic_->setSearch(tag, edit->text());
    if (QLabel* l = searchLabel(tag))
        setBold(l, on);
    // Runs for a text that is too short as well, because shortening "Лен" to "Ле" must bring back
    // the rows the earlier condition had hidden.
    rebuild();
    // rebuild() has moved the focus to the grid. It returns to the field with the cursor at the
    // end, so the user can go on typing.
    edit->setFocus();
    edit->setCursorPosition(int(edit->text().size()));
}

// ---------------------------------------------------------------- filters

void TFObiectInspektor::supervisionClick(int tag)
{
    // The four buttons exclude each other: the tag sets the supervision condition as a whole, and
    // the loop makes the pressed button bold and all the others normal.
    logic_->setSupervision(tag);
    int t = 0;
    for (QPushButton* b : {SpeedButton_all, SpeedButton_gpn, SpeedButton_go, SpeedButton_chs})
        setBold(b, t++ == tag);
    rebuild();
}

void TFObiectInspektor::BitBtn_inspekClick()
{
    Tsprav_Form f(this);
    const bool regional = Global.tip_bd == 3 || Global.tip_bd == 4;
    // The picker takes the departments as a bracketed list. A single-district database passes its
    // own one, so district 5 becomes "(5)"; a regional one passes the list built from its
    // departments.
    f.inspek_vibor(regional ? BuildDistrictIdList()
                            : QLatin1Char('(') + QString::number(Global.id_raion) + QLatin1Char(')'));
    f.setWindowTitle(QStringLiteral("Выбор инспектора"));
    ui::messages().exec(&f);
    // Without a choice the earlier inspector, the label and the list all stay as they were.
    if (!f.takeChoice())
        return;
    // The chosen name is read from the current row of the shared main query, so it has to be taken
    // before anything else uses that query.
    const QString name = DataModule1->IBQ_main().field(QStringLiteral("TMP")).asString();
    Label_inspek->setText(name);
    logic_->setInspector(name);
    rebuild();
}

void TFObiectInspektor::BitBtn_all_inspekClick()
{
    Label_inspek->clear();
    // An empty name switches the inspector condition off; the other filters stay in force.
    logic_->setInspector(QString());
    rebuild();
}

void TFObiectInspektor::openKindPicker()
{
    pickers::chooseObjectKinds(this);
    // The box shows whether a kind filter is on, whatever the user clicked.
    setTick(CheckBox_vid, logic_->setKindFilter(ObjectKindFilter));
    rebuild();
}

void TFObiectInspektor::BitBtn_clear_vidClick()
{
    setTick(CheckBox_vid, false);
    // The shared filter is emptied before it is handed over, so the picker and the condition both
    // start from no kinds again.
    ObjectKindFilter.clear();
    logic_->setKindFilter(ObjectKindFilter);
    rebuild();
}

void TFObiectInspektor::CheckBox_fpoClick()
{
    // Stays empty when the box was unticked, when the picker was left without a choice and when
    // the class table has no rows. The lines after the dialog then treat all three alike: box
    // unticked, condition off, caption empty.
    std::optional<int> cod;
    QString name;
    if (CheckBox_fpo->isChecked()) {
        db::Dataset& ved = DataModule1->ds(QStringLiteral("AGS_VED"));
        // The table is opened once and left open for later use. Its statement is supplied only
        // when it has none, so one set elsewhere is kept.
        if (!ved.isOpen()) {
            if (ved.selectSql().trimmed().isEmpty())
                ved.setSelectSql(QStringLiteral("select * from AGS_VED order by COD"));
            ved.open();
        }
        Tsprav_Form f(this);
        f.setWindowTitle(QStringLiteral("Выбор классификации по функциональной пожарной опастности"));
        f.setDataSource(&DataModule1->src(QStringLiteral("DS_VED")));
        f.addColumn(QStringLiteral("NAME"), QStringLiteral("Краткое"), 105);
        f.addColumn(QStringLiteral("NAME1"), QStringLiteral("Полное"), 840);
        f.resize(1020, 560);
        ui::messages().exec(&f);
        // A choice over an empty table has no current row to read, hence the second test.
        if (f.takeChoice() && !ved.isEmpty()) {
            cod = ved.field(QStringLiteral("COD")).asInt();
            name = ved.field(QStringLiteral("NAME")).asString();
        }
    }
    setTick(CheckBox_fpo, cod.has_value());
    logic_->setFireHazardClass(cod);
    Label_fpo->setText(cod ? QStringLiteral(": ") + name : QString());
    rebuild();
}

void TFObiectInspektor::BitBtn_terrClick()
{
    db::Dataset& terr = DataModule1->ds(QStringLiteral("OB_TERRITORY"));
    // The dataset's tag carries the answer back from the territory window: it is 0 before the
    // window opens, and 30 afterwards is taken as a choice. Clearing it first keeps the mark of an
    // earlier visit from being read as one.
    terr.tag = 0;
    OpenContext ctx;
    ctx.caption = QStringLiteral("Территории");
    ctx.formTag = 3;
    openWindow(QStringLiteral("TForm_territory"), ctx);
    if (terr.tag == 30 && terr.isOpen() && !terr.isEmpty())
    {
        // setText() does not schedule a search, so the next line does. The name is then subject to
        // the same minimum length as typed text.
        Edit_filt_terr->setText(terr.field(QStringLiteral("NAME")).asString());
        searchChanged(Edit_filt_terr); // filters through the timer like typing
    }
    // The mark is removed again, so that whoever uses this dataset next does not find it.
    terr.tag = 0;
}

void TFObiectInspektor::ComboBox_municChange()
{
    // The entry for all formations carries 0, so choosing it switches the condition off. The
    // settlement box below works the same way.
    logic_->setMunicipality(ComboBox_munic->currentData().toInt());
    rebuild();
}

void TFObiectInspektor::ComboBox_npChange()
{
    logic_->setSettlement(ComboBox_np->currentData().toInt());
    rebuild();
}

void TFObiectInspektor::BitBtn_npClick()
{
    db::Dataset& q = DataModule1->IBQ_main();
    // This is the data module's shared query: whatever it held is given up, and it must be closed
    // before it receives a new statement.
    q.close();
    // The union puts a row for all settlements, with ID 0, in front of the district's own ones.
    // Ordering by the second column sorts by ID, so 0 stands ahead of the positive ones. Choosing
    // that row passes 0 to setSettlement(), which switches the filter off.
    q.setSelectSql(QStringLiteral("select cast('Все пункты' as varchar(200)) as NAME, 0 as ID from DISP_RAION"
                                  " where COD=:R union select A.NAME, A.ID from PUNKT A where A.ID_RAION=:R"
                                  " order by 2"));
    q.setParam(QStringLiteral("R"), Global.id_raion);
    q.open();
    if (q.isEmpty()) {
        q.close();
        ui::messages().spravka(QStringLiteral("Нет данных для отображения."));
        return;
    }
    Tsprav_Form f(this);
    f.setWindowTitle(QStringLiteral("Выбор населенного пункта"));
    f.setDataSource(&DataModule1->src(QStringLiteral("DS_main")));
    f.addColumn(QStringLiteral("NAME"), QStringLiteral("Название"), 500);
    f.resize(600, 520);
    ui::messages().exec(&f);
    if (!f.takeChoice())
        return;
    const int id = q.field(QStringLiteral("ID")).asInt();
    logic_->setSettlement(id);
    {
        const QSignalBlocker b(ComboBox_np);
        // The box is brought into line with the picker, since both drive the same condition. An ID
        // the box does not hold gives -1 and falls back to its first entry; the condition itself
        // still uses the chosen ID.
        const int at = ComboBox_np->findData(id);
        ComboBox_np->setCurrentIndex(at >= 0 ? at : 0);
    }
    rebuild();
}

void TFObiectInspektor::ComboBox_raionChange()
{
    // Stored now, shown at the next resize or the next rebuild.
    StoreDistrictChecks(*ComboBox_raion);
    // Marks the new ticks as not yet shown. Waiting spares the user a reopening of the list after
    // every single tick.
    Global.check_raion_on = true;
}

void TFObiectInspektor::BitBtn_raionClick()
{
    TFormCheckTreeView tree(this);
    tree.setWindowTitle(QStringLiteral("Выберите район за который необходимо отобразить информацию"));
    ui::messages().exec(&tree);
    // The tree's result is not looked at: the box is loaded again from the stored selection and
    // the list rebuilt in either case. Unlike ticks made in the box, this choice takes effect at
    // once.
    LoadDistrictChecks(*ComboBox_raion);
    StoreDistrictChecks(*ComboBox_raion);
    rebuild();
}

void TFObiectInspektor::qualityClick()
{
    GroupBox_quality->setVisible(CheckBox_quality->isChecked());
    // All five boxes share this handler and the whole set is passed each time, so no single change
    // can leave the condition half updated. With the main box off the condition is empty whatever
    // the others show, and their ticks are kept for when it is turned on again.
    QualityChecks q;
    q.on = CheckBox_quality->isChecked();
    q.legal = CheckBox_q_legal->isChecked();
    q.head = CheckBox_q_head->isChecked();
    q.basic = CheckBox_q_basic->isChecked();
    q.water = CheckBox_q_water->isChecked();
    logic_->setQuality(q);
    rebuild();
}

void TFObiectInspektor::CheckBox_groupClick()
{
    // Changes only how rows are selected and whether the group menu appears; the conditions are
    // untouched, so the list is not rebuilt.
    const bool on = CheckBox_group->isChecked();
    JvDBGrid1->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Without entries there is nothing to show, so the grid keeps its ordinary context menu
    // handling even in group mode.
    const bool menu = on && !PopupMenu1->isEmpty();
    JvDBGrid1->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // Earlier connections go first. Otherwise each new tick of the box would add another one, and
    // a single right click would open the menu several times.
    disconnect(JvDBGrid1, &QWidget::customContextMenuRequested, nullptr, nullptr);
    if (menu)
        connect(JvDBGrid1, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { PopupMenu1->popup(JvDBGrid1->viewport()->mapToGlobal(at)); });
}

// ---------------------------------------------------------------- buttons

void TFObiectInspektor::BitBtn_newClick() { logic_->newObject(); }

// Reached from the button, from a double click on a row and from Enter in the grid, so all three
// follow the same checks in the register.
void TFObiectInspektor::BitBtn_editClick() { logic_->editObject(); }

void TFObiectInspektor::BitBtn_delClick() { logic_->deleteObject(); }

void TFObiectInspektor::BitBtn_printClick() { ExportGridToExcelFile(QStringLiteral("Реестр ЭКНД.xls"), JvDBGrid1); }

void TFObiectInspektor::BitBtn_cardsClick()
{
    OpenContext ctx;
    ctx.caption = QStringLiteral("Меню отчетов для выбранных объектов");
    // No objects are passed along; the report windows take the selection from the active
    // register's statement.
    openWindow(QStringLiteral("Tprintobjct_form"), ctx);
}

// ---------------------------------------------------------------- dispatch

void registerObjectRegisterWindow()
{
    // Lets other parts of the program open the register by name, without knowing this class. It
    // has to be called before the first such request.
    registerWindowOpener(QStringLiteral("TFObiectInspektor"), [](const OpenContext& ctx) {
        // The window lives on the stack and is destroyed when the opener returns, so its whole use
        // has to take place inside finishWindowLaunch().
        TFObiectInspektor f;
        if (!ctx.caption.isEmpty())
            f.setWindowTitle(ctx.caption);
        finishWindowLaunch(ctx, &f);
    });
}
