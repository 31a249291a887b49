/*
 * Selects, shows and edits the fire records of an inspection or an object. FiresLogic picks rows
 * of the data module's shared POG_OBG dataset by the context taken at creation, and holds its own
 * read-only lookup lists and the two classifiers. TPOG_Form binds the plain fields straight to
 * that dataset. The place, the cause and the measures text go by hand: input passes through choose
 * and setMeasures, and the dataset's change signal brings the values back through showFire. The
 * logic has to exist before the widgets, because the combo boxes are filled from its lists and the
 * lookups are bound to its datasets.
 */
#include "inspections/fires.h"

#include "inspections/actsshared.h"
#include "platform/text/codepage.h"
#include "platform/ui/binder.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "shell/clock.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace inspections {

namespace {

// Has to stay Qt::UserRole: QComboBox::addItem keeps its data argument under that role, and the
// delegate reads the item's code back from there.
const int kCodeRole = Qt::UserRole;

// Reads a whole classifier into memory in ORD1 order. The order carries meaning: choose answers a
// click on a heading with the next index, so the items of a group have to follow their heading.
// The table name becomes part of the SQL text, because an identifier cannot be a parameter; the
// callers pass literals.
QList<ClassifierItem> loadClassifier(TDataModule1& dm, const QString& table)
{
    QList<ClassifierItem> out;
    db::Statement& q = dm.IBSQL_main;
    // The statement belongs to the data module and is shared, so it is closed before its SQL is
    // replaced and again once the rows are read.
    q.close();
    q.setSql(QStringLiteral("select t.* from ") + table + QStringLiteral(" t where t.unicod is not null order by ord1"));
    q.execute();
    while (!q.eof()) {
        out << ClassifierItem{q.value(QStringLiteral("UNICOD")).toString(), q.value(QStringLiteral("NAME")).toString()};
        q.next();
    }
    q.close();
    return out;
}

// Returns a dataset that the caller owns and that is still closed. A select with parameters, such
// as the installations one, needs them set before open.
std::unique_ptr<db::Dataset> ownList(TDataModule1& dm, const QString& sql)
{
    auto d = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1);
    d->setSelectSql(sql);
    d->setReadOnly(true);
    return d;
}

// The classifier lists: headings and chosen codes bold, entries indented
// with " -", empty items left blank.
class ClassifierDelegate : public QStyledItemDelegate {
public:
    ClassifierDelegate(Classifier c, QObject* parent) : QStyledItemDelegate(parent), c_(c) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const ClassifierItem item{index.data(kCodeRole).toString(), index.data(Qt::DisplayRole).toString()};
        // With the text cleared, the style paints just the background and the selection. Left in,
        // the name would appear twice, once from the style and once from drawText below.
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        // An undrawn item still keeps its row and its index, so list positions go on matching the
        // classifier.
        if (!isDrawnItem(c_, item))
            return;
        QFont f = o.font;
        f.setBold(isBoldItem(c_, item.code));
        // The view uses one painter for many items, so the font and pen set here must not leak
        // into the next one.
        p->save();
        p->setFont(f);
        p->setPen(o.palette.color((o.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
        p->drawText(o.rect.adjusted(1, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, itemText(c_, item));
        p->restore();
    }

private:
    Classifier c_;
};

// Reads an RTF text down to its characters.
QString rtfText(const QString& rtf)
{
    QString out;
    QByteArray bytes; // \'hh characters, decoded together
    // Has to run before anything else is added to out; otherwise the pending \'hh characters would
    // land behind text that follows them.
    auto flush = [&] {
        if (!bytes.isEmpty()) {
            out += rutext::fromWindows1251(bytes);
            bytes.clear();
        }
    };
    int skipDepth = -1; // the depth of a group whose text is not shown
    int depth = 0;
    int skipChars = 0;  // characters standing in for a \uN character
    const int n = rtf.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = rtf[i];
        if (ch == QLatin1Char('{')) {
            ++depth;
            continue;
        }
        if (ch == QLatin1Char('}')) {
            // Skipping ends with the group in which it began. In {\rtf1{\fonttbl{\f0 Arial;}}Text}
            // the word fonttbl is met at depth 2, so skipDepth is 2; the brace closing \f0 is seen
            // at depth 3 and changes nothing, the next one at depth 2 ends the skipping, and
            // "Text" is kept.
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        // Line breaks in the RTF source are not text; \par and \line make the real ones. Pending
        // bytes are not flushed here, so a run of \'hh characters may span source lines.
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            continue;
        if (ch != QLatin1Char('\\')) {
            if (skipDepth >= 0)
                continue;
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            flush();
            out += ch;
            continue;
        }
        if (i + 1 >= n)
            break;
        const QChar next = rtf[i + 1];
        // Needs both hex digits inside the string, hence i + 3 < n. The index is moved to the
        // second digit and the loop steps past it, also when the character is skipped or its
        // digits cannot be read.
        if (next == QLatin1Char('\'') && i + 3 < n) {
            bool ok = false;
            const int code = rtf.mid(i + 2, 2).toInt(&ok, 16);
            i += 3;
            if (skipDepth >= 0)
                continue;
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            if (ok)
                bytes.append(char(code));
            continue;
        }
        if (!next.isLetter()) {
            ++i;
            // \* marks a destination that a reader may ignore, so its group is skipped. A skip
            // already under way keeps its outer depth; replacing it with the inner one would end
            // the skipping too early.
            if (next == QLatin1Char('*'))
                skipDepth = skipDepth < 0 ? depth : skipDepth;
            else if (skipDepth < 0 && (next == QLatin1Char('\\') || next == QLatin1Char('{') || next == QLatin1Char('}'))) {
                flush();
                out += next;
            }
            continue;
        }
        // Splits a control word into its letters, an optional signed number and one delimiting
        // space. In "\fs24 Text" the word is "fs", the parameter "24", the space is swallowed, and
        // reading goes on at "T".
        int j = i + 1;
        while (j < n && rtf[j].isLetter())
            ++j;
        const QString word = rtf.mid(i + 1, j - i - 1);
        int k = j;
        if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit()))
            ++k;
        while (k < n && rtf[k].isDigit())
            ++k;
        const QString param = rtf.mid(j, k - j);
        if (k < n && rtf[k] == QLatin1Char(' '))
            ++k;
        // One less than the next unread position, because the loop adds one.
        i = k - 1;
        static const QStringList hidden{QStringLiteral("fonttbl"), QStringLiteral("colortbl"),
                                        QStringLiteral("stylesheet"), QStringLiteral("info"),
                                        QStringLiteral("pict"), QStringLiteral("header"), QStringLiteral("footer")};
        // These groups hold tables, properties, pictures and page headers rather than body text.
        // The depth recorded is that of the group the word stands in.
        if (hidden.contains(word)) {
            if (skipDepth < 0)
                skipDepth = depth;
            continue;
        }
        if (skipDepth >= 0)
            continue;
        if (word == QLatin1String("par") || word == QLatin1String("line")) {
            flush();
            out += QLatin1Char('\n');
        } else if (word == QLatin1String("tab")) {
            flush();
            out += QLatin1Char('\t');
        } else if (word == QLatin1String("u")) {
            flush();
            int code = param.toInt();
            if (code < 0)
                code += 65536;
            out += QChar(code);
            skipChars = 1;
        }
    }
    flush();
    // A text ending in \par would otherwise end in an empty line in the memo.
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace

// ---------------------------------------------------------------- classifiers

bool isClassifierHeading(const QString& code) { return code.contains(QLatin1String("00")); }

// The heading test comes first and holds for both classifiers, so a code such as "100" is bold in
// either. The fixed codes are compared after trimming: "13 " is bold among the causes but not
// among the places.
bool isBoldItem(Classifier c, const QString& code)
{
    if (isClassifierHeading(code))
        return true;
    const QString t = code.trimmed();
    if (c == Classifier::Places)
        return t == QLatin1String("99");
    static const QStringList bold{QStringLiteral("1"),  QStringLiteral("13"), QStringLiteral("14"),
                                  QStringLiteral("15"), QStringLiteral("21"), QStringLiteral("23"),
                                  QStringLiteral("26"), QStringLiteral("41")};
    return bold.contains(t);
}

// The dash follows boldness, not the heading test. Cause 13 is shown without a dash like a
// heading, yet choose accepts it, because its code has no "00".
QString itemText(Classifier c, const ClassifierItem& item)
{
    return isBoldItem(c, item.code) ? item.name : QStringLiteral(" -") + item.name;
}

// A cause with an empty name is still drawn, as a bare " -" unless its code is bold.
bool isDrawnItem(Classifier c, const ClassifierItem& item) { return c == Classifier::Causes || !item.name.isEmpty(); }

// Just the opening "{\rtf" is tested, at the very start of the text; with a blank before it the
// text counts as plain.
QString plainTextOf(const QString& stored)
{
    return stored.startsWith(QLatin1String("{\\rtf")) ? rtfText(stored) : stored;
}

// ---------------------------------------------------------------- logic

FiresLogic::FiresLogic(TDataModule1& dm) : dm_(dm), context_(Global.Tag)
{
    // The installations list is created here but not opened: its select needs the region and
    // object of the current fire, which followFire supplies.
    results_ = ownList(dm, QStringLiteral("select * from AGS_REZ order by COD"));
    reactions_ = ownList(dm, QStringLiteral("select * from AGS_YPA order by COD"));
    installations_ = ownList(dm, QStringLiteral("select B.NAME as NAIM, A.UNI from SR_PPA A left join AGS_PPA B on "
                                                "A.tip=B.cod where A.id_raion=:p1 and A.cod_ident=:p2 order by A.UNI"));
    // These two lists do not depend on the fire, so they are opened and fetched once and stay open
    // until closing.
    for (db::Dataset* d : {results_.get(), reactions_.get()}) {
        d->open();
        d->fetchAll();
    }
    places_ = loadClassifier(dm, QStringLiteral("ags_mest"));
    causes_ = loadClassifier(dm, QStringLiteral("ags_pric"));
    // The fires have to be selected before followFire, which reads the region and object from the
    // current row.
    Range_zap();
    followFire();
}

FiresLogic::~FiresLogic() = default;

// The dataset belongs to the data module and is found by name, so its current row and edit state
// are shared with whoever else uses it.
db::Dataset& FiresLogic::fires() const { return dm_.ds(QStringLiteral("POG_OBG")); }

namespace {
// Ends in "where ", so a condition must follow. The left joins keep a fire whose place, cause or
// result is not set, and the aliases MESTO, PRICH and REZ are the columns the grid shows.
const QString kFiresHead = QStringLiteral("select A.*, B.NAME as MESTO, C.NAME as PRICH, D.NAME as REZ from POG_OBG A "
                                          "left join AGS_MEST B on A.ID_MESTO=B.UNICOD left join AGS_PRIC C on "
                                          "A.ID_PRICH=C.UNICOD left join AGS_REZ D on A.ID_REZ=D.COD where ");
}

// The callback supplies the condition and its parameters for contexts 5 and 10 and returns no
// selection for others. refreshWithNames then receives the same select head, so the joined names
// are part of what it works with too.
void FiresLogic::Range_zap()
{
    selectDocuments(
        dm_, QStringLiteral("POG_OBG"), kFiresHead,
        QStringLiteral(" order by A.DAT_POG, A.UNI"), [this](int context) -> std::optional<Selection> {
            Selection s;
            if (context == 5) {
                db::Dataset& insp = currentInspection(dm_);
                s.where = QStringLiteral("A.ID_RAION=:R and A.UNI_PROVERKA=:U");
                s.params = {{QStringLiteral("R"), insp.value(QStringLiteral("ID_RAION"))},
                            {QStringLiteral("U"), insp.value(QStringLiteral("UNI"))}};
                return s;
            }
            // Takes the fires recorded on the object itself and those of inspections whose order
            // covered it. :R and :C occur more than once in the condition but are listed once in
            // the parameters.
            if (context == 10) {
                db::Dataset& obj = dm_.OBJ();
                s.where = QStringLiteral("A.ID_RAION=:R and (A.UNI_PROVERKA in (select E.UNI_PROVERKA from "
                                         "OB_PROV_TO_OBJCT E where E.ID_RAION=:R and E.COD_IDENT=:C) or "
                                         "(A.COD_IDENT=:C))");
                s.params = {{QStringLiteral("R"), obj.value(QStringLiteral("ID_RAION"))},
                            {QStringLiteral("C"), obj.field(QStringLiteral("COD_IDENT")).asString()}};
                return s;
            }
            return std::nullopt;
        });
    refreshWithNames(fires(), kFiresHead);
}

// Finishes a pending edit, takes a key from the generator, fills the starting values and stores
// the row at once. The new fire thus has its key and owner before the user types anything.
void FiresLogic::new_zap()
{
    db::Dataset& d = fires();
    d.checkBrowse();
    const qint64 uni = dm_.NextGenId(QStringLiteral("GEN_POG_OBG_ID"));
    QVariantMap v;
    v.insert(QStringLiteral("UNI"), uni);
    v.insert(QStringLiteral("DAT_POG"), appclock::today());
    v.insert(QStringLiteral("ID_REZ"), 0);
    v.insert(QStringLiteral("FAM"), Global.who_rab);
    // From an inspection the fire takes its region, sub-object, object and key, and the
    // inspection's start date as DAT_RAZ. In other contexts the object card's current object gives
    // the region and object, and the fire stays without an inspection.
    if (context_ == 5) {
        db::Dataset& insp = currentInspection(dm_);
        v.insert(QStringLiteral("ID_RAION"), insp.value(QStringLiteral("ID_RAION")));
        v.insert(QStringLiteral("DAT_RAZ"), insp.value(QStringLiteral("DAT_BEG")));
        v.insert(QStringLiteral("POD_OBJ"), insp.value(QStringLiteral("POD_OBJ")));
        v.insert(QStringLiteral("UNI_PROVERKA"), insp.value(QStringLiteral("UNI")));
        v.insert(QStringLiteral("COD_IDENT"), insp.value(QStringLiteral("COD_IDENT")));
    } else {
        db::Dataset& obj = dm_.OBJ();
        v.insert(QStringLiteral("ID_RAION"), obj.value(QStringLiteral("ID_RAION")));
        v.insert(QStringLiteral("COD_IDENT"), obj.field(QStringLiteral("COD_IDENT")).asString());
    }
    appendStoredRow(d, v);
    // The new row may belong to another object than the one whose installations are listed.
    followFire();
}

void FiresLogic::newClicked()
{
    fires().checkBrowse();
    new_zap();
}

// Returns the index at which the list should drop down again, or -1 when the choice is finished.
// With codes "100" and "101" at indexes 0 and 1, choosing 0 shows the message and returns 1, while
// choosing 1 stores "101" and returns -1.
int FiresLogic::choose(Classifier c, int index)
{
    const QList<ClassifierItem>& items = c == Classifier::Places ? places_ : causes_;
    if (index < 0 || index >= items.size())
        return -1;
    if (isClassifierHeading(items[index].code)) {
        ui::messages().spravka(QStringLiteral("Выберите элемент более конкретно!"));
        // A heading at the very end has nothing after it, so its own index is returned.
        return index + 1 < items.size() ? index + 1 : index;
    }
    // Without a current fire there is no row to write into, and the choice is dropped.
    db::Dataset& d = fires();
    if (!hasCurrentRow(d))
        return -1;
    if (!d.editing())
        d.edit();
    d.field(c == Classifier::Places ? QStringLiteral("ID_MESTO") : QStringLiteral("ID_PRICH")) = items[index].code;
    return -1;
}

void FiresLogic::listLeft()
{
    // MESTO and PRICH come from the joins, so writing ID_MESTO or ID_PRICH alone leaves the old
    // names in the row until it is read again.
    rereadRow(fires());
}

void FiresLogic::setMeasures(const QString& text)
{
    db::Dataset& d = fires();
    // Compared with the plain form of the stored text, not with the raw value. Merely showing an
    // RTF text therefore does not start an edit; a real change replaces the RTF with the typed
    // plain text.
    if (!hasCurrentRow(d) || plainTextOf(d.field(QStringLiteral("MERI")).asString()) == text)
        return;
    if (!d.editing())
        d.edit();
    d.field(QStringLiteral("MERI")) = text;
}

void FiresLogic::followFire()
{
    db::Dataset& d = fires();
    db::Dataset& list = *installations_;
    // Without a current fire the region is null. A comparison with null matches nothing in SQL, so
    // the list comes out empty instead of keeping the previous object's installations.
    const QVariant raion = hasCurrentRow(d) ? d.value(QStringLiteral("ID_RAION")) : QVariant();
    const QString cod = hasCurrentRow(d) ? d.field(QStringLiteral("COD_IDENT")).asString().trimmed() : QString();
    // Called on each whole-row change, so the query is repeated just when the region or object
    // differs from the parameters in use.
    if (list.isOpen() && list.param(QStringLiteral("p1")) == raion && list.param(QStringLiteral("p2")).toString() == cod)
        return;
    list.close();
    list.setParam(QStringLiteral("p1"), raion);
    list.setParam(QStringLiteral("p2"), cod);
    list.open();
    list.fetchAll();
}

void FiresLogic::closing()
{
    // The fires are closed first, while the lookup lists that their fields refer to are still
    // open.
    closeRecords(dm_, fires());
    results_->close();
    reactions_->close();
    installations_->close();
}

// ---------------------------------------------------------------- window

TPOG_Form::TPOG_Form(QWidget* parent) : JournalRecordWindow(parent), logic_(*DataModule1)
{
    setObjectName(QStringLiteral("POG_Form"));
    setWindowTitle(QStringLiteral("Пожары"));
    db::Dataset& d = logic_.fires();
    db::DataSource* src = &DataModule1->src(QStringLiteral("DS_POG_OBG"));

    DBGrid1 = ui::grid(QStringLiteral("DBGrid1"), this, ui::kCompactGrid);
    // The grid is the model's parent and deletes it.
    auto* model = new ui::DatasetModel(&d, DBGrid1);
    model->addColumn(QStringLiteral("DAT_POG"), QStringLiteral("Дата пожара"), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("DAT_RAZ"), QStringLiteral("Дата разбора"), 90, Qt::AlignCenter);
    model->addColumn(QStringLiteral("MESTO"), QStringLiteral("Место возникновения"), 220);
    model->addColumn(QStringLiteral("PRICH"), QStringLiteral("Причина пожара"), 220);
    model->addColumn(QStringLiteral("REZ"), QStringLiteral("Результат разбора"), 160);
    model->addColumn(QStringLiteral("YSCHERB"), QStringLiteral("Ущерб"), 80, Qt::AlignRight | Qt::AlignVCenter);
    model->addColumn(QStringLiteral("GIB"), QStringLiteral("Погибло"), 60, Qt::AlignCenter);
    model->addColumn(QStringLiteral("TRAVM"), QStringLiteral("Травмировано"), 100, Qt::AlignCenter);
    model->addColumn(QStringLiteral("POD_OBJ"), QStringLiteral("Подобъект"), 140);
    model->addColumn(QStringLiteral("FAM"), QStringLiteral("Инспектор"), 120);
    ui::bindTableView(DBGrid1, model);

    auto* g = new QGridLayout;
    auto date = [this](const char* name) {
        auto* e = new ui::DateEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(110);
        return e;
    };
    auto shortEdit = [this](const char* name, int length) {
        QLineEdit* e = ui::edit(QString::fromLatin1(name), this, length);
        e->setMaximumWidth(110);
        return e;
    };
    DBDateDAT_POG = date("DBDateDAT_POG");
    DBDateDAT_RAZ = date("DBDateDAT_RAZ");
    DBEditYSCHERB = shortEdit("DBEditYSCHERB", 11);
    DBEditGIB = shortEdit("DBEditGIB", 8);
    DBEditTRAVM = shortEdit("DBEditTRAVM", 8);
    // Needs the classifiers already loaded; logic_ read them in its constructor.
    ComboMESTO = classifierCombo("ComboMESTO", Classifier::Places);
    ComboPRICH = classifierCombo("ComboPRICH", Classifier::Causes);
    DBLookupREZ = ui::combo(QStringLiteral("DBLookupREZ"), this);
    DBLookupREZ->setMaxVisibleItems(8);
    DBLookupNYPA = ui::combo(QStringLiteral("DBLookupNYPA"), this);
    DBLookupNYPA->setMaxVisibleItems(16);
    DBLookupYPA = ui::combo(QStringLiteral("DBLookupYPA"), this);
    MemoMERI = new QPlainTextEdit(this);
    MemoMERI->setObjectName(QStringLiteral("MemoMERI"));
    MemoMERI->setMaximumHeight(80);

    g->addWidget(ui::caption(QStringLiteral("Дата пожара"), this), 0, 0);
    g->addWidget(DBDateDAT_POG, 0, 1, Qt::AlignLeft);
    g->addWidget(ui::caption(QStringLiteral("Дата разбора"), this), 0, 2);
    g->addWidget(DBDateDAT_RAZ, 0, 3, Qt::AlignLeft);
    auto* losses = new QHBoxLayout;
    losses->addWidget(ui::caption(QStringLiteral("Ушерб (руб) :"), this));
    losses->addWidget(DBEditYSCHERB);
    losses->addWidget(ui::caption(QStringLiteral("Погибло :"), this));
    losses->addWidget(DBEditGIB);
    losses->addWidget(ui::caption(QStringLiteral("Травмировано :"), this));
    losses->addWidget(DBEditTRAVM);
    losses->addStretch(1);
    g->addLayout(losses, 1, 0, 1, 4);
    g->addWidget(ui::caption(QStringLiteral("Место возникновения :"), this), 2, 0);
    g->addWidget(ComboMESTO, 2, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Причина пожара :"), this), 3, 0);
    g->addWidget(ComboPRICH, 3, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Результат разбора :"), this), 4, 0);
    g->addWidget(DBLookupREZ, 4, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Наименование сработавшего УПА: "), this), 5, 0);
    g->addWidget(DBLookupNYPA, 5, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Реакция УПА на возгорание :"), this), 6, 0);
    g->addWidget(DBLookupYPA, 6, 1, 1, 3);
    g->addWidget(ui::caption(QStringLiteral("Принятые меры в отношении виновных"), this), 7, 0);
    g->addWidget(MemoMERI, 7, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // ComboMESTO, ComboPRICH and MemoMERI are left out of the binding on purpose: headings must be
    // refused and RTF turned into plain text before a value passes either way.
    ui::Binder::bind(DBDateDAT_POG, src, QStringLiteral("DAT_POG"));
    ui::Binder::bind(DBDateDAT_RAZ, src, QStringLiteral("DAT_RAZ"));
    ui::Binder::bind(DBEditYSCHERB, src, QStringLiteral("YSCHERB"));
    ui::Binder::bind(DBEditGIB, src, QStringLiteral("GIB"));
    ui::Binder::bind(DBEditTRAVM, src, QStringLiteral("TRAVM"));
    ui::Binder::bindLookup(DBLookupREZ, src, QStringLiteral("ID_REZ"), &logic_.results(), QStringLiteral("COD"),
                           QStringLiteral("NAME"));
    // The rows of this list change with the fire; followFire reopens the dataset with the new
    // object.
    ui::Binder::bindLookup(DBLookupNYPA, src, QStringLiteral("NYPA"), &logic_.installations(), QStringLiteral("UNI"),
                           QStringLiteral("NAIM"));
    ui::Binder::bindLookup(DBLookupYPA, src, QStringLiteral("YPA"), &logic_.reactions(), QStringLiteral("COD"),
                           QStringLiteral("OPIS"));

    // Rows 0 to 7 of the grid are taken above, so the people rows start at 8. Adding a row above
    // means moving this number.
    addPeopleRows(g, 8, src);
    auto* box = new QGroupBox(this);
    box->setLayout(g);
    placeFrame(DBGrid1, box, false, true);

    connect(MemoMERI, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText emits textChanged as well, so without the flag loading a fire would be
        // taken for typing.
        if (!loadingMeasures_)
            ui::runGuarded([this] { logic_.setMeasures(MemoMERI->toPlainText()); });
    });
    // An empty field name stands for a change of the whole row. The installations are brought up
    // to date before the lists and measures are shown.
    connect(src, &db::DataSource::dataChanged, this, [this](const QString& f) {
        if (f.isEmpty())
            ui::runGuarded([this] { logic_.followFire(); });
        if (f.isEmpty() || f == QLatin1String("ID_MESTO") || f == QLatin1String("ID_PRICH") ||
            f == QLatin1String("MERI"))
            showFire();
        if (f.isEmpty())
            showObjectName();
    });
    // The rows were selected before the signal was connected, so the first fire has to be shown by
    // hand.
    showFire();
    resize(1000, 760);
}

TPOG_Form::~TPOG_Form() = default;

void TPOG_Form::new_zap()
{
    ui::runGuarded([this] { logic_.new_zap(); });
}

QComboBox* TPOG_Form::classifierCombo(const char* name, Classifier c)
{
    QComboBox* combo = ui::combo(QString::fromLatin1(name), this);
    // Undrawn items are added too, since the combo index is passed to choose as an index into the
    // same list.
    for (const ClassifierItem& item : c == Classifier::Places ? logic_.places() : logic_.causes()) {
        combo->addItem(item.name, item.code);
    }
    combo->setItemDelegate(new ClassifierDelegate(c, combo));
    combo->setMaxVisibleItems(20);
    combo->installEventFilter(this);
    // activated comes from the user's choice, not from setCurrentIndex, so showFire can move the
    // list without writing into the fire.
    connect(combo, &QComboBox::activated, this, [this, c](int i) { listChosen(c, i); });
    return combo;
}

void TPOG_Form::listChosen(Classifier c, int index)
{
    QComboBox* combo = c == Classifier::Places ? ComboMESTO : ComboPRICH;
    // Stays -1 if choose gives no answer, and the list then remains closed.
    int next = -1;
    ui::runGuarded([&] { next = logic_.choose(c, index); });
    combo->setStyleSheet(QStringLiteral("QComboBox { background: white; }"));
    if (next >= 0) {
        // This does not store the item: the code is written when the user picks it from the
        // reopened list.
        combo->setCurrentIndex(next);
        // Reopened from the event loop, after the handling of the current choice has ended. The
        // combo as context cancels the call if it is destroyed first.
        QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    }
}

bool TPOG_Form::eventFilter(QObject* watched, QEvent* e)
{
    // Dropping the list down also takes the focus from the combo. While its view is visible the
    // user is still choosing, and the row must not be reread yet.
    if (e->type() == QEvent::FocusOut && (watched == ComboMESTO || watched == ComboPRICH) &&
        !static_cast<QComboBox*>(watched)->view()->isVisible())
        ui::runGuarded([this] { logic_.listLeft(); });
    return JournalRecordWindow::eventFilter(watched, e);
}

void TPOG_Form::showFire()
{
    db::Dataset& d = logic_.fires();
    const bool row = hasCurrentRow(d);
    const QString place = row ? d.field(QStringLiteral("ID_MESTO")).asString() : QString();
    const QString cause = row ? d.field(QStringLiteral("ID_PRICH")).asString() : QString();
    // An empty code clears the list, and so does a code missing from the classifier, for which
    // findData returns -1.
    ComboMESTO->setCurrentIndex(place.isEmpty() ? -1 : ComboMESTO->findData(place));
    ComboPRICH->setCurrentIndex(cause.isEmpty() ? -1 : ComboPRICH->findData(cause));
    const QString measures = row ? plainTextOf(d.field(QStringLiteral("MERI")).asString()) : QString();
    // Typing comes back here through the MERI change. The texts are then equal and the memo is
    // left alone; setPlainText would throw the cursor to the start and drop the undo history.
    if (MemoMERI->toPlainText() != measures) {
        loadingMeasures_ = true;
        MemoMERI->setPlainText(measures);
        loadingMeasures_ = false;
    }
}

} // namespace inspections
