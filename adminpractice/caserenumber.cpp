/*
 * Gives a case a new number and year inside the caller's transaction, together with what refers to
 * the case by its number. carryCaseNumber locks the case row, compares the stored, read and
 * written values, waits for the number series, and only then asks caseNumberRefusal whether
 * another case holds the number. Dependent rows are carried next, the resolution number after
 * them, and the case row gets its number last. A refusal is thrown, and since dependent rows may
 * have changed by then, the caller must undo the transaction.
 */
#include "adminpractice/caserenumber.h"

#include "adminpractice/resolutionnumbers.h"
#include "platform/db/statement.h"
#include "schema/ownership.h"

#include <QDate>
#include <QStringList>

namespace adminpractice {

namespace {

const QString& kNotSaved = kCaseNotSaved;
const QString& kNumberBusy = kCaseNumberBusy;
const QString kChangedMeanwhile = QStringLiteral(
    "Пока вы редактировали запись, другой пользователь изменил в ней «Номер дела». Ваши изменения не сохранены.");

// True for null, spaces, zero and also text that is not a whole number, because toLongLong() gives
// 0 when it cannot convert: "7a" is blank, "7" is not.
bool blank(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty() || v.toLongLong() == 0; }
// Compares as trimmed text: the integer 7 equals "7 ", and null equals an empty string, but "07"
// and "7" differ.
bool same(const QVariant& a, const QVariant& b) { return a.toString().trimmed() == b.toString().trimmed(); }

qint64 execute(db::Database& db, db::Transaction& t, const QString& sql, const QVariantMap& params)
{
    db::Statement st(db, t, sql);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        st.setParam(it.key(), it.value());
    st.execute();
    const qint64 n = st.rowsAffected();
    st.close();
    return n;
}

// "Номер дела 7 за 2015 год": the number the refusal is about.
QString numberText(const QVariant& nom, const QVariant& year)
{
    return QStringLiteral("Номер дела ") + nom.toString().trimmed() + QStringLiteral(" за ") +
           year.toString().trimmed() + QStringLiteral(" год");
}

// The member pointer picks the count to report, left or taken. Zero counts are skipped, so an
// empty result tells the caller to go on.
QString countsText(const std::vector<db::Database::CarriedRows>& rows, qint64 db::Database::CarriedRows::*what)
{
    QString s;
    for (const db::Database::CarriedRows& r : rows)
        if (r.*what > 0)
            s += QStringLiteral("\r ") + r.label + QLatin1Char(' ') + QString::number(r.*what);
    return s;
}

// Where the resolution takes the number of its case, a resolution numbered
// by the old number takes the new one with the cases joined into it, while
// no other case of the same numbering holds it; one numbered otherwise (the
// running series, typed) keeps its number.
void followResolution(db::Database& db, db::Transaction& t, const QVariantMap& stored, const QVariantMap& written)
{
    if (written.contains(QStringLiteral("NOM1")) || written.contains(QStringLiteral("NUM_POST")))
        return;
    const QVariant nom1 = stored.value(QStringLiteral("NOM1"));
    const QVariant oldNom = stored.value(QStringLiteral("NOM"));
    const QVariant newNom = written.value(QStringLiteral("NOM"));
    // Both NOM1 and the text NUM_POST must match the old case number. With an old number 7,
    // NUM_POST "7" follows and "7/1" does not.
    if (nom1.isNull() || blank(oldNom) || !same(nom1, oldNom) ||
        stored.value(QStringLiteral("NUM_POST")).toString().trimmed() != oldNom.toString().trimmed())
        return;
    const int to = newNom.toInt();
    // A change of year alone, 7 of 2015 to 7 of 2016, stops here and leaves the resolution number
    // as it is.
    if (to < 1 || to > 9999 || same(newNom, oldNom))
        return;
    const int raion = stored.value(QStringLiteral("ID_RAION")).toInt();
    if (!sameNumberMode(db, t, raion))
        return;
    ResolutionCase rc;
    rc.raion = raion;
    rc.uni = stored.value(QStringLiteral("UNI"));
    rc.nom = to;
    rc.nomGod = written.value(QStringLiteral("NOM_GOD")).toInt();
    rc.typNadzor = stored.value(QStringLiteral("TYP_NADZOR")).toInt();
    const QDate post = stored.value(QStringLiteral("DAT_POST")).toDate();
    // The resolution's series goes by the year of its own date, which can differ from the case's
    // year; without a valid date the new case year is used.
    rc.postYear = post.isValid() ? post.year() : rc.nomGod;
    const ResolutionSeries series{rc.raion, rc.typNadzor, rc.postYear, false};
    // Taken before candidateFree, so that two writers cannot both find the same number free.
    waitSeriesLock(db, t, seriesName(series), series.raion, series.typNadzor, series.year, kSeriesBusy);
    // A taken number is no error here: the resolution keeps its old number and the case is still
    // renumbered.
    if (!candidateFree(db, t, rc, to, true))
        return;
    const QVariantMap p{{QStringLiteral("N"), to},
                        {QStringLiteral("P"), QString::number(to)},
                        {QStringLiteral("R"), raion},
                        {QStringLiteral("U"), rc.uni},
                        {QStringLiteral("OLD"), nom1}};
    execute(db, t,
            QStringLiteral("update OB_ADMPR set NOM1=:N, NUM_POST=:P where ID_RAION=:R and UNI=:U and NOM1=:OLD"), p);
    // Joined cases point to this one through NUM_UNI. The case's own row was updated above, and a
    // joined case with a different NOM1 keeps it.
    execute(db, t,
            QStringLiteral("update OB_ADMPR set NOM1=:N, NUM_POST=:P where ID_RAION=:R and NUM_UNI=:U and UNI<>:U and "
                           "NOM1=:OLD"),
            p);
}

} // namespace

QString caseNumberRefusal(db::Database& db, db::Transaction& t, const QVariant& raion, const QVariant& uni,
                          const QVariant& year, const QVariant& typNadzor, const QVariant& nom)
{
    if (blank(nom))
        return QStringLiteral("Номер дела не указан.") + kNotSaved;
    // UNI<>:U keeps the case from clashing with itself. A missing supervision type counts as 0 on
    // both sides, through coalesce in the query and toInt() on the parameter. Of several holders
    // the first by DAT_V is named.
    db::Statement q(db, t,
                    QStringLiteral("select first 1 A.DAT_V, A.FIO_NAK, A.NAK_NAME, A.NAK_OTCH, O.OBJCT_NAME from "
                                   "OB_ADMPR A left join OBJCT O on O.ID_RAION=A.ID_RAION and O.COD_IDENT=A.COD_IDENT "
                                   "where A.ID_RAION=:R and A.NOM_GOD=:G and coalesce(A.TYP_NADZOR,0)=:T and A.NOM=:N "
                                   "and A.UNI<>:U order by A.DAT_V"));
    q.setParam(QStringLiteral("R"), raion);
    q.setParam(QStringLiteral("G"), year);
    q.setParam(QStringLiteral("T"), typNadzor.toInt());
    q.setParam(QStringLiteral("N"), nom);
    q.setParam(QStringLiteral("U"), uni);
    q.execute();
    if (q.eof()) {
        q.close();
        return {};
    }
    QString other = QStringLiteral("от ") + q.value(0).toDate().toString(QStringLiteral("dd.MM.yyyy"));
    QStringList person;
    for (int i = 1; i <= 3; ++i)
        if (!q.value(i).toString().trimmed().isEmpty())
            person << q.value(i).toString().trimmed();
    if (!person.isEmpty())
        other += QStringLiteral(", ") + person.join(QLatin1Char(' '));
    const QString object = q.value(4).toString().trimmed();
    if (!object.isEmpty())
        other += QStringLiteral(", объект «") + object + QStringLiteral("»");
    q.close();
    return numberText(nom, year) + QStringLiteral(" уже присвоен другому делу: ") + other + QLatin1Char('.') +
           kNotSaved;
}

void carryCaseNumber(db::Database& db, db::Transaction& t, const QVariantMap& written, const QVariantMap& read)
{
    const QVariant raion = written.value(QStringLiteral("ID_RAION"));
    const QVariant uni = written.value(QStringLiteral("UNI"));
    const QVariant nom = written.value(QStringLiteral("NOM"));
    const QVariant year = written.value(QStringLiteral("NOM_GOD"));
    // The case is locked first: what names it, added by another user
    // meanwhile (which locks the case to check it), waits for this write or
    // is refused, and is never left on the old number.
    const QVariantMap stored =
        db.lockRow(t, schema::kCaseTable, {QStringLiteral("ID_RAION"), QStringLiteral("UNI")}, {raion, uni});
    if (stored.isEmpty())
        return; // the write itself tells that the case is gone
    // Comes before the comparison with read, so when another user has already stored the very
    // number wanted, there is no conflict.
    if (same(stored.value(QStringLiteral("NOM")), nom) && same(stored.value(QStringLiteral("NOM_GOD")), year))
        return;
    // A number another user gave the case meanwhile is not overwritten unseen.
    for (const char* column : {"NOM", "NOM_GOD"}) {
        // Only columns present in read are compared; the default empty map skips the check.
        const QString c = QString::fromLatin1(column);
        if (read.contains(c) && !same(read.value(c), stored.value(c)))
            throw db::ConflictError(kChangedMeanwhile, {QStringLiteral("Номер дела")}, false);
    }
    // Taken from the locked row, not from written, so the lock and the check concern the series
    // the case is stored in.
    const QVariant typ = stored.value(QStringLiteral("TYP_NADZOR"));
    // Two cases given one number at the same moment: one waits for the other.
    if (!blank(nom))
        waitSeriesLock(db, t, QStringLiteral("OB_ADMPR.NOM"), raion.toInt(), typ.toInt(), year.toInt(), kNumberBusy);
    // Asked under the series lock, since an earlier check could miss the number of the writer
    // waited for. A blank number needs no lock because it is refused here at once.
    const QString refusal = caseNumberRefusal(db, t, raion, uni, year, typ, nom);
    if (!refusal.isEmpty())
        throw db::Error(refusal);

    QVariantMap now = stored;
    now.insert(QStringLiteral("NOM"), nom);
    now.insert(QStringLiteral("NOM_GOD"), year);
    const std::vector<db::Database::CarriedRows> carried = db.carryRenumbered(t, schema::kCaseTable, stored, now);
    if (const QString left = countsText(carried, &db::Database::CarriedRows::left); !left.isEmpty())
        throw db::Error(numberText(nom, year) +
                        QStringLiteral(" не присвоен: записи этого дела отнеслись бы к другому делу объекта с тем же "
                                       "номером:") +
                        left + kNotSaved);
    if (const QString taken = countsText(carried, &db::Database::CarriedRows::taken); !taken.isEmpty())
        throw db::Error(numberText(nom, year) +
                        QStringLiteral(" не присвоен: к этому делу отнеслись бы записи, в которых этот номер уже "
                                       "указан:") +
                        taken + kNotSaved);
    followResolution(db, t, stored, written);
    // Only the number and year are written; any other column in written is left to the caller.
    execute(db, t, QStringLiteral("update OB_ADMPR set NOM=:N, NOM_GOD=:G where ID_RAION=:R and UNI=:U"),
            {{QStringLiteral("N"), nom},
             {QStringLiteral("G"), year},
             {QStringLiteral("R"), raion},
             {QStringLiteral("U"), uni}});
}

} // namespace adminpractice
