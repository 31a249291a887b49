// Blank filler families 7 to 10, one per blank kind: the act of inspection
// with its violations table, the texts of the inspection order, the
// prescription with its table of items and deadlines, and object form 13.
#include "documents/fill_p.h"
#include "platform/office/word.h"

#include <functional>
#include <tuple>

namespace documents::fill_detail {

namespace {
// Violation wording with its place: "NAIMEN(MESTO_NAR)".
QString withPlace(const Record& r)
{
    // An empty place drops the brackets as well: "Замок" with the place "склад" gives
    // "Замок(склад)", and without a place just "Замок". The act's table and the prescription's
    // table both take their wording from here, so a change shows in both blanks.
    const QString place = r.text(QStringLiteral("MESTO_NAR"));
    return r.text(QStringLiteral("NAIMEN")) + (place.isEmpty() ? QString() : QLatin1Char('(') + place + QLatin1Char(')'));
}
} // namespace

// ==================================================================== family 7: act

void Filler::act()
{
    put(QStringLiteral("NOM1"), text(QStringLiteral("BLANC_NOM")));
    step();
    const QDate done = date(QStringLiteral("DAT_VIP"));
    putDate(done, QStringLiteral("dat_vip1"), QStringLiteral("Day4"), QStringLiteral("MesGod4"));
    step();

    section(QStringLiteral("Нарушения, выявленные при проверке"), [&] {
        // The query runs inside the section, so a database error is noted under the section's name
        // and the part about the unfulfilled prescription still runs. NUM_PP order carries over to
        // both the table and the list text.
        const auto violations =
            all(QStringLiteral("select NUM_PP, NAIMEN, FULL_NAME_DOC, OTV_LISO, MESTO_NAR from ACT_NAR "
                               "where id_raion=:RAION and ACT=:ACT order by NUM_PP"),
                {{QStringLiteral("RAION"), value(QStringLiteral("ID_RAION"))},
                 {QStringLiteral("ACT"), value(QStringLiteral("UNI"))}});
        // The blank decides the layout: a table of 3 columns leaves OTV_LISO out, one of 4 or more
        // prints it. The count comes back as text, and text that is not a number converts to 0,
        // which is treated as a narrow table.
        QString count;
        office::GetColumnCount(2, count);
        const bool responsible = count.toInt() > 3;
        // Cells are matched to columns by position, so their order here must follow the table's.
        // The first record goes into a row the blank already has, at cell index 3, and further
        // records get appended rows.
        writeList(2, violations, 3, [&](const Record& r) {
            QStringList cells{r.text(QStringLiteral("NUM_PP")), withPlace(r), r.text(QStringLiteral("FULL_NAME_DOC"))};
            if (responsible)
                cells << r.text(QStringLiteral("OTV_LISO"));
            return cells;
        });

        QStringList items;
        for (const Record& r : violations) {
            const QString place = r.text(QStringLiteral("MESTO_NAR"));
            // Unlike in withPlace, the brackets stay when there is no place, since they also hold
            // the document name: "- A(B, C)" with place B, "- A(C)" without. Line breaks inside a
            // violation are flattened, so that the breaks in the finished list separate
            // violations.
            items << QStringLiteral("- ")
                         + oneLine(r.text(QStringLiteral("NAIMEN")) + QLatin1Char('(')
                                   + (place.isEmpty() ? QString() : place + QStringLiteral(", "))
                                   + r.text(QStringLiteral("FULL_NAME_DOC")) + QLatin1Char(')'));
        }
        // The separator goes between items, so the last violation carries no semicolon. An act
        // without violations says so in words instead of leaving the token empty.
        put(QStringLiteral("spisoknar01"),
            items.isEmpty() ? QStringLiteral("нарушений не выявлено") : items.join(QStringLiteral(";\r")));
    });

    // An unfulfilled prescription found by a control inspection.
    section(QStringLiteral("Сведения о неисполненном предписании"), [&] {
        QString text1, text2;
        // The value is read by family 3 and starts at 0, so inspection() has to run before act();
        // otherwise this branch is skipped and both tokens receive empty text.
        if (inspectionTipP_ == 2) {
            text2 = QStringLiteral("об устранении нарушений требований пожарной безопасности");
            if (toInt(QStringLiteral("TIP_O")) == 2 && !text(QStringLiteral("UNI_PROVERKA")).isEmpty()) {
                // The prescription is reached through the inspection: the PROV_OB row with this
                // UNI names it in UNI_PREDP. Joining on ID_RAION and COD_IDENT as well keeps the
                // match within the same object.
                const Record p = one(
                    QStringLiteral("select A.DAT, A.BLANC_NOM as NOM from OB_PREDP A join PROV_OB B "
                                   "on A.ID_RAION=B.ID_RAION and A.COD_IDENT=B.COD_IDENT and B.UNI_PREDP=A.UNI "
                                   "where B.UNI=:INSPECTION and A.ID_RAION=:RAION and A.COD_IDENT=:CODE"),
                    {{QStringLiteral("INSPECTION"), value(QStringLiteral("UNI_PROVERKA"))},
                     {QStringLiteral("RAION"), value(QStringLiteral("ID_RAION"))},
                     {QStringLiteral("CODE"), text(QStringLiteral("COD_IDENT"))}});
                if (p.found())
                    text1 = QStringLiteral("выявлены факты невыполнения предписаний органа государственного пожарного "
                                           "надзора: предписание № ")
                            + p.text(QStringLiteral("NOM")) + QStringLiteral(" от ") + p.text(QStringLiteral("DAT"));
            }
            // What the prescription's requirements were follows the prescription
            // named: alone it says nothing.
            if (toInt(QStringLiteral("KOL_M")) == 0 || text1.isEmpty()) {
                // text2 was set before the look-up, so it has to be taken back here. A KOL_M of 0
                // removes both texts even if a prescription was found, and a prescription that was
                // not found removes both whatever KOL_M is.
                text1.clear();
                text2.clear();
            }
        }
        // Written after the branch, so that inspections of another type put empty text in the two
        // tokens.
        put(QStringLiteral("text1"), text1);
        put(QStringLiteral("text2"), text2);
    });
}

// ==================================================================== family 8: order texts

void Filler::orderTexts()
{
    // A TIP_P other than 1 or 2 enters neither branch: nothing is underlined and the three tokens
    // receive empty text.
    const int tipP = toInt(QStringLiteral("TIP_P"));
    const int nadzor = toInt(QStringLiteral("TYP_NADZOR"));
    QString text1, text2, text3;
    if (tipP == 1) {
        office::UnderlineCell(4, 2, 1);
        // Values 2 and 3 have their own wording and the rest, 0 included, falls to fire safety.
        // The suffix in the other branch differs on unknown values: a 4 gives fire safety here but
        // no suffix there.
        text1 = nadzor == 2   ? QStringLiteral("контроля за соблюдением требований в области гражданской обороны")
                : nadzor == 3 ? QStringLiteral("контроля за соблюдением требований в области защиты населения и "
                                               "территорий от чрезвычайных ситуаций техногенного характера")
                              : QStringLiteral("контроля за соблюдением требований пожарной безопасности");
        text3 = QStringLiteral("выполнения ежегодного плана проведения плановых проверок, размещенного на "
                               "официальных сайтах: Генеральной прокуратуры Российской Федерации и ЗЕМК России, "
                               "в сети \"Интернет\"");
        text2 = QStringLiteral("До заинтересованных лиц доведено следующим способом: размещением информации о "
                               "проведении плановых проверок юридических лиц, индивидуальных предпринимателей на "
                               "сайте ЗЕМК России");
    } else if (tipP == 2) {
        office::UnderlineCell(4, 2, 2);
        // The wordings start with a space because they are joined directly to the end of a
        // sentence, both in the general text1 and in the one with the number.
        const QString suffix = nadzor == 0 || nadzor == 1 ? QStringLiteral(" пожарной безопасности")
                               : nadzor == 2              ? QStringLiteral(" в области гражданской обороны")
                               : nadzor == 3 ? QStringLiteral(" в области защиты населения и территорий от "
                                                              "чрезвычайных ситуаций техногенного характера")
                                             : QString();
        const QString measures = QStringLiteral(" об устранении нарушений требований пожарной безопасности, о "
                                                "проведении мероприятий по обеспечению пожарной безопасности на "
                                                "объектах защиты и по предотвращению угрозы возникновения пожара");
        // This general wording is set first and remains when UNI_PREDP is empty, when the
        // prescription is not found or has no number, and when the look-up ends in a database
        // error. text2 stays empty for this type.
        text1 = QStringLiteral("контроля за исполнением предписаний ГПН об устранении нарушений обязательных "
                               "требований")
                + suffix;
        text3 = QStringLiteral("контроля за исполнением предписания ГПН") + measures;
        if (!text(QStringLiteral("UNI_PREDP")).isEmpty()) {
            // The part changes text1 and text3 by reference, and does so after the query has
            // returned, so an error in the query leaves the general wording whole.
            section(QStringLiteral("Сведения о контролируемом предписании"), [&] {
                const Record p = one(QStringLiteral("select BLANC_NOM, DAT from OB_PREDP A where A.id_raion=:RAION "
                                                    "and A.UNI=:UNI"),
                                     {{QStringLiteral("RAION"), value(QStringLiteral("ID_RAION"))},
                                      {QStringLiteral("UNI"), value(QStringLiteral("UNI_PREDP"))}});
                const QString nom = p.text(QStringLiteral("BLANC_NOM"));
                // A record that was not found answers empty text, so this one test covers both a
                // missing row and a row without a number.
                if (nom.isEmpty())
                    return;
                text1 = QStringLiteral("контроля за исполнением предписания ГПН №") + nom
                        + QStringLiteral(" об устранении нарушений обязательных требований") + suffix;
                // The date brings its own "от" and "г", and a null DAT drops them together: number
                // 15 of 01.02.2014 gives "№15 от 01.02.2014г об устранении", without a date "№15
                // об устранении".
                text3 = QStringLiteral("контроля за исполнением предписания ГПН №") + nom
                        + (p.isNull(QStringLiteral("DAT")) ? QString()
                                                           : QStringLiteral(" от ") + p.text(QStringLiteral("DAT"))
                                                                 + QStringLiteral("г"))
                        + measures;
            });
        }
    }
    // These calls stand outside the branches and the section, so the tokens are filled even when
    // the look-up failed.
    put(QStringLiteral("text1"), text1);
    put(QStringLiteral("text2"), text2);
    put(QStringLiteral("#text3#"), text3);
}

// ==================================================================== family 9: prescription

void Filler::prescription()
{
    put(QStringLiteral("PN1"), text(QStringLiteral("BLANC_NOM")));
    step();
    put(QStringLiteral("KOMU_VIDANO"), text(QStringLiteral("PRIM")));
    step();
    // A row holds the record's field, then its full-date, day and month tokens. The names go
    // through fromLatin1 below, so a Cyrillic token added here would be garbled.
    const std::tuple<const char*, const char*, const char*, const char*> dates[] = {
        {"DAT", "#dat_predp1#", "#d01#", "#m01#"},
        {"DAT_VIEP", "#dat_predp2#", "#d02#", "#m02#"},
        {"DAT_K_P", "#dat_predp3#", "#d03#", "#m03#"},
    };
    for (const auto& [field, full, day, month] : dates) {
        putDate(date(QString::fromLatin1(field)), QString::fromLatin1(full), QString::fromLatin1(day),
                QString::fromLatin1(month));
        step();
    }

    section(QStringLiteral("Пункты предписания"), [&] {
        const auto items = all(QStringLiteral("select NUM_PP, FULL_NAME_DOC, NAIMEN, SROK_VIP, MESTO_NAR from AGS_WORK "
                                              "where id_raion=:RAION and PREDP=:PREDP order by NUM_PP"),
                               {{QStringLiteral("RAION"), value(QStringLiteral("ID_RAION"))},
                                {QStringLiteral("PREDP"), value(QStringLiteral("UNI"))}});
        // The four columns are fixed here, whereas the act asks its table how many it has. Table 6
        // of the blank therefore needs a last column for SROK_VIP.
        writeList(6, items, 3, [&](const Record& r) {
            return QStringList{r.text(QStringLiteral("NUM_PP")), withPlace(r), r.text(QStringLiteral("FULL_NAME_DOC")),
                               r.text(QStringLiteral("SROK_VIP"))};
        });
    });
}

// ==================================================================== family 10: object form 13

void Filler::objectForm13()
{
    // A value other than 1 prints as "нет", so 0 and 2 look the same on paper.
    auto yesNo = [&](const char* field) {
        return toInt(QString::fromLatin1(field)) == 1 ? QStringLiteral("да") : QStringLiteral("нет");
    };
    put(QStringLiteral("#tl_knd#"), text(QStringLiteral("TELEFON")));
    step();
    put(QStringLiteral("stepen_ognest"), text(QStringLiteral("OGNEST")));
    step();
    put(QStringLiteral("etagnost"), text(QStringLiteral("ETAG")));
    step();
    put(QStringLiteral("gaz"), yesNo("GAZ"));
    step();
    put(QStringLiteral("cherdak"), yesNo("CHERDAK"));
    step();
    // The absent case gives empty text, not "нет", so an optional part of the blank around this
    // token can drop out if its other tokens are empty too.
    put(QStringLiteral("adpi"), toInt(QStringLiteral("ADPI")) == 1 ? QStringLiteral("АДПИ") : QString());
    step();
    put(QStringLiteral("real_knd"), text(QStringLiteral("REAL_KND")));
    step();

    // Reference names by the object's codes.
    auto reference = [&](const QString& what, const QString& table, const QString& field, const QString& token,
                         const std::function<QString(const QString&)>& decorate) {
        // One section per name means that a failed reference table costs one token its text while
        // the others are still looked up. The table name is joined into the SQL because it cannot
        // be bound as a parameter; the calls below pass literals.
        section(what, [&] {
            QString out;
            // A zero code skips the query and decorate alike, and the token receives empty text.
            if (toInt(field) != 0) {
                const Record r = one(QStringLiteral("select NAME from ") + table + QStringLiteral(" where COD=:COD"),
                                     {{QStringLiteral("COD"), value(field)}});
                out = decorate(r.text(QStringLiteral("NAME")));
            }
            put(token, out);
        });
        // Placed outside the section, so the bar moves on even when the look-up failed.
        step();
    };
    const auto plain = [](const QString& s) { return s; };
    reference(QStringLiteral("Конструкция здания"), QStringLiteral("AGS_ELSHIT"), QStringLiteral("ELSHIT"),
              QStringLiteral("zdanie"), plain);
    reference(QStringLiteral("Тип кровли"), QStringLiteral("AGS_TYP_KROVLY"), QStringLiteral("TYP_KROVL"),
              QStringLiteral("krovla"), plain);
    // The two flags are read inside the callback, so they are printed only when SOST_PODV is not
    // zero.
    reference(QStringLiteral("Состояние подвала"), QStringLiteral("AGS_SOST_PODV"), QStringLiteral("SOST_PODV"),
              QStringLiteral("podval"), [&](const QString& name) {
                  QString out = name;
                  // The flags are independent, and values other than Y and N add nothing. The name
                  // "сухой" with SOVM_PODV Y and PODV_PER_SG N gives "сухой, с лестн. клеткой
                  // совмещён, перекр. надподвал. не сгораемые".
                  const QString sovm = text(QStringLiteral("SOVM_PODV"));
                  if (sovm == QLatin1String("Y"))
                      out += QStringLiteral(", с лестн. клеткой совмещён");
                  else if (sovm == QLatin1String("N"))
                      out += QStringLiteral(", с лестн. клеткой не совмещён");
                  const QString per = text(QStringLiteral("PODV_PER_SG"));
                  if (per == QLatin1String("Y"))
                      out += QStringLiteral(", перекр. надподвал. сгораемые");
                  else if (per == QLatin1String("N"))
                      out += QStringLiteral(", перекр. надподвал. не сгораемые");
                  return out;
              });
    put(QStringLiteral("vodosnab"), text(QStringLiteral("INFORM")));
    step();
}

} // namespace documents::fill_detail
