// Blank filler families 4 to 6: the supervised object with its organisation,
// and the inspector named by the printed record.
#include "documents/fill_p.h"
#include "platform/text/russian_text.h"
#include "platform/office/word.h"

namespace documents::fill_detail {

// ==================================================================== family 4: object and organisation

void Filler::object()
{
    section(QStringLiteral("Сведения об объекте"), [&] {
        // A prescription may name a part of the object by its own code.
        QString code = text(QStringLiteral("COD_IDENT"));
        if (kind_ == kKindPredp) {
            // A part's code counts from 4 characters on; a shorter or empty one keeps the code of
            // the whole object.
            const QString part = text(QStringLiteral("COD_IDENT_OBJCT"));
            if (part.size() > 3)
                code = part;
        }
        // The left joins keep the object's row even when it has no organisation, street or
        // settlement, whose columns then read as empty text. Several OB_ORGANIZ rows may share one
        // INN, and the ordering decides which comes first: the highest ID_RAION, then the lowest
        // COD.
        const Record r = one(
            QStringLiteral("select A.INN, C.OGRN, C.NAME, A.OBJCT_NAME, A.DOM, A.RUKOV, B.abr, B.adr_name, "
                           "D.name as INFOM_UT, A.INFSTROEN, C.SUBIEKT_RF, C.NAME_RAION, C.NAME_GOROD, C.NAME_PUNKT, "
                           "C.UR_ADR, C.NOM_DOM, C.NOM_KORPUS, C.NOM_KVARTIRA, A.KORP, A.LITER, A.TELEFON "
                           "from OBJCT A left join PUNKT D on A.ID_RAION=D.ID_RAION and A.NP_COD=D.ID "
                           "left join NADR B on A.ID_RAION=B.ADMRN_COD and A.ADR_COD=B.ADR_COD "
                           "left join OB_ORGANIZ C on A.INN=C.INN "
                           "where A.id_raion=:RAION and A.COD_IDENT=:CODE order by C.ID_RAION desc, C.COD"),
            {{QStringLiteral("RAION"), value(QStringLiteral("ID_RAION"))}, {QStringLiteral("CODE"), code}});
        step();

        const QString organisation = r.text(QStringLiteral("NAME"));
        // The organisation leads and the object follows in brackets, as in "Ромашка(Склад)".
        // Without an INN or an organisation name the object's name stands alone, so no empty
        // brackets appear.
        QString name = !r.isNull(QStringLiteral("INN")) && !organisation.isEmpty()
                           ? organisation + QLatin1Char('(') + r.text(QStringLiteral("OBJCT_NAME")) + QLatin1Char(')')
                           : r.text(QStringLiteral("OBJCT_NAME"));
        // The field is tested first because the printed record need not have a POD_OBJ column.
        if (has(QStringLiteral("POD_OBJ")))
            name += QStringLiteral("  ") + text(QStringLiteral("POD_OBJ"));
        put(QStringLiteral("ObjctName"), name);
        put(QStringLiteral("OrganizName"), organisation);
        step();

        const std::pair<const char*, const char*> legalAddress[] = {
            {"uradr_subiekt", "SUBIEKT_RF"}, {"uradr_raion", "NAME_RAION"}, {"uradr_gorod", "NAME_GOROD"},
            {"uradr_punkt", "NAME_PUNKT"},   {"uradr_street", "UR_ADR"},    {"uradr_dm", "NOM_DOM"},
            {"uradr_kr", "NOM_KORPUS"},      {"uradr_kv", "NOM_KVARTIRA"},
        };
        // An object without an organisation still passes through here, and its legal address
        // tokens receive empty text.
        for (const auto& [token, column] : legalAddress)
            put(QString::fromLatin1(token), r.text(QString::fromLatin1(column)));
        put(QStringLiteral("#I_N_N#"), r.text(QStringLiteral("INN")));
        put(QStringLiteral("#O_G_R_N#"), r.text(QStringLiteral("OGRN")));

        const QString settlement = r.text(QStringLiteral("INFOM_UT"));
        // The comma belongs to the settlement, so an address without one does not begin with a
        // separator. The same settlement is also printed alone in Punkt1.
        put(QStringLiteral("AdresObjct"),
            (settlement.isEmpty() ? QString() : settlement + QStringLiteral(", "))
                + AddressForm(r.text(QStringLiteral("abr")), r.text(QStringLiteral("adr_name")),
                              r.text(QStringLiteral("DOM")), r.text(QStringLiteral("KORP")),
                              r.text(QStringLiteral("LITER"))));
        step();
        put(QStringLiteral("DirectorObjct"), r.text(QStringLiteral("RUKOV")));
        step();
        put(QStringLiteral("#TLObjct#"), r.text(QStringLiteral("TELEFON")));
        step();
        put(QStringLiteral("Punkt1"), settlement);
        step();

        // The building's description, of any length: its first place only.
        office::SelectionToStart();
        // This replacement works on the selection and bypasses put(), so fieldText has to add the
        // field marks itself; without them the end of the fill could not tell that the token
        // received text. The search starts from the top of the document, hence the move before it.
        if (office::FindText(QStringLiteral("OBJCT_HAR")))
            office::ReplaceSelection(fieldText(oneLine(r.text(QStringLiteral("INFSTROEN")))));
        // Leaves the selection at the start whether or not the token was found.
        office::SelectionToStart();
    });
}

// ==================================================================== families 5 and 6: inspector

void Filler::inspectorByFam() { inspectorFrom(QStringLiteral("FAM")); }

// Differs from family 5 in the field alone; both fill the same tokens, so in a blank that runs
// both the first to run would take them.
void Filler::inspectorByInspek() { inspectorFrom(QStringLiteral("INSPEK")); }

// The inspector named by the record's `field` (his short name, FIO.TMP) in the record's department.
void Filler::inspectorFrom(const QString& field)
{
    // The short name comes from the printed record and is written before the look-up, so it
    // appears even when FIO has no such row or the query fails.
    put(QStringLiteral("fioInspek1"), text(field));
    step();
    // The short name is part of the section's title, so a noted failure tells which inspector
    // could not be read.
    section(QStringLiteral("Сведения об инспекторе ") + text(field), [&] {
        const Record r = one(QStringLiteral("select DOLG, STATUS, FAM, NAME, OTCH from FIO where TMP=:TMP and ID_RAION=:RAION"),
                             {{QStringLiteral("TMP"), text(field)},
                              {QStringLiteral("RAION"), value(QStringLiteral("ID_RAION"))}});
        put(QStringLiteral("dolgInspek"), r.text(QStringLiteral("DOLG")));
        put(QStringLiteral("statusInspek"), r.text(QStringLiteral("STATUS")));
        // FullName is called for a found row only; otherwise the token receives empty text, as the
        // post and status above do.
        put(QStringLiteral("fioInspek2"),
            r.found() ? FullName(r.text(QStringLiteral("FAM")), r.text(QStringLiteral("NAME")), r.text(QStringLiteral("OTCH")))
                      : QString());
    });
}

} // namespace documents::fill_detail
