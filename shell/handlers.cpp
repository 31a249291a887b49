#include "shell/handlers.h"

#include "platform/ui/messages.h"
#include "shell/datamodule.h"
#include "shell/global.h"
#include "shell/routines.h"

#include <QMap>
#include <optional>

namespace {

// ---------------------------------------------------------------- helpers

bool isSet(const QVariant& v) { return v.isValid() && !v.isNull() && !v.toString().isEmpty(); }

// A key value that counts: set and not 0.
bool positive(const QVariant& v) { return isSet(v) && v.toLongLong() > 0; }

bool same(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

QString text(db::Dataset& d, const char* field) { return d.field(QString::fromLatin1(field)).asString(); }
QVariant val(db::Dataset& d, const char* field) { return d.value(QString::fromLatin1(field)); }

// Writes a calculated text field, cut to its declared size.
void put(db::Dataset& d, const char* field, const QString& value, int size)
{
    d.field(QString::fromLatin1(field)) = value.left(size);
}

// One row of a look-up on a scratch statement (closed before and after), or nothing.
std::optional<QVariantMap> lookupRow(db::Statement& st, const QString& sql, const QVariantMap& params,
                                     const QStringList& columns)
{
    st.close();
    std::optional<QVariantMap> out;
    try {
        st.setSql(sql);
        for (auto it = params.constBegin(); it != params.constEnd(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        if (!st.eof()) {
            QVariantMap row;
            for (const QString& c : columns)
                row.insert(c, st.value(c));
            out = row;
        }
        st.close();
    } catch (...) {
        try {
            st.close();
        } catch (...) {
        }
        throw;
    }
    return out;
}

QString lookupText(db::Statement& st, const QString& sql, const QVariantMap& params, const QString& column)
{
    auto row = lookupRow(st, sql, params, {column});
    return row ? row->value(column).toString() : QString();
}

const QString kOrgByInn = QStringLiteral("select NAME from OB_ORGANIZ where INN=:P1");
const QString kLicenceByInn = QStringLiteral("select NOM_LIC, D_AKRED from OB_ORG_LICENCE where INN=:P1");

// The organisation's name by INN: nothing when no organisation has it.
std::optional<QString> organisationName(TDataModule1& dm, const QString& inn)
{
    auto row = lookupRow(dm.IBSQL_main, kOrgByInn, {{QStringLiteral("P1"), inn}}, {QStringLiteral("NAME")});
    if (!row)
        return std::nullopt;
    return row->value(QStringLiteral("NAME")).toString();
}

// A detail of a department-keyed master: left alone while its current row
// already belongs to the master, otherwise selected again.
void followMaster(db::Dataset& detail, const QString& keyField, const QVariant& raion, const QVariant& key,
                  const QString& sql)
{
    if (detail.isOpen() && detail.recNo() >= 0 && same(detail.value(QStringLiteral("ID_RAION")), raion) &&
        same(detail.value(keyField), key))
        return;
    reopen(detail, sql, {{QStringLiteral("P1"), raion}, {QStringLiteral("P2"), key}});
}

// The journal and browse contexts in which the current object follows the record.
bool objectFollowsRecord()
{
    switch (Global.Tag) {
    case 35:
    case 80:
    case 81:
    case 90:
    case 91:
    case 95:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace handlers {

// ---------------------------------------------------------------- master/detail

void DS_DataChange(TDataModule1& dm, db::Dataset& table)
{
    if (table.state() == db::DataSetState::Browse)
        OnDataChangeDataSet(dm, table);
}

void list_prov_ob(TDataModule1& dm, const QVariant& idRaion, const QVariant& typNadzor, const QString& codIdent)
{
    db::Dataset& list = dm.ds(QStringLiteral("LIST_OF_PROV_OB"));
    list.close();
    if (codIdent.isEmpty() || !positive(idRaion))
        return;
    list.setParam(QStringLiteral("P1"), idRaion);
    list.setParam(QStringLiteral("P2"), codIdent);
    list.setParam(QStringLiteral("P3"), typNadzor);
    list.open();
    list.fetchAll();
}

void list_objct_prov_ob(TDataModule1& dm, const QVariant& idRaion, const QVariant& uniProverka)
{
    db::Dataset& list = dm.ds(QStringLiteral("LIST_OBJCT_OF_PROV_OB"));
    list.close();
    if (!isSet(idRaion) || !isSet(uniProverka) || idRaion.toLongLong() == 0 || uniProverka.toLongLong() == 0)
        return;
    list.setParam(QStringLiteral("P1"), idRaion);
    list.setParam(QStringLiteral("P2"), uniProverka);
    list.open();
    list.fetchAll();
}

void OnDataChangeDataSet(TDataModule1& dm, db::Dataset& t)
{
    const QString name = t.objectName();
    const QVariant raion = t.hasField(QStringLiteral("ID_RAION")) ? val(t, "ID_RAION") : QVariant();
    const QVariant uni = t.hasField(QStringLiteral("UNI")) ? val(t, "UNI") : QVariant();

    if (name == QLatin1String("OB_ACT")) {
        if (positive(raion) && positive(uni))
            followMaster(dm.ds(QStringLiteral("ACT_NAR")), QStringLiteral("ACT"), raion, uni,
                         QStringLiteral("select * from ACT_NAR where id_raion=:P1 and ACT=:P2 order by NUM_PP"));
    } else if (name == QLatin1String("OB_PREDP")) {
        if (positive(raion) && positive(uni))
            followMaster(dm.ds(QStringLiteral("AGS_WORK")), QStringLiteral("PREDP"), raion, uni,
                         QStringLiteral("select * from AGS_WORK where id_raion=:P1 and PREDP=:P2 order by NUM_PP"));
        list_objct_prov_ob(dm, raion, val(t, "UNI_PROVERKA"));
    } else if (name == QLatin1String("PROV_OBS")) {
        if (!positive(raion) || !positive(uni))
            return;
        const int kind = val(t, "TIP_P").toInt();
        // Kinds of inspection that the order's kind allows.
        db::Dataset& kinds = dm.ds(QStringLiteral("IBQTIP_P"));
        QString sql;
        QVariantMap params;
        if (kind == 1 || kind == 2) {
            sql = QStringLiteral("select * from master where unicod=:P1");
            params.insert(QStringLiteral("P1"), kind);
        } else if (kind == 8) {
            sql = QStringLiteral("select * from master where unicod=8");
        } else {
            sql = QStringLiteral("select * from master where unicod in (3,4,24,33,34") +
                  (val(t, "TYP_NADZOR").toInt() != 1 ? QStringLiteral(",35") : QString()) +
                  QStringLiteral(") order by SRT");
        }
        const bool sameSelection = kinds.isOpen() && kinds.selectSql() == sql &&
                                   (params.isEmpty() || same(kinds.param(QStringLiteral("P1")), params.value("P1")));
        if (!sameSelection) {
            reopen(kinds, sql, params);
            kinds.fetchAll();
        }
        // Objects of the order.
        db::Dataset& objects = dm.ds(QStringLiteral("OB_PROV_TO_OBJCT"));
        objects.checkBrowse();
        objects.close();
        objects.setParam(QStringLiteral("P1"), raion);
        objects.setParam(QStringLiteral("P2"), uni);
        objects.open();
        // Prescriptions a control inspection may check.
        db::Dataset& predp = dm.ds(QStringLiteral("PROV_OB_PREDP"));
        predp.checkBrowse();
        predp.close();
        const QString cod = text(t, "COD_IDENT");
        if (kind == 2 && !cod.isEmpty()) {
            predp.setParam(QStringLiteral("P1"), raion);
            predp.setParam(QStringLiteral("P2"), cod);
            predp.open();
            predp.fetchAll();
        }
    } else if (name == QLatin1String("OB_ADMPR")) {
        if (positive(raion) && positive(uni)) {
            followMaster(dm.ds(QStringLiteral("OB_ADMDELO")), QStringLiteral("COD"), raion, uni,
                         QStringLiteral("select * from OB_ADMDELO where id_raion=:P1 and COD=:P2"));
            followMaster(dm.ds(QStringLiteral("ADMP_NAR")), QStringLiteral("COD"), raion, uni,
                         QStringLiteral("select * from ADMP_NAR where id_raion=:P1 and COD=:P2 order by NUM_PP"));
            db::Dataset& articles = dm.ds(QStringLiteral("AGS_ST"));
            if (!(articles.isOpen() && articles.recNo() >= 0 &&
                  same(articles.value(QStringLiteral("COD")), val(t, "COD_N")))) {
                QString sql = articles.selectSql();
                switch (val(t, "TYP_NADZOR").toInt()) {
                case 1: sql = QStringLiteral("select * from AGS_ST where GPN='Y' and OLD is null order by NUM_PP"); break;
                case 2: sql = QStringLiteral("select * from AGS_ST where GO='Y' and OLD is Null order by NUM_PP"); break;
                case 3: sql = QStringLiteral("select * from AGS_ST where CHS='Y' and OLD is Null order by NUM_PP"); break;
                default: break;
                }
                reopen(articles, sql, {});
                articles.fetchAll();
            }
        }
    }

    // In the journal contexts the current object follows the record.
    if (objectFollowsRecord()) {
        db::Dataset& obj = dm.OBJ();
        const bool objOpen = obj.isOpen() && obj.recNo() >= 0;
        if (name == QLatin1String("NOR")) {
            const QVariant cod = val(t, "OBJCT_COD");
            if (!(objOpen && same(obj.value(QStringLiteral("OBJCT_COD")), cod) &&
                  same(obj.value(QStringLiteral("ID_RAION")), raion)))
                reopen(obj, QStringLiteral("select * from OBJCT where ID_RAION=:P1 and OBJCT_COD=:P2"),
                       {{QStringLiteral("P1"), raion}, {QStringLiteral("P2"), cod}});
        } else if (t.hasField(QStringLiteral("COD_IDENT"))) {
            const QVariant cod = val(t, "COD_IDENT");
            if (!(objOpen && same(obj.value(QStringLiteral("COD_IDENT")), cod) &&
                  same(obj.value(QStringLiteral("ID_RAION")), raion)))
                reopen(obj, QStringLiteral("select * from OBJCT where ID_RAION=:P1 and COD_IDENT=:P2"),
                       {{QStringLiteral("P1"), raion}, {QStringLiteral("P2"), cod}});
        }
    }

    // The inspections of the current object for the document's supervision type.
    static const QStringList withInspections{QStringLiteral("OB_ACT"),   QStringLiteral("OB_PREDP"),
                                             QStringLiteral("OB_PRED"),  QStringLiteral("AGIT_RAB"),
                                             QStringLiteral("OB_ADMPR"), QStringLiteral("OB_PREDST")};
    if (withInspections.contains(name)) {
        db::Dataset& obj = dm.OBJ();
        const QString cod = obj.isOpen() && obj.recNo() >= 0 ? obj.field(QStringLiteral("COD_IDENT")).asString()
                                                             : QString();
        list_prov_ob(dm, raion, val(t, "TYP_NADZOR"), cod);
    }
}

// ---------------------------------------------------------------- inspectors

void FIOBeforeScroll(db::Dataset& fio)
{
    if (!fio.isOpen() || fio.recNo() < 0 || fio.state() != db::DataSetState::Browse || fio.readOnly())
        return;
    for (const char* f : {"TMP", "FAM", "NAME", "OTCH", "ID_RAION", "F_PASSWORD"})
        if (!fio.hasField(QString::fromLatin1(f)))
            return;
    const QString shortName = TDataModule1::shortName(text(fio, "FAM"), text(fio, "NAME"), text(fio, "OTCH"));
    if (text(fio, "TMP") == shortName)
        return;
    fio.edit();
    fio.field(QStringLiteral("TMP")) = shortName;
    try {
        fio.post();
    } catch (...) {
        fio.cancel();
        throw;
    }
}

db::PostErrorAction FIOPostError(db::Dataset&, const db::Error& e)
{
    if (e.failure() != db::Failure::UniqueKey)
        return db::PostErrorAction::Fail;
    // The password is part of the inspectors' key: a duplicate is the expected failure.
    ui::messages().plain(QStringLiteral("Совпадение пароля, измените пароль!"), QStringLiteral("Ошибка вставки данных"));
    return db::PostErrorAction::Abort;
}

// ---------------------------------------------------------------- calculated fields

void OBJCalcFields(TDataModule1& dm, db::Dataset& d)
{
    const QVariant raion = val(d, "ID_RAION");
    QString street;
    if (isSet(raion) && isSet(val(d, "ADR_COD"))) {
        auto row = lookupRow(dm.IBSQL_main,
                             QStringLiteral("select A.ABR, A.ADR_NAME from NADR A where A.ADMRN_COD=:P1 and "
                                            "A.ADR_COD=:P2"),
                             {{QStringLiteral("P1"), raion}, {QStringLiteral("P2"), val(d, "ADR_COD")}},
                             {QStringLiteral("ABR"), QStringLiteral("ADR_NAME")});
        if (row) {
            const QString abr = row->value(QStringLiteral("ABR")).toString();
            const QString adr = row->value(QStringLiteral("ADR_NAME")).toString();
            street = abr.isEmpty() ? adr : abr.toLower() + QLatin1Char(' ') + adr;
        }
    }
    put(d, "STREET_NAME", street, 80);

    QString full = text(d, "OBJCT_NAME") + QStringLiteral(" Адрес: ");
    if (isSet(raion) && isSet(val(d, "NP_COD")))
        full += lookupText(dm.IBSQL_main, QStringLiteral("select A.NAME from PUNKT A where A.ID_RAION=:P1 and A.ID=:P2"),
                           {{QStringLiteral("P1"), raion}, {QStringLiteral("P2"), val(d, "NP_COD")}},
                           QStringLiteral("NAME"));
    if (!street.isEmpty())
        full += QLatin1Char(' ') + street;
    if (!text(d, "DOM").isEmpty())
        full += QStringLiteral(" д.") + text(d, "DOM");
    if (!text(d, "KORP").isEmpty())
        full += QStringLiteral(" корп.") + text(d, "KORP");
    if (!text(d, "LITER").isEmpty())
        full += QStringLiteral(" литера \"") + text(d, "LITER") + QLatin1Char('"');
    put(d, "FORMAT_OBJCT_NAME", full, 1000);

    // The organisation and the kind are shown by the object card only.
    if (Global.Tag == 9 || Global.Tag == 15) {
        const QString inn = text(d, "INN");
        if (!inn.isEmpty()) {
            const auto org = organisationName(dm, inn);
            put(d, "INN_NAME", org ? *org : QStringLiteral("Нет организации в \"Реестр ЮЛ/ИП\". ИНН:") + inn, 1000);
        }
        const QString cod = text(d, "COD_IDENT");
        QString kind;
        bool ok = false;
        const int kindCode = cod.left(3).toInt(&ok);
        if (!cod.isEmpty() && ok)
            kind = lookupText(dm.IBSQL_main, QStringLiteral("select NAME from AGS_OB where COD=:P1"),
                              {{QStringLiteral("P1"), kindCode}}, QStringLiteral("NAME"));
        put(d, "COD_IDENT_NAME", kind, 150);
    }
}

void NORCalcFields(TDataModule1& dm, db::Dataset& d)
{
    const QString inn = text(d, "INN");
    if (!inn.isEmpty()) {
        const auto org = organisationName(dm, inn);
        if (org && !org->isEmpty())
            put(d, "EXP_ORGANIZ", *org, 1000);
        const QString lic = lookupText(dm.IBSQL_main2, kLicenceByInn, {{QStringLiteral("P1"), inn}},
                                       QStringLiteral("NOM_LIC"));
        if (!lic.isEmpty())
            put(d, "EXP_LIC", lic, 1000);
    }
    const QVariant result = val(d, "RESULT");
    QString r;
    if (result.isNull() || result.toInt() == 0)
        r = QStringLiteral("отрицательное");
    else if (result.toInt() == 1)
        r = QStringLiteral("положительное");
    put(d, "RESULT_STR", r, 20);
}

void INN_ORGCalcFields(TDataModule1& dm, db::Dataset& d)
{
    const QString inn = text(d, "INN");
    if (inn.isEmpty())
        return;
    if (const auto org = organisationName(dm, inn))
        put(d, "INN_ORG", *org, 1000);
}

void OB_TERRITORYCalcFields(TDataModule1& dm, db::Dataset& d)
{
    const QString inn = text(d, "INN");
    QString s;
    if (inn.isEmpty()) {
        s = QStringLiteral("Организация не выбрана");
    } else {
        const auto org = organisationName(dm, inn);
        s = org ? *org : QStringLiteral("ИНН:") + inn;
    }
    put(d, "INN_ORG", s, 200);
}

void OB_ORGANIZCalcFields(db::Dataset& d)
{
    QStringList parts;
    for (const char* f : {"POCHT_INDEX", "SUBIEKT_RF", "NAME_GOROD", "NAME_RAION", "NAME_PUNKT", "UR_ADR", "NOM_DOM",
                          "NOM_KORPUS", "NOM_KVARTIRA"})
        parts << text(d, f);
    put(d, "ADR", parts.join(QLatin1Char(' ')).trimmed(), 1000);
}

void OB_ADMPRCalcFields(TDataModule1& dm, db::Dataset& d)
{
    put(d, "NARUSHITEL", text(d, "FIO_NAK") + QLatin1Char(' ') + text(d, "NAK_NAME") + QLatin1Char(' ') +
                             text(d, "NAK_OTCH"),
        1000);
    const QVariant raion = val(d, "ID_RAION");
    const QString cod = text(d, "COD_IDENT");
    if (isSet(raion) && !cod.isEmpty()) {
        QString name;
        try {
            name = lookupText(dm.IBSQL_main,
                              QStringLiteral("select OBJCT_NAME from OBJCT where ID_RAION=:P1 and COD_IDENT=:P2"),
                              {{QStringLiteral("P1"), raion}, {QStringLiteral("P2"), cod}},
                              QStringLiteral("OBJCT_NAME"));
        } catch (const db::Error&) {
            name.clear();
        }
        put(d, "OBJCT_NAME", name, 200);
    }
}

void OB_ADMDELOCalcFields(db::Dataset& d)
{
    put(d, "PREDSTAVITEL",
        text(d, "PREDST_FAM") + QLatin1Char(' ') + text(d, "PREDST_NAME") + QLatin1Char(' ') + text(d, "PREDST_OT"),
        500);
}

void OB_KONSULTCalcFields(db::Dataset& d)
{
    // The row being calculated is either the current one (after a post or
    // during an edit) or the one being fetched, which comes after the rows
    // already read.
    int row = d.fetchedCount();
    const int cur = d.recNo();
    if (cur >= 0 && d.hasField(QStringLiteral("UNI")) && d.hasField(QStringLiteral("ID_RAION"))) {
        const int fUni = d.fieldIndex(QStringLiteral("UNI"));
        const int fRaion = d.fieldIndex(QStringLiteral("ID_RAION"));
        if (same(d.valueAt(cur, fUni), d.value(fUni)) && same(d.valueAt(cur, fRaion), d.value(fRaion)))
            row = cur;
    }
    put(d, "N_PP", QString::number(row + 1), 20);
}

void PROV_OB_PREDPCalcFields(db::Dataset& d)
{
    put(d, "NAIMEN_PREDP", QStringLiteral("Предписание №") + text(d, "BLANC_NOM") + QStringLiteral(" от ") + text(d, "DAT"),
        50);
}

void GO_VESHICalcFields(TDataModule1& dm, db::Dataset& d)
{
    const QVariant kind = val(d, "VID");
    if (!isSet(kind) || kind.toInt() == 0)
        return;
    // List 4 of the civil-defence references: kinds of property.
    put(d, "VID_IM",
        lookupText(dm.IBSQL_main, QStringLiteral("select NAME from AGS_GO where COD=4 and UNICOD=:P1"),
                   {{QStringLiteral("P1"), kind}}, QStringLiteral("NAME")),
        100);
}

void SR_PPACalcFields(TDataModule1& dm, db::Dataset& d)
{
    // One row costs at most one pair of look-ups per distinct INN.
    QMap<QString, QString> known;
    const std::pair<const char*, const char*> roles[] = {
        {"INN_PLANNER", "PLANNER_ORG"}, {"INN_INSTALL", "INSTALL_ORG"}, {"INN_SERVICING", "SERVICING_ORG"}};
    for (const auto& [innField, target] : roles) {
        const QString inn = text(d, innField);
        if (inn.isEmpty())
            continue;
        auto it = known.find(inn);
        if (it == known.end()) {
            QString s = organisationName(dm, inn).value_or(QString());
            auto lic = lookupRow(dm.IBSQL_main2, kLicenceByInn, {{QStringLiteral("P1"), inn}},
                                 {QStringLiteral("NOM_LIC"), QStringLiteral("D_AKRED")});
            if (lic) {
                const QString nom = lic->value(QStringLiteral("NOM_LIC")).toString();
                const QDate date = lic->value(QStringLiteral("D_AKRED")).toDate();
                if (!nom.isEmpty())
                    s += QStringLiteral(" лиц. №") + nom;
                if (date.isValid())
                    s += QStringLiteral(" от ") + date.toString(QStringLiteral("dd.MM.yyyy"));
            }
            it = known.insert(inn, s);
        }
        put(d, target, *it, 1000);
    }
}

} // namespace handlers

// ---------------------------------------------------------------- installation

namespace {

// Declares calculated fields (before the dataset opens: an open one is opened again).
void calculated(db::Dataset& d, const QStringList& fields, std::function<void(db::Dataset&)> handler)
{
    const bool wasOpen = d.isOpen();
    if (wasOpen) {
        d.checkBrowse();
        d.close();
    }
    for (const QString& f : fields)
        d.addCalcField(f);
    d.onCalcFields = std::move(handler);
    if (wasOpen)
        d.open();
}

} // namespace

void installDataModuleHandlers(TDataModule1& dm)
{
    static const char* const kInstalled = "kestorHandlersInstalled";
    if (dm.property(kInstalled).toBool())
        return;
    dm.setProperty(kInstalled, true);
    using namespace handlers;
    TDataModule1* m = &dm;

    // The data module binds the required-field check to these itself.
    for (const char* n : {"PROV_OBS", "AGIT_RAB", "POG_OBG", "OB_OBUH", "OB_ACT", "POD_OBJ", "OB_PROP", "SR_PPA",
                          "OB_TERRITORY"})
        markRequiredCheckBound(dm.ds(QString::fromLatin1(n)));

    calculated(dm.OBJ(),
               {QStringLiteral("STREET_NAME"), QStringLiteral("FORMAT_OBJCT_NAME"), QStringLiteral("INN_NAME"),
                QStringLiteral("COD_IDENT_NAME")},
               [m](db::Dataset& d) { OBJCalcFields(*m, d); });
    calculated(dm.ds(QStringLiteral("NOR")),
               {QStringLiteral("EXP_ORGANIZ"), QStringLiteral("EXP_LIC"), QStringLiteral("RESULT_STR")},
               [m](db::Dataset& d) { NORCalcFields(*m, d); });
    for (const char* n : {"OB_OBUH", "OB_PROP"})
        calculated(dm.ds(QString::fromLatin1(n)), {QStringLiteral("INN_ORG")},
                   [m](db::Dataset& d) { INN_ORGCalcFields(*m, d); });
    calculated(dm.ds(QStringLiteral("OB_TERRITORY")), {QStringLiteral("INN_ORG")},
               [m](db::Dataset& d) { OB_TERRITORYCalcFields(*m, d); });
    calculated(dm.ds(QStringLiteral("OB_ORGANIZ")), {QStringLiteral("ADR")}, &OB_ORGANIZCalcFields);
    calculated(dm.ds(QStringLiteral("OB_ADMPR")),
               {QStringLiteral("NARUSHITEL"), QStringLiteral("OBJCT_NAME"), QStringLiteral("PREDSTAVITEL")},
               [m](db::Dataset& d) { OB_ADMPRCalcFields(*m, d); });
    calculated(dm.ds(QStringLiteral("OB_ADMDELO")), {QStringLiteral("PREDSTAVITEL")}, &OB_ADMDELOCalcFields);
    calculated(dm.ds(QStringLiteral("OB_KONSULT")), {QStringLiteral("N_PP")}, &OB_KONSULTCalcFields);
    calculated(dm.ds(QStringLiteral("PROV_OB_PREDP")), {QStringLiteral("NAIMEN_PREDP")}, &PROV_OB_PREDPCalcFields);
    calculated(dm.ds(QStringLiteral("GO_VESHI")), {QStringLiteral("VID_IM")},
               [m](db::Dataset& d) { GO_VESHICalcFields(*m, d); });
    calculated(dm.ds(QStringLiteral("SR_PPA")),
               {QStringLiteral("PLANNER_ORG"), QStringLiteral("INSTALL_ORG"), QStringLiteral("SERVICING_ORG")},
               [m](db::Dataset& d) { SR_PPACalcFields(*m, d); });

    // Inspectors: the short name of a row is brought up to date before it is
    // left; a duplicate password is explained.
    db::Dataset& fio = dm.FIO();
    fio.beforeScroll = [previous = fio.beforeScroll](db::Dataset& d) {
        if (previous)
            previous(d);
        FIOBeforeScroll(d);
    };
    fio.onPostError = &FIOPostError;

    // Details follow the record data sources.
    for (const char* s : {"DS_DECLAR", "DS_NOR", "DS_PROV_OB", "DS_OB_PREDP", "DS_OB_PRED", "DS_AGIT_RAB",
                          "DS_POG_OBG", "DS_OB_OBUH", "DS_OB_ACT", "DS_OB_PROP", "DS_OB_ADMPR", "DS_SR_PPA",
                          "DS_OB_PREDST"}) {
        db::DataSource* src = &dm.src(QString::fromLatin1(s));
        QObject::connect(src, &db::DataSource::dataChanged, &dm, [m, src](const QString&) {
            if (db::Dataset* d = src->dataset())
                ui::runGuarded([&] { DS_DataChange(*m, *d); });
        });
    }
}
