/*
 * Lists parties already entered elsewhere and copies the chosen one into rows the caller owns. The
 * mode fixes everything: search() builds the query for it, columns() names the fields to show, and
 * copiesOf() gives the fields that copy() transfers. The three must agree, since a field shown or
 * copied has to be in that mode's select. search() must run before copy(), because the constructor
 * leaves the list closed. The target rows are put into edit and filled but not posted, and their
 * datasets must outlive this object, which keeps plain pointers to them.
 */
#include "adminpractice/partycopy.h"

#include "platform/db/search.h"
#include "platform/ui/messages.h"
#include "shell/datamodule.h"

namespace adminpractice {

namespace {

bool onRow(const db::Dataset* d) { return d && d->isOpen() && !d->isEmpty() && d->recNo() >= 0; }

// A row already being edited or inserted is left in that state, so the copied values join the
// changes in progress.
void editIfBrowsing(db::Dataset& d)
{
    if (!d.editing())
        d.edit();
}

// How a value goes over.
enum class As { Text, Value, Date, Number };

// Writes one field of the current candidate into the target row. A target field that does not
// exist is skipped silently, so a misspelt target name in the tables below shows no error.
void put(db::Dataset& to, const QString& target, const db::Dataset& fromList, const QString& source, As as)
{
    if (!to.hasField(target))
        return;
    // The cast is only for calling field(); the candidate is read and not changed.
    db::Dataset& from = const_cast<db::Dataset&>(fromList);
    const db::Field f = from.field(source);
    db::Field t = to.field(target);
    switch (as) {
    // Text conversion applies only to text targets. A target of another type gets the value
    // itself, so marking a field As::Text does not force a string into it.
    case As::Text:
        // The shown text: an empty one gives an empty value.
        if (t.type() == db::FieldType::Text || t.type() == db::FieldType::TextBlob)
            t = f.asString();
        else
            t = f.value();
        break;
    case As::Value:
    case As::Date:
        t = f.value();
        break;
    // Goes over as an integer whatever the source type is, as for the position codes DOL_N and
    // PREDST_DOLG.
    case As::Number:
        t = f.asInt();
        break;
    }
}

struct Copy {
    // Matches the table aliases in search(): fields selected from A go to the case row and fields
    // from B to the companion. In mode 4 it is false throughout, so everything goes to the experts
    // row.
    bool companion; // into the companion row (else the case row / the experts row)
    const char* target;
    const char* source;
    As as;
};

// The tables are built once and returned by reference. When adding an entry, add its source to the
// select of the same mode in search() too.
const QList<Copy>& copiesOf(int mode)
{
    // Two fields go to the case row and the other eight to the companion. UNI is selected but
    // absent here, so the current case keeps its own key.
    static const QList<Copy> legal{{false, "FIO_NAK", "FIO_NAK", As::Text},
                                   {false, "MEST_J", "MEST_J", As::Text},
                                   {true, "NOM_REG_SVED", "NOM_REG_SVED", As::Text},
                                   {true, "TEL", "TEL", As::Text},
                                   {true, "INN", "INN", As::Text},
                                   {true, "ORGAN_REG", "ORGAN_REG", As::Text},
                                   {true, "NAIM_BANK", "NAIM_BANK", As::Text},
                                   {true, "REKV_BANK", "REKV_BANK", As::Text},
                                   {true, "OGRN", "OGRN", As::Text},
                                   {true, "KPP", "KPP", As::Value}};
    // The document's series and number go over as stored values, so a masked text stays masked and
    // IdentityDocLogic can read it in the target row.
    static const QList<Copy> person{{false, "FIO_NAK", "FIO_NAK", As::Text},
                                    {false, "NAK_NAME", "NAK_NAME", As::Text},
                                    {false, "NAK_OTCH", "NAK_OTCH", As::Text},
                                    {false, "DAT_R", "DAT_R", As::Date},
                                    {false, "ZARP_NAK", "ZARP_NAK", As::Text},
                                    {false, "DOL_N", "DOL_N", As::Number},
                                    {false, "DOLG", "DOLG", As::Value},
                                    {false, "MEST_J", "MEST_J", As::Text},
                                    {false, "FACT_J", "FACT_J", As::Text},
                                    {false, "DOCUMENT_NAK", "DOCUMENT_NAK", As::Text},
                                    {false, "MEST_RAB_NAK", "MEST_RAB_NAK", As::Text},
                                    {false, "NOM_DOC", "NOM_DOC", As::Value},
                                    {false, "SERIAY_DOC", "SERIAY_DOC", As::Value},
                                    {false, "VID_DOC", "VID_DOC", As::Value},
                                    {false, "DAT_VIDACHI", "DAT_VIDACHI", As::Value},
                                    {false, "KEM_VIDAN", "KEM_VIDAN", As::Value},
                                    {true, "GRAGDANST", "GRAGDANST", As::Text},
                                    {true, "TEL", "TEL", As::Text},
                                    {true, "INN", "INN", As::Text},
                                    {true, "MESTO_ROGD", "MESTO_ROGD", As::Text}};
    // Every entry targets the companion, so this mode does not put the case row into edit,
    // although copy() still requires one.
    static const QList<Copy> representative{{true, "PREDST_FAM", "PREDST_FAM", As::Text},
                                            {true, "PREDST_NAME", "PREDST_NAME", As::Text},
                                            {true, "PREDST_OT", "PREDST_OT", As::Text},
                                            {true, "PREDST_DAT_R", "PREDST_DAT_R", As::Date},
                                            {true, "PREDST_MEST_JIT", "PREDST_MEST_JIT", As::Text},
                                            {true, "PREDST_DOLG", "PREDST_DOLG", As::Number},
                                            {true, "DOLG_PREDST", "DOLG_PREDST", As::Value},
                                            {true, "POLNOMOCH_DOC", "POLNOMOCH_DOC", As::Text},
                                            {true, "LICHNOST_DOC", "LICHNOST_DOC", As::Text},
                                            {true, "PREDST_MESTO_ROGD", "PREDST_MESTO_ROGD", As::Text},
                                            {true, "PRED_NOM_DOC", "PRED_NOM_DOC", As::Value},
                                            {true, "PRED_SERIAY_DOC", "PRED_SERIAY_DOC", As::Value},
                                            {true, "PRED_VID_DOC", "PRED_VID_DOC", As::Value},
                                            {true, "PRED_DAT_VIDACHI", "PRED_DAT_VIDACHI", As::Value},
                                            {true, "PRED_KEM_VIDAN", "PRED_KEM_VIDAN", As::Value}};
    static const QList<Copy> expert{{false, "FAM", "FAM", As::Text},
                                    {false, "NAME", "NAME", As::Text},
                                    {false, "OTCH", "OTCH", As::Text},
                                    {false, "DOLG", "DOLG", As::Text},
                                    {false, "ORGAN_AKKRED", "ORGAN_AKKRED", As::Text},
                                    {false, "REKV_AKKRED", "REKV_AKKRED", As::Text},
                                    {false, "D_START", "D_START", As::Text},
                                    {false, "D_END", "D_END", As::Text}};
    // Gives the default branch something to refer to; copy() takes an empty table as nothing to
    // do.
    static const QList<Copy> none;
    switch (mode) {
    case 1:
        return legal;
    case 2:
        return person;
    case 3:
        return representative;
    case 4:
        return expert;
    default:
        return none;
    }
}

} // namespace

PartyCopyLogic::PartyCopyLogic(TDataModule1& dm, int mode, db::Dataset* cases, db::Dataset* companion,
                               db::Dataset* experts)
    : dm_(dm), mode_(mode), cases_(cases), companion_(companion), experts_(experts)
{
    // Runs in the data module's main database and IBTransaction1, with no SQL until search() sets
    // it.
    list_ = std::make_unique<db::Dataset>(dm.IBDatabase_main, dm.IBTransaction1, QStringLiteral("IBQ1"));
    list_->setReadOnly(true);
}

PartyCopyLogic::~PartyCopyLogic() = default;

// The default branch serves mode 5 and also any value outside 1 to 4.
QString PartyCopyLogic::caption() const
{
    switch (mode_) {
    case 1:
        return QStringLiteral("Копирование информации о юридическом лице");
    case 2:
        return QStringLiteral("Копирование информации о физическом лице");
    case 3:
        return QStringLiteral("Копирование информации о законном представителе");
    case 4:
        return QStringLiteral("Копирование информации об эксперте");
    default:
        return QStringLiteral("Справочник экспертов в области НОР ПБ");
    }
}

QList<CopyColumn> PartyCopyLogic::columns() const
{
    switch (mode_) {
    case 1:
        return {{QStringLiteral("FIO_NAK"), QStringLiteral("Юр. лицо"), 150},
                {QStringLiteral("MEST_J"), QStringLiteral("Юр. адрес"), 150},
                {QStringLiteral("TEL"), QStringLiteral("Телефон"), 70}};
    case 2:
        return {{QStringLiteral("FIO_NAK"), QStringLiteral("Фамилия"), 120},
                {QStringLiteral("NAK_NAME"), QStringLiteral("Имя"), 70},
                {QStringLiteral("NAK_OTCH"), QStringLiteral("Отчество"), 70},
                {QStringLiteral("DAT_R"), QStringLiteral("Дата рождения"), 90}};
    case 3:
        return {{QStringLiteral("PREDST_FAM"), QStringLiteral("Фамилия"), 120},
                {QStringLiteral("PREDST_NAME"), QStringLiteral("Имя"), 70},
                {QStringLiteral("PREDST_OT"), QStringLiteral("Отчество"), 70},
                {QStringLiteral("PREDST_DAT_R"), QStringLiteral("Дата рождения"), 90}};
    // Serves modes 4 and 5, whose lists come from the same select.
    default:
        return {{QStringLiteral("DOLG"), QStringLiteral("Должность"), 90},
                {QStringLiteral("FAM"), QStringLiteral("Фамилия"), 120},
                {QStringLiteral("NAME"), QStringLiteral("Имя"), 70},
                {QStringLiteral("OTCH"), QStringLiteral("Отчество"), 70},
                {QStringLiteral("REKV_AKKRED"), QStringLiteral("№ свидетельства"), 100}};
    }
}

// Rebuilds the query from scratch on each call: closes the list, composes the SQL, sets the
// parameters and reopens. The conditions and the parameters must follow the same tests of mode and
// filter, or a parameter would be set that the SQL lacks, or the reverse.
void PartyCopyLogic::search(const QString& text)
{
    db::Dataset& l = *list_;
    l.close();
    // The length is taken after trimming: two letters with spaces around them still list
    // everything, while three letters filter.
    const bool filtered = text.trimmed().size() >= 3;
    // The %1 is left for the column, filled in below per mode; mode 3 gives upper(B.PREDST_FAM)
    // like upper(...). The value comes from likeContaining().
    const QString like = QStringLiteral("upper(%1) like upper(") + db::searchParam(QStringLiteral("S")) +
                         QStringLiteral(")") + db::kLikeEscape;
    QString sql;
    if (mode_ >= 4) {
        // distinct merges rows equal in all eight columns, so an expert entered twice with the
        // same data shows once, but a different D_END gives a second line. FAM<>'' drops null
        // surnames too, as a comparison with null is not true.
        sql = QStringLiteral("select distinct FAM, NAME, OTCH, DOLG, ORGAN_AKKRED, REKV_AKKRED, D_START, D_END "
                             "from COMMISSION_EXPERT where FAM<>'' and TABLE_FILT=:T");
        if (filtered)
            sql += QStringLiteral(" and ") + like.arg(QStringLiteral("FAM"));
        sql += QStringLiteral(" order by FAM, NAME, OTCH");
    } else {
        // Other cases of the same ID_RAION and COD_IDENT, without the current one. The inner join
        // leaves out cases that have no companion row.
        const QString from = QStringLiteral(" from OB_ADMPR A join OB_ADMDELO B on A.ID_RAION=B.ID_RAION and A.UNI=B.COD "
                                            "where A.ID_RAION=:R and A.COD_IDENT=:C and A.UNI<>:U");
        // Modes 1 and 2 divide the cases by the LISO text, so both literals must stay identical.
        // The coalesce in mode 2 keeps cases with a null LISO among natural persons; a plain <>
        // would drop them.
        if (mode_ == 1)
            sql = QStringLiteral("select A.UNI, A.FIO_NAK, A.MEST_J, B.TEL, B.INN, B.NOM_REG_SVED, B.ORGAN_REG, "
                                 "B.NAIM_BANK, B.REKV_BANK, B.OGRN, B.KPP") +
                  from +
                  QStringLiteral(" and A.FIO_NAK is not null and A.FIO_NAK<>'' and A.LISO='Юридическое лицо'");
        else if (mode_ == 2)
            sql = QStringLiteral("select A.UNI, A.FIO_NAK, A.MEST_J, A.NAK_NAME, A.NAK_OTCH, A.DAT_R, A.MEST_RAB_NAK, "
                                 "A.DOL_N, A.DOLG, A.ZARP_NAK, A.DOCUMENT_NAK, A.FACT_J, A.NOM_DOC, A.SERIAY_DOC, "
                                 "A.VID_DOC, A.DAT_VIDACHI, A.KEM_VIDAN, B.GRAGDANST, B.MESTO_ROGD, B.TEL, B.INN") +
                  from +
                  QStringLiteral(" and A.FIO_NAK is not null and A.FIO_NAK<>'' and "
                                 "coalesce(A.LISO, '')<>'Юридическое лицо'");
        else
            sql = QStringLiteral("select A.UNI, B.PREDST_FAM, B.PREDST_NAME, B.PREDST_OT, B.PREDST_DAT_R, "
                                 "B.PREDST_MESTO_ROGD, B.PREDST_MEST_JIT, B.PREDST_DOLG, B.POLNOMOCH_DOC, "
                                 "B.LICHNOST_DOC, B.DOLG_PREDST, B.PRED_VID_DOC, B.PRED_NOM_DOC, B.PRED_SERIAY_DOC, "
                                 "B.PRED_DAT_VIDACHI, B.PRED_KEM_VIDAN") +
                  from + QStringLiteral(" and B.PREDST_FAM is not null and B.PREDST_FAM<>''");
        if (filtered)
            sql += QStringLiteral(" and ") + like.arg(mode_ == 3 ? QStringLiteral("B.PREDST_FAM")
                                                                 : QStringLiteral("A.FIO_NAK"));
        // Added last, after the optional filter, since a condition cannot follow order by. UNI
        // settles the order of cases with equal DAT_V.
        sql += QStringLiteral(" order by A.DAT_V, A.UNI");
    }
    l.setSelectSql(sql);
    if (mode_ >= 4) {
        // Both expert modes read one table; TABLE_FILT separates inspection experts, PROV_OB, from
        // those of mode 5, OB_NOR.
        l.setParam(QStringLiteral("T"), mode_ == 4 ? QStringLiteral("PROV_OB") : QStringLiteral("OB_NOR"));
    } else {
        // The SQL names these three parameters whether or not there is a current case, so
        // substitutes are set when there is none.
        const bool row = onRow(cases_);
        l.setParam(QStringLiteral("R"), row ? cases_->value(QStringLiteral("ID_RAION")) : QVariant(-1));
        l.setParam(QStringLiteral("C"), row ? cases_->value(QStringLiteral("COD_IDENT")) : QVariant(QString()));
        l.setParam(QStringLiteral("U"), row ? cases_->value(QStringLiteral("UNI")) : QVariant(-1));
    }
    // S exists in the SQL only when the filter was added.
    if (filtered)
        l.setParam(QStringLiteral("S"), db::likeContaining(text.trimmed()));
    l.open();
}

// True does not prove that something was copied: it is also returned for mode 5 and when a target
// row is missing. False means only that the list has no current candidate.
bool PartyCopyLogic::copy()
{
    db::Dataset& l = *list_;
    // Tested before the mode, so an empty or unopened list gives the warning in mode 5 as well.
    if (!onRow(&l)) {
        ui::messages().warning(kNothingToCopy, QStringLiteral("Внимание"));
        return false;
    }
    const QList<Copy>& copies = copiesOf(mode_);
    if (copies.isEmpty())
        return true;
    db::Dataset* row = mode_ == 4 ? experts_ : cases_;
    if (!onRow(row))
        return true;
    // Both targets are checked before the first write, so the case row is not filled without its
    // companion. Mode 4 needs no companion because its table has no companion entries, so the null
    // pointer is not followed in the loop.
    if (mode_ != 4 && !onRow(companion_))
        return true;
    for (const Copy& c : copies) {
        db::Dataset& to = c.companion ? *companion_ : *row;
        // Called for every entry but acts only on the first one for each row. In mode 1 the case
        // row enters edit at FIO_NAK and the companion at NOM_REG_SVED.
        editIfBrowsing(to);
        put(to, QString::fromLatin1(c.target), l, QString::fromLatin1(c.source), c.as);
    }
    return true;
}

} // namespace adminpractice
