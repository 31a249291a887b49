/*
 * Declares which tables a portable copy carries back, with the key, generator, parent document and
 * kind of each column, and answers lookups on that declaration. The list is built once by
 * declare() and held by carriedTables(); carriedTable(), itemsOf() and builtTables() all work from
 * it. builtTables() adds the department's tables that carried rows name by key, so that their keys
 * can be recorded at the build. namedByValue() draws on the schema's lists instead, and the last
 * two functions read and write lists of keys held as text.
 */
#include "service/portablecarried.h"

#include "schema/ownership.h"

#include <QRegularExpression>
#include <map>

namespace portable {

namespace {

using K = ColumnKind;
using Cols = std::vector<CarriedColumn>;

// Shortens the lists below: a column is a plain value unless a kind is given, and without a target
// the target stays empty.
CarriedColumn col(const char* name, ColumnKind kind = K::Value, const char* target = nullptr)
{
    return {QString::fromLatin1(name), kind, target ? QString::fromLatin1(target) : QString()};
}

// Plain values of a table, one blank-separated text.
std::vector<CarriedColumn> values(const char* names)
{
    std::vector<CarriedColumn> out;
    // Long lists are written as adjacent string literals, which the compiler joins with nothing
    // between them. Each piece must therefore end with a blank: "DAT_VIP" followed directly by
    // "KOL_M" would become one column name, DAT_VIPKOL_M. Doubled blanks do no harm, as empty
    // parts are skipped.
    for (const QString& n : QString::fromLatin1(names).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back({n, K::Value, QString()});
    return out;
}

// Lets a declaration join typed columns and plain values in one expression. The left side has to
// be spelled Cols{...}, because a bare braced list cannot be an operand. The order of the parts is
// kept.
std::vector<CarriedColumn> operator+(std::vector<CarriedColumn> a, const std::vector<CarriedColumn>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The columns every carried table begins and ends with.
std::vector<CarriedColumn> keyed(const char* key, std::vector<CarriedColumn> rest)
{
    // Adds the department, the key and the change stamp around the given columns, so the lists in
    // declare() must not name these again. For key UNI and one column NOM the result is ID_RAION,
    // UNI, NOM, STAT.
    std::vector<CarriedColumn> out{col("ID_RAION", K::Raion), col(key, K::Key)};
    out.insert(out.end(), rest.begin(), rest.end());
    out.push_back(col("STAT", K::Stamp));
    return out;
}

// A violation of an act or a case, or a measure of a prescription: the same columns.
std::vector<CarriedColumn> violationColumns()
{
    // Used by ACT_NAR, AGS_WORK and ADMP_NAR, so a column added here is declared for all three and
    // must exist in each. Columns that only one of them has belong in that table's own values.
    return {col("NUM_PP"), col("COD_MEROPR", K::Reference, "AGS_VID_MEROPR"), col("NAME"), col("NAIMEN"),
            col("DOC_COD", K::Reference, "AGS_VID_DOC"), col("FULL_NAME_DOC"), col("MESTO_NAR"),
            col("COD_IDENT", K::ObjectNumber)};
}

// Builds the list in the order documents, items, merged rows. That order is visible outside:
// carriedTables(), itemsOf() and builtTables() return it, and the build of a copy follows it. An
// item that names another item's rows stands after it, as OB_ADMDELO does after ADMP_NAR. The
// designated initializers must follow the order of the struct's members, and members left out take
// their defaults; the two merged tables, for instance, give no generator.
std::vector<CarriedTable> declare()
{
    std::vector<CarriedTable> out;

    // ---- the documents the list shows
    out.push_back({.table = QStringLiteral("OB_ACT"),
                   .key = QStringLiteral("UNI"),
                   .generator = QStringLiteral("GEN_OB_ACT_ID"),
                   .caption = QStringLiteral("акт"),
                   .columns = keyed("UNI", Cols{col("UNI_PROVERKA", K::RowKey, "PROV_OB"), col("COD_IDENT", K::ObjectNumber),
                                            col("TIP_O", K::Reference, "MASTER")} +
                                               values("TYP_NADZOR NOM NOM_GOD BLANC_NOM DAT DAT_VIP KOL_M FAM POD_OBJ "
                                                      "PRIM"))});
    // A prescription names an inspection by UNI_PROVERKA, while PROV_OB names a prescription by
    // UNI_PREDP. The two tables refer to each other, so no order of this list can put every named
    // row before the row that names it. The two object numbers, COD_IDENT and COD_IDENT_OBJCT, are
    // separate columns of the same kind.
    out.push_back({.table = QStringLiteral("OB_PREDP"),
                   .key = QStringLiteral("UNI"),
                   .generator = QStringLiteral("GEN_OB_PREDP_ID"),
                   .caption = QStringLiteral("предписание"),
                   .columns = keyed("UNI", Cols{col("UNI_PROVERKA", K::RowKey, "PROV_OB"), col("COD_IDENT", K::ObjectNumber),
                                            col("COD_IDENT_OBJCT", K::ObjectNumber), col("TIP_O", K::Reference, "MASTER")} +
                                               values("TYP_NADZOR NOM NOM_GOD BLANC_NOM DAT DAT_VIEP VID KOL_M DAT_K_P "
                                                      "KOL_NV PROZ FAM INSPEK POD_OBJ PRIM OTCHISL"))});
    // A case names the case whose resolution covers it (itself when the
    // resolution is its own) by NUM_UNI. Its number (NOM in its year NOM_GOD)
    // changed in the copy goes through the office's renumbering of a case.
    out.push_back(
        {.table = QStringLiteral("OB_ADMPR"),
         .key = QStringLiteral("UNI"),
         .generator = QStringLiteral("GEN_OB_ADMPR_ID"),
         .caption = QStringLiteral("дело"),
         .columns = keyed("UNI",
                          Cols{col("COD_IDENT", K::ObjectNumber), col("UNI_PROVERKA", K::RowKey, "PROV_OB"),
                           col("NUM_UNI", K::RowKey, "OB_ADMPR"), col("TIP_O", K::Reference, "MASTER"),
                           col("COD_N", K::Reference, "AGS_ST"), col("VID_PROT", K::Reference, "AGS_PRIOS"),
                           col("VID_DOC", K::Reference, "документы"), col("DOL_N", K::Reference, "должности"),
                           col("NOM", K::OwnNumber), col("NOM_GOD", K::OwnNumber)} +
                              values("POD_OBJ DAT_V TYP_NADZOR LISO FIO_NAK NAK_NAME NAK_OTCH DAT_R MEST_J "
                                     "FACT_J MEST_RAB_NAK DOLG ZARP_NAK DOCUMENT_NAK SERIAY_DOC NOM_DOC DAT_VIDACHI "
                                     "KEM_VIDAN FAM OP_DAT_V1 OP_DAT_V2 OP_DAT_V3 OP_DAT_V3_1 OP_DAT_V4 OP_DAT_V5 "
                                     "OP_DAT_V6 OP_DAT_V7 DAT_PRTCL DAT_VR ZAP_DAT_V ZAP_DAT_VR DAT_REG KEM_W_PR "
                                     "WHO_POST TIP_AD_PR SUMMA DAT_POST DAT_VR_POST NOM1 NUM_POST N_PLAT SUM_PL_1 "
                                     "DAT_ISP N_PLAT_2 SUM_PL_2 DAT_PLAT_2 N_PLAT_3 SUM_PL_3 DAT_PLAT_3 WHO_ISP "
                                     "DAT_PRINUD N_ISH DAT_ISH_SSP NUM_ISH_SSP OBGALOV PRIM"))});

    // ---- their items, each after what it names
    out.push_back({.table = QStringLiteral("ACT_NAR"),
                   .key = QStringLiteral("COD"),
                   .generator = QStringLiteral("GEN_ACT_NAR"),
                   .role = CarriedRole::Item,
                   .document = QStringLiteral("OB_ACT"),
                   .link = QStringLiteral("ACT"),
                   .counted = true,
                   .caption = QStringLiteral("нарушение"),
                   .columns = keyed("COD", Cols{col("ACT", K::Link, "OB_ACT")} + violationColumns() +
                                               values("OTV_LISO"))});
    // The generator is GEN_PREDP, which does not follow from the table's name, so it cannot be
    // derived and has to be declared. COD is the row's own key here, and PREDP holds the key of
    // its prescription.
    out.push_back({.table = QStringLiteral("AGS_WORK"),
                   .key = QStringLiteral("COD"),
                   .generator = QStringLiteral("GEN_PREDP"),
                   .role = CarriedRole::Item,
                   .document = QStringLiteral("OB_PREDP"),
                   .link = QStringLiteral("PREDP"),
                   .counted = true,
                   .caption = QStringLiteral("мероприятие"),
                   .columns = keyed("COD", Cols{col("PREDP", K::Link, "OB_PREDP")} +
                                               violationColumns() + values("SROK_VIP DATE_VIP FILT"))});
    // COD means something else here than in the two tables above: it links to the case, and the
    // row's own key is UNI. OB_POVOD has it the other way round, with COD as the key and UNI as
    // the link. Code working on items must therefore take both names from the declaration and not
    // assume either.
    out.push_back({.table = QStringLiteral("ADMP_NAR"),
                   .key = QStringLiteral("UNI"),
                   .generator = QStringLiteral("GEN_ADMP_NAR_ID"),
                   .role = CarriedRole::Item,
                   .document = QStringLiteral("OB_ADMPR"),
                   .link = QStringLiteral("COD"),
                   .counted = true,
                   .caption = QStringLiteral("нарушение"),
                   .columns = keyed("UNI", Cols{col("COD", K::Link, "OB_ADMPR")} +
                                               violationColumns() + values("PR_COD"))});
    // The case's record; a ban protocol in it covers violations of the case
    // by their keys (NARUH), so it is written after them.
    out.push_back(
        {.table = QStringLiteral("OB_ADMDELO"),
         .key = QStringLiteral("UNI"),
         .generator = QStringLiteral("GEN_OB_ADMDELO"),
         .role = CarriedRole::Item,
         .document = QStringLiteral("OB_ADMPR"),
         .link = QStringLiteral("COD"),
         .firstOnly = true,
         .caption = QStringLiteral("дело"),
         .columns = keyed("UNI", Cols{col("COD", K::Link, "OB_ADMPR"), col("NARUH", K::KeyList, "ADMP_NAR"),
                                  col("PREKR_COD_N", K::Reference, "AGS_ST"),
                                  col("AGS_VEDOM_UNI", K::RowKey, "AGS_VEDOMSTVO"),
                                  col("PREDST_DOLG", K::Reference, "должности"),
                                  col("PRED_VID_DOC", K::Reference, "документы")} +
                                     values("POST_TIP NOM_ZAPRET NOM_GOD TYP_NADZOR D_PR_D MEST_RASSM_ADR MEST_R_DAT "
                                            "OP_AGS_VEDOM OP_AGS_FIO_VED OP_DAT_COPY1 OP_DAT_COPY2 OP_DAT_COPY3 "
                                            "OP_DAT_COPY4 OP_DAT_COPY5 INN KPP OGRN ORGAN_REG NOM_REG_SVED NAIM_BANK "
                                            "REKV_BANK TEL GRAGDANST MESTO_ROGD OBYASN PREDST_FAM PREDST_NAME PREDST_OT "
                                            "PREDST_DAT_R PREDST_MESTO_ROGD PREDST_MEST_JIT DOLG_PREDST LICHNOST_DOC "
                                            "POLNOMOCH_DOC PRED_SERIAY_DOC PRED_NOM_DOC PRED_DAT_VIDACHI PRED_KEM_VIDAN "
                                            "SVIDET_FAM SVIDET_NAME SVIDET_OT SVIDET_ADR SVIDET_FAM1 SVIDET_NAME1 "
                                            "SVIDET_OT1 SVIDET_ADR1 POTERP_FAM POTERP_NAME POTERP_OT POTERP_ADR "
                                            "POTERP_FAM1 POTERP_NAME1 POTERP_OT1 POTERP_ADR1 PONAT_FAM PONAT_NAME "
                                            "PONAT_OT PONAT_ADR PONAT_FAM1 PONAT_NAME1 PONAT_OT1 PONAT_ADR1 IZYAT_VEHI "
                                            "AREST_VEHI DOKAZAT_VEHI IZDERG_VEHI MEMO1 MEMO2 MEMO3 MEMO4 MEMO5 MEMO6"))});

    // The grounds of a case (an office's ground taken into a case made in the
    // field as well), its appeals and its representations.
    out.push_back({.table = QStringLiteral("OB_POVOD"),
                   .key = QStringLiteral("COD"),
                   .generator = QStringLiteral("GEN_OB_POVOD_ID"),
                   .role = CarriedRole::Item,
                   .document = QStringLiteral("OB_ADMPR"),
                   .link = QStringLiteral("UNI"),
                   .caption = QStringLiteral("повод"),
                   .columns = keyed("COD", Cols{col("UNI", K::Link, "OB_ADMPR"), col("UNI_PROVERKA", K::RowKey, "PROV_OB"),
                                                col("COD_IDENT", K::ObjectNumber), col("COD_N", K::Reference, "AGS_ST")} +
                                               values("TYP_POVOD RESHEN TYP_NADZOR FAM DAT_REG DAT_P FIO_MES NUM_DOC "
                                                      "NAME_LISO PRIM RESUL OSN"))});
    // As in ADMP_NAR, COD links to the case and UNI is the key. It is neither counted nor limited
    // to the first row, so both flags keep their defaults.
    out.push_back({.table = QStringLiteral("OB_ADMGALOB"),
                   .key = QStringLiteral("UNI"),
                   .generator = QStringLiteral("GEN_OB_ADMGALOB"),
                   .role = CarriedRole::Item,
                   .document = QStringLiteral("OB_ADMPR"),
                   .link = QStringLiteral("COD"),
                   .caption = QStringLiteral("жалоба"),
                   .columns = keyed("UNI", Cols{col("COD", K::Link, "OB_ADMPR"), col("COD_N", K::Reference, "AGS_ST")} +
                                               values("DAT VID_GALOB WHO_GAL MEMO1 DAT_RASSM WHERE_GAL DAT_PERED "
                                                      "WHERE_PERED"))});
    // A representation names its case by the case's number (N_ADM): it is
    // written with the number its case has in the main database.
    out.push_back(
        {.table = QStringLiteral("OB_PRED"),
         .key = QStringLiteral("UNI"),
         .generator = QStringLiteral("GEN_OB_PRED_ID"),
         .role = CarriedRole::Item,
         .document = QStringLiteral("OB_ADMPR"),
         .caption = QStringLiteral("представление"),
         .columns = keyed("UNI", Cols{col("UNI_PROVERKA", K::RowKey, "PROV_OB"), col("COD_IDENT", K::ObjectNumber),
                                      col("COD_P", K::Reference, "AGS_PREDNAME"),
                                      col("N_VX", K::Reference, "AGS_NEISPR_GIDR"), col("TIP_O", K::Reference, "MASTER")} +
                                     values("N_ISX DAT_S DAT_P TEXT DAT_OTVET OUT_ORG NOM N_ADM GOD POD_OBJ FAM PRIM "
                                            "TYP_NADZOR"))});

    // ---- the rows a document brings: merged into the row of the same key
    // The inspection names the prescription it controls by UNI_PREDP.
    out.push_back(
        {.table = QStringLiteral("PROV_OB"),
         .key = QStringLiteral("UNI"),
         .role = CarriedRole::Merged,
         .caption = QStringLiteral("проверка"),
         .columns = keyed("UNI", Cols{col("COD_IDENT", K::ObjectNumber), col("COD_IDENT_OBJCT", K::ObjectNumber),
                                  col("UNI_PREDP", K::RowKey, "OB_PREDP"), col("TIP_P", K::Reference, "MASTER"),
                                  col("MOTIVE_OTKAZ", K::Reference, "MASTER"), col("COD_REYD", K::Reference, "рейды")} +
                                     values("TYP_NADZOR NOM NOM_GOD SOVMESTNO FAM_VINES DAT_VINES DAT_P DATE_PROCURAT "
                                            "NOM_PROCURAT DAT_BEG DOCUMENTAR NTO KOL_D KOL_HOURS PRIM DAT_F DAT_OTKAZ "
                                            "POD_OBJ FAM PROV_ZD PROV_KV PROV_CHERDAK PROV_PODVAL"))});
    // The object card names its street, settlement and territory, rows of the
    // department, by their keys.
    out.push_back(
        {.table = QStringLiteral("OBJCT"),
         .key = QStringLiteral("OBJCT_COD"),
         .role = CarriedRole::Merged,
         .caption = QStringLiteral("ЭКНД"),
         .columns = keyed("OBJCT_COD",
                          Cols{col("COD_IDENT", K::OwnNumber), col("ADR_COD", K::RowKey, "NADR"),
                           col("NP_COD", K::RowKey, "PUNKT"), col("ID_TERRITORY", K::RowKey, "OB_TERRITORY"),
                           col("VAGN", K::Reference, "AGS_VAG"), col("VEDOM", K::Reference, "AGS_VED"),
                           col("SOBSTV", K::Reference, "AGS_SOB"), col("OWNER", K::Reference, "AGS_OWNER"),
                           col("VID_ORG", K::Reference, "AGS_VID_OB"), col("VID_OB", K::Reference, "AGS_VID_OB"),
                           col("VID_ORGANIZ1", K::Reference, "AGS_ORGANIZ"),
                           col("PCHCOD_RW", K::Reference, "пожарные части"),
                           col("SOST_PODV", K::Reference, "AGS_SOST_PODV"),
                           col("TYP_KROVL", K::Reference, "AGS_TYP_KROVLY"), col("ELSHIT", K::Reference, "AGS_ELSHIT"),
                           col("KATEG_GO", K::Reference, "AGS_GO"), col("TERR_GO", K::Reference, "AGS_GO"),
                           col("CLASS_CHS", K::Reference, "AGS_CHS")} +
                              // INN names an organisation, INSPEK an inspector, by a value: written as the
                              // office names them (namedByValue).
                              values("REAL_KND OBJCT_NAME INSPEK RUKOV TELEFON WHO_KOR NADZOR_GPN NADZOR_GO NADZOR_CHS "
                                     "KVO ARJ DATE_ARJ DATE_CREAT RANK INN COD_ORGANIZ DOM KORP LITER ADMRN_COD "
                                     "NOM_IN_TERRITORY DIST_PCH AREA CREATE_YEAR MAJOR_REPEARS ETAG OGNEST GAZ "
                                     "CHERDAK PODVAL ADPI PKB TIMBERLINE SOVM_PODV PODV_PER_SG ETAG_PER_SG INFSTROEN "
                                     "INFORM VID_PO LUDI DETI MAMA RW NOSIM PERS_AL SDJAV CH_STROEN DOM_ALL DOM_VIS "
                                     "OPO9 PROCUROR STATUS_OBJCT CAPITAL_OGRAGDEN METAL_DOOR PROTECTION_OBJCT "
                                     "VIDEO_OBJCT POLICE_BUTTON ALARM_IN_FIRE_STATION TEL_IN_FIRE_STATION "
                                     "SIGNALLING_POLICE WATTER_SUPPLY EVACUATION_WAY_STATE RESPERATORY_APPRATUS "
                                     "STRETCHER PRIM"))});
    // After this the list is only read: the lookups below hand out pointers into it, which adding
    // or removing a table later would leave dangling.
    return out;
}

} // namespace

// Compares names exactly, so the name has to be given in upper case as declared. The result is
// null for a column that is not carried, STAT and ID_RAION being found like the rest since keyed()
// adds them. The pointer is valid as long as this table's columns are not altered.
const CarriedColumn* CarriedTable::column(const QString& name) const
{
    for (const CarriedColumn& c : columns)
        if (c.column == name)
            return &c;
    return nullptr;
}

// Built on the first call and kept until the program ends; the language makes that first call safe
// when several threads arrive together. As a local static it is also ready when another static's
// initializer needs it, as happens in builtTables().
const std::vector<CarriedTable>& carriedTables()
{
    static const std::vector<CarriedTable> tables = declare();
    return tables;
}

// Returns null for a table that is not carried, so callers with names from elsewhere must check. A
// plain scan will do for a list this short.
const CarriedTable* carriedTable(const QString& table)
{
    for (const CarriedTable& t : carriedTables())
        if (t.table == table)
            return &t;
    return nullptr;
}

// Keeps the order of declaration: for OB_ADMPR it gives ADMP_NAR, OB_ADMDELO, OB_POVOD,
// OB_ADMGALOB and OB_PRED. The last has an empty link, so a caller that builds a query from the
// link must test it first, as writeBuildBase does. A table that is no item's document gives an
// empty list.
std::vector<const CarriedTable*> itemsOf(const QString& documentTable)
{
    std::vector<const CarriedTable*> out;
    for (const CarriedTable& t : carriedTables())
        if (t.role == CarriedRole::Item && t.document == documentTable)
            out.push_back(&t);
    return out;
}

// Holds every carried table and then the tables they refer to by key. The further tables get their
// keys recorded at the build but no fingerprints, since those are written for carriedTables()
// only. A new RowKey column that points to a table in neither group needs that table added here,
// or BuiltKeys will have no record of its keys.
const std::vector<BuiltTable>& builtTables()
{
    static const std::vector<BuiltTable> tables = [] {
        std::vector<BuiltTable> out;
        auto add = [&out](const QString& table, const QString& raion, const QString& key, const QString& caption) {
            // The first entry for a table wins, so a carried table keeps its own key and caption
            // even if it were added again below. A second entry would make the build record the
            // table's keys twice.
            for (const BuiltTable& b : out)
                if (b.table == table)
                    return;
            out.push_back({table, raion, key, caption});
        };
        // All carried tables keep their department in ID_RAION, the column keyed() gives them, so
        // it is not declared for each.
        for (const CarriedTable& t : carriedTables())
            add(t.table, QStringLiteral("ID_RAION"), t.key, t.caption);
        // The department's own rows the carried ones name by key.
        add(QStringLiteral("OB_TERRITORY"), QStringLiteral("ID_RAION"), QStringLiteral("UNI"),
            QStringLiteral("территория"));
        // This is the one table here whose department is not in ID_RAION but in ADMRN_COD; a query
        // with the usual column name would not fit it. The object card's ADR_COD holds its key.
        add(QStringLiteral("NADR"), QStringLiteral("ADMRN_COD"), QStringLiteral("ADR_COD"), QStringLiteral("улица"));
        // The key is called ID, while the object card refers to it by NP_COD, so the name of the
        // referring column cannot serve as the name of the key.
        add(QStringLiteral("PUNKT"), QStringLiteral("ID_RAION"), QStringLiteral("ID"),
            QStringLiteral("населённый пункт"));
        // Named by the case record in its column AGS_VEDOM_UNI.
        add(QStringLiteral("AGS_VEDOMSTVO"), QStringLiteral("ID_RAION"), QStringLiteral("UNI"),
            QStringLiteral("орган власти"));
        return out;
    }();
    return tables;
}

// Finds more than carriedTable() does: for NADR this gives an entry, while carriedTable() gives
// null.
const BuiltTable* builtTable(const QString& table)
{
    for (const BuiltTable& b : builtTables())
        if (b.table == table)
            return &b;
    return nullptr;
}

// Tells whether a column refers to an organisation or an inspector by a value rather than by a
// key. The map is built once from the schema's two lists, so a column added there is recognised
// here without a change. Table and column must match the schema's spelling exactly, and an
// unlisted pair gives Nothing.
NamedByValue namedByValue(const QString& table, const QString& column)
{
    static const std::map<std::pair<QString, QString>, NamedByValue> named = [] {
        std::map<std::pair<QString, QString>, NamedByValue> out;
        for (const schema::NamingColumn& c : schema::organisationInnColumns())
            out[{c.table, c.column}] = NamedByValue::Organisation;
        // Entered second, so a column present in both lists would count as an inspector's.
        for (const schema::NamingColumn& c : schema::inspectorNameColumns())
            out[{c.table, c.column}] = NamedByValue::Inspector;
        return out;
    }();
    const auto it = named.find({table, column});
    return it == named.end() ? NamedByValue::Nothing : it->second;
}

// Picks out the whole numbers and ignores whatever stands between them, so brackets, commas and
// blanks may vary: "(12, 7,-3)" gives 12, 7, -3. Order and repeats are kept, and text without
// digits gives an empty list.
QList<qint64> keyListNumbers(const QString& list)
{
    QList<qint64> out;
    // Static so that the pattern is compiled once and not for each list. A minus directly before
    // the digits belongs to the number, so a hyphen used as a separator would turn the next key
    // negative.
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    for (auto it = number.globalMatch(list); it.hasNext();)
        out << it.next().captured(0).toLongLong();
    return out;
}

// Writes the form keyListNumbers() reads back: 12 and 7 become "(12,7)", and an empty list becomes
// "()". Unlike the item keys in a document's fingerprints, the numbers are not sorted, so a list
// read, translated key by key and written again keeps its order.
QString keyListText(const QList<qint64>& numbers)
{
    QStringList parts;
    for (qint64 n : numbers)
        parts << QString::number(n);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace portable
