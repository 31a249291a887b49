// Blank filler families 11 to 16, the documents of an administrative case:
// determinations, the parties and their identity documents with the
// protocol's violations, the resolution and its penalty, the
// representation, the tokens every case document shares, and the payment
// part of a fine. The printed record is the case (OB_ADMPR); its companion
// row is the data module's OB_ADMDELO standing on the case.
//
// The receipt blank's own macros are not run: the document layer runs no
// macros. The receipt is copied once per instalment here instead (the
// copies numbered as the instalment tokens are); the barcode is not drawn.
#include "documents/check_digits.h"
#include "documents/doc_masking.h"
#include "documents/fill_p.h"
#include "platform/office/docx.h"
#include "platform/office/word.h"
#include "platform/text/russian_text.h"
#include "shell/datamodule.h"

#include <QRegularExpression>
#include <algorithm>
#include <tuple>

namespace documents::fill_detail {

namespace {

// The list is built on the first call and shared by reference afterwards. Its spellings have to
// equal the base kinds exactly, letter case included, because isCaseKind() compares whole strings;
// caseFamilies() and the methods below it spell the same kinds again for their own branches, so a
// kind added here needs a look there too.
const QStringList& caseKinds()
{
    static const QStringList k{
        QStringLiteral("opred_vozbug"),      QStringLiteral("opred_istreb"),       QStringLiteral("opred_naznach_time"),
        QStringLiteral("opred_pered"),       QStringLiteral("opred_ekspert"),      QStringLiteral("protocol_na_ul"),
        QStringLiteral("protocol_na_fl"),    QStringLiteral("protocol_vp_ul"),     QStringLiteral("protocol_vp_fl"),
        QStringLiteral("postanovl_nakaz_ul"), QStringLiteral("postanovl_nakaz_fl"), QStringLiteral("postanovl_prd_ul"),
        QStringLiteral("postanovl_prd_fl"),  QStringLiteral("izv_syd_pr_ul"),      QStringLiteral("izv_syd_pr_fl"),
        QStringLiteral("admpr_kvitan"),      QStringLiteral("predstavlen"),        QStringLiteral("uvedomlenie"),
    };
    return k;
}

// "месяца год г." of a date; empty for no date.
QString monthYearG(const QDate& d, const QString& gap = QStringLiteral(" "))
{
    // The day is left out because the blanks take it from a token of its own, filled through
    // dayOf(). The gap goes between month and year only, so 5 March with the default gap gives
    // "марта", one space, the year and "г.", and a wider gap merely spreads the two words.
    return d.isValid() ? rutext::MonthNameRu(true, d) + gap + QString::number(d.year()) + QStringLiteral("г.")
                       : QString();
}
// The day has no leading zero, so the fifth prints as "5" here and as "05" in shortDate(). No
// valid date gives empty text in both, which is what lets an optional part of a blank disappear.
QString dayOf(const QDate& d) { return d.isValid() ? QString::number(d.day()) : QString(); }
QString shortDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

// "Фамилия И.О."; the trimmed surname alone when a name part is missing.
QString initialsForm(const QString& fam, const QString& name, const QString& otch)
{
    const QString f = fam.trimmed(), n = name.trimmed(), o = otch.trimmed();
    // Both parts are needed for initials: with a first name but no patronymic the first name's
    // initial is dropped as well, and the surname stands alone.
    if (n.isEmpty() || o.isEmpty())
        return f;
    return f + QLatin1Char(' ') + n.left(1) + QLatin1Char('.') + o.left(1) + QLatin1Char('.');
}

// The article's name with "часть" -> "ч." and "статья" -> "ст." (first of each).
QString shortArticle(QString name)
{
    // The counts 5 and 6 are the lengths of the words searched for, so a changed word needs its
    // count changed too. The second search starts only after the first replacement, since that
    // shifts the positions: "часть 1 статья 20.4" becomes "ч. 1 ст. 20.4". Other case endings,
    // such as "статьи", do not match and stay as they are. The name is taken by value, so the
    // caller's text is not altered.
    const qsizetype p = name.indexOf(QStringLiteral("часть"), 0, Qt::CaseInsensitive);
    if (p >= 0)
        name.replace(p, 5, QStringLiteral("ч."));
    const qsizetype s = name.indexOf(QStringLiteral("статья"), 0, Qt::CaseInsensitive);
    if (s >= 0)
        name.replace(s, 6, QStringLiteral("ст."));
    return name;
}

// The violation with its place and document: "NAIMEN(MESTO_NAR, FULL_NAME_DOC)".
QString violationText(const Record& r)
{
    // The comma belongs to the place, not to the document: without a place the bracket opens
    // directly with the document's name instead of with a stray ", ".
    const QString place = r.text(QStringLiteral("MESTO_NAR"));
    return oneLine(r.text(QStringLiteral("NAIMEN")) + QLatin1Char('(') +
                   (place.isEmpty() ? QString() : place + QStringLiteral(", ")) + r.text(QStringLiteral("FULL_NAME_DOC")) +
                   QLatin1Char(')'));
}

// The penalty as a resolution names it after "в виде", in that case ("в
// виде предупреждения"); empty for a decision that imposes none (not heard,
// returned, terminated, punished in another case). A fine is worded by the
// caller, with its amount.
QString penaltyGenitive(const QString& outcome)
{
    // The left column is compared character for character with the stored outcome, so its odd
    // spacing and abbreviations must stay as the database has them. The caller trims the outcome
    // first. Both kinds of fine are absent on purpose of the split: resolutionPenalty() handles
    // them before it comes here.
    static const std::pair<const char*, const char*> penalties[] = {
        {"Предупреждение", "предупреждения"},
        {"Приост.деятельности", "административного приостановления деятельности"},
        {"Арест до 15суток", "административного ареста"},
        {"Дисквалификация ДЛ", "дисквалификации"},
        {"Обязательные работы до 50 часов", "обязательных работ"},
    };
    for (const auto& [stored, said] : penalties)
        if (outcome == QString::fromUtf8(stored))
            return QString::fromUtf8(said);
    return {};
}

// The tokens of the payment part of a fine (its amount, payee, codes, due
// dates and identifiers, an instalment's included).
QStringList paymentTokens()
{
    QStringList t{QStringLiteral("SUMMA3"), QStringLiteral("SUMMA4"), QStringLiteral("BANK_POLUCH"),
                  QStringLiteral("ZEMK_NAIM"), QStringLiteral("INP"), QStringLiteral("BIKB"), QStringLiteral("SCHEB"),
                  QStringLiteral("SCHEP"), QStringLiteral("KPB"), QStringLiteral("OKATO"), QStringLiteral("OKTMO"),
                  QStringLiteral("KBK")};
    // The day token is numbered one ahead of its companions: the round with i = 0 lists DAT_POS0,
    // #DAT_POSMS0#, #DAT_POSY0# and IND_DOC0, but #DAT_POS_D1#. payment() and
    // copyReceiptPerInstalment() follow the same numbering, and the three have to change together.
    // The upper bound is inclusive, so there is one set more than there are instalments.
    for (int i = 0; i <= kInstalments; ++i)
        t << QStringLiteral("DAT_POS%1").arg(i) << QStringLiteral("#DAT_POS_D%1#").arg(i + 1)
          << QStringLiteral("#DAT_POSMS%1#").arg(i) << QStringLiteral("#DAT_POSY%1#").arg(i)
          << QStringLiteral("IND_DOC%1").arg(i);
    return t;
}

// Whether a text the filler wrote holds a field and none of its fields
// received anything.
bool onlyEmptyFields(const QString& t)
{
    // Only characters between the field marks are judged; labels printed around the fields do not
    // count, and white space inside a field counts as empty. The flag is needed besides the depth:
    // a text without a single field must answer false, or payment() would remove a table that the
    // filler never wrote to.
    bool field = false;
    int depth = 0;
    for (const QChar c : t) {
        if (c == kFieldOpen) {
            field = true;
            ++depth;
        } else if (c == kFieldClose) {
            // The depth is kept at zero or above, so a closing mark without its opening one cannot
            // make the text of the next field pass as lying outside.
            depth = std::max(depth - 1, 0);
        } else if (depth > 0 && !c.isSpace()) {
            return false;
        }
    }
    return field;
}

QString identityLabel(int kind)
{
    // A kind without a label yields empty text, and identityText() trims the result, so such a
    // document simply begins with its series or number. Kind 15 does not get this far from
    // parties(), which prints the free-text description for it.
    switch (kind) {
    case 1:
        return QStringLiteral("Паспорт серия");
    case 13:
        return QStringLiteral("Страховое свидетельство №");
    case 16:
        return QStringLiteral("Удостоверение личности серия");
    case 17:
        return QStringLiteral("Водительское удостоверение серия");
    default:
        return QString();
    }
}

} // namespace

bool isCaseKind(const QString& kind) { return caseKinds().contains(kind); }

// The text is accepted as a whole or not at all: " (12, 15) " gives 12 and 15, while "12, 15"
// without brackets, "()" or a trailing comma gives an empty list with ok set to false. The flag is
// written on each call, so the pointer must not be null. The caller needs it to tell an unreadable
// list from a usable one.
QList<int> violationNumbers(const QString& list, bool* ok)
{
    QList<int> out;
    static const QRegularExpression shape(QStringLiteral("^\\s*\\(\\s*-?\\d+(\\s*,\\s*-?\\d+)*\\s*\\)\\s*$"));
    *ok = shape.match(list).hasMatch();
    if (!*ok)
        return out;
    // The shape check above makes this cut valid: after trimming, the first and the last character
    // are known to be the brackets, and what is left is numbers parted by commas.
    for (const QString& part : list.trimmed().mid(1, list.trimmed().size() - 2).split(QLatin1Char(',')))
        out << part.trimmed().toInt();
    return out;
}

// The fine is split into two equal parts of whole roubles and a last part that takes the
// remainder, so the three add up to the fine to the kopeck. The split is written out for three,
// whatever kInstalments says. Without an amount the result keeps its default state, and payment()
// looks at its valid flag before printing a sum.
Instalments instalments(const std::optional<qint64>& fineKopecks)
{
    Instalments i;
    if (!fineKopecks)
        return i;
    const qint64 roubles = *fineKopecks / 100;
    // Adding 3 before dividing by 6 rounds a third to the nearest whole number in integers. For
    // 1000 roubles it is 2003 / 6 = 333, for 500 roubles 1003 / 6 = 167.
    const qint64 part = (2 * roubles + 3) / 6; // a third, to the nearest rouble
    i.part = part * 100;
    // Counted from the full amount in kopecks, not from the roubles, so that kopecks are not lost:
    // 500 roubles 50 kopecks is 50050, the two parts take 167 roubles each, and 50050 - 33400
    // leaves 16650, that is 166 roubles 50 kopecks.
    i.last = *fineKopecks - 2 * part * 100;
    i.valid = true;
    return i;
}

QDate dueDate46(const QDate& handed)
{
    if (!handed.isValid())
        return {};
    // A day that falls on a weekend moves to the Monday after it. As 46 days are six weeks and
    // four days, a resolution handed over on a Wednesday lands on Sunday and gets 47 days, one
    // handed over on a Tuesday lands on Saturday and gets 48. Both shifts count from the
    // handing-over day, not from the day already found. Holidays are not considered.
    QDate d = handed.addDays(46);
    if (d.dayOfWeek() == Qt::Sunday)
        d = handed.addDays(47);
    if (d.dayOfWeek() == Qt::Saturday)
        d = handed.addDays(48);
    return d;
}

// resolutionPenalty() and payment() both ask here, so the wording of the penalty, its sum and the
// payment part agree on whether there is a fine. The two stored outcomes are compared exactly,
// after trimming; a new kind of fine has to be added here and to the wording of VID_NAK1.
bool Filler::fineImposed() const
{
    const QString outcome = text(QStringLiteral("TIP_AD_PR")).trimmed();
    return outcome == u"Штраф" || outcome == u"Штраф с конфискацией";
}

// Rows and cells are numbered from 1, and fromRow lets a caller skip the heading. The cells are
// joined by line breaks, so the end of one cell and the start of the next cannot read as one
// token. Cells that cannot be read are skipped, and a fromRow past the last row gives empty text.
QString Filler::tableText(int table, int fromRow) const
{
    QStringList out;
    for (int r = fromRow; r <= doc_.rowCount(table); ++r)
        for (int c = 1; c <= doc_.cellCount(table, r); ++c) {
            QString t;
            if (doc_.cellText(table, r, c, &t))
                out << t;
        }
    return out.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- the companion row

QVariant Filler::deloValue(const QString& field) const
{
    if (!DataModule1)
        return {};
    db::Dataset& d = DataModule1->ds(QStringLiteral("OB_ADMDELO"));
    // The companion dataset may be closed, empty, without the field asked for, or standing on
    // another case. The comparison of its COD with the printed record's UNI is what keeps the
    // particulars of one case out of the documents of another. In each of these situations an
    // invalid value is returned, which delo() turns into empty text and deloDate() into no date.
    if (!d.isOpen() || d.recNo() < 0 || d.isEmpty() || !d.hasField(field) || !d.hasField(QStringLiteral("COD")) ||
        d.value(QStringLiteral("COD")).toLongLong() != value(QStringLiteral("UNI")).toLongLong())
        return {};
    return d.value(field);
}

// Dates come out in the documents' own form, since the variant's default text for a date would be
// a different one. Null and a missing companion row look the same to the caller, empty text; code
// that must tell a recorded value from none uses deloValue().
QString Filler::delo(const QString& field) const
{
    const QVariant v = deloValue(field);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return shortDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return shortDate(v.toDateTime().date());
    return v.toString();
}

// Only values typed as a date or a date with time are accepted. A date held as text gives no date
// here, although delo() would still print that text.
QDate Filler::deloDate(const QString& field) const
{
    const QVariant v = deloValue(field);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.typeId() == QMetaType::QDate ? v.toDate() : QDate();
}

// The order matters. resolutionPenalty() writes texts that themselves contain tokens, such as
// "fio_nak1" and "mest_j", and relies on caseWide() to fill them afterwards. parties() handles its
// longer tokens before caseWide() reaches the short "NOM1". payment() comes last and may remove
// tables, which would change the table numbers the earlier families use.
void Filler::caseFamilies()
{
    if (kind_.startsWith(QLatin1String("opred_")))
        determinations();
    parties();
    step();
    static const QStringList resolutionKinds{
        QStringLiteral("postanovl_nakaz_fl"), QStringLiteral("postanovl_nakaz_ul"), QStringLiteral("postanovl_prd_fl"),
        QStringLiteral("postanovl_prd_ul"),   QStringLiteral("izv_syd_pr_fl"),      QStringLiteral("izv_syd_pr_ul"),
        QStringLiteral("admpr_kvitan"),       QStringLiteral("uvedomlenie"),        QStringLiteral("predstavlen")};
    // Wider than the list of paymentKinds below: the notice, the representation and the
    // termination resolutions name the outcome and its dates but get no payee, codes or
    // instalments.
    if (resolutionKinds.contains(kind_))
        resolutionPenalty();
    if (kind_ == u"predstavlen")
        representation();
    caseWide();
    step();
    static const QStringList paymentKinds{QStringLiteral("admpr_kvitan"), QStringLiteral("postanovl_nakaz_fl"),
                                          QStringLiteral("postanovl_nakaz_ul"), QStringLiteral("izv_syd_pr_fl"),
                                          QStringLiteral("izv_syd_pr_ul")};
    if (paymentKinds.contains(kind_))
        payment();
}

// The result is printed in place of the identifier, so it is either the identifier itself or a
// sentence saying why there is none. A case without a number gives empty text, a number of five
// characters gives the message about length, and an empty answer from the builder is reported as a
// department code that does not fit. The builder gets the number only after both checks.
QString Filler::caseIdentifierText()
{
    const QString nom = text(QStringLiteral("NOM")).trimmed();
    if (nom.isEmpty())
        return {};
    if (nom.size() > 4)
        return QStringLiteral("не формируется: номер дела %1 длиннее 4 цифр").arg(nom);
    const QString id = docs::BuildPaymentIdentifier(text(QStringLiteral("ID_RAION")), nom, text(QStringLiteral("NOM_GOD")),
                                              docs::OffenderKindCode(text(QStringLiteral("LISO")).trimmed()),
                                              toInt(QStringLiteral("TYP_NADZOR")), regionPrefix());
    return id.isEmpty() ? QStringLiteral("не формируется: код подразделения не укладывается в 6 позиций") : id;
}

// ==================================================================== family 11: determinations

void Filler::determinations()
{
    // The month tokens are spelled unevenly in the blanks, with an underscore in the second and
    // third only, so they are listed instead of being composed from the number.
    static const char* const months[] = {"MESAGOD1", "MESAGOD_2", "MESAGOD_3", "MESAGOD4", "MESAGOD5"};
    for (int n = 1; n <= 5; ++n) {
        const QString f = QStringLiteral("OP_DAT_V%1").arg(n);
        const QDate d = date(f);
        put(f, shortDate(d));
        put(QStringLiteral("DEN%1").arg(n), dayOf(d));
        put(QString::fromLatin1(months[n - 1]), monthYearG(d));
    }
    // These dates come from the companion row, those of the loop above from the case itself,
    // although the field names look alike.
    for (int n = 1; n <= 5; ++n) {
        const QString f = QStringLiteral("OP_DAT_COPY%1").arg(n);
        const QDate d = deloDate(f);
        put(f, shortDate(d));
        // The space belongs to the value here: the blank has none between day and month, and
        // without a date no gap is left behind.
        put(QStringLiteral("DENCP%1").arg(n), d.isValid() ? dayOf(d) + QLatin1Char(' ') : QString());
        put(QStringLiteral("MESAGODCP%1").arg(n), monthYearG(d));
    }
    for (int n = 1; n <= 6; ++n)
        put(QStringLiteral("MEMO%1").arg(n), oneLine(delo(QStringLiteral("MEMO%1").arg(n))));
    section(QStringLiteral("Нарушения дела"), [&] {
        // The look-up is skipped when the blank has no place for its result. The return leaves
        // only this section's function, not the method.
        if (!contains(QStringLiteral("spisoknar01")) || value(QStringLiteral("UNI")).isNull())
            return;
        QStringList items;
        // The query comes before the put on purpose: when it fails, nothing has been written and
        // the token stays visible in the document.
        for (const Record& r : all(QStringLiteral("select NUM_PP, FULL_NAME_DOC, NAIMEN, MESTO_NAR from ADMP_NAR where "
                                                  "id_raion=:R and COD=:U order by NUM_PP"),
                                   {{QStringLiteral("R"), value(QStringLiteral("ID_RAION"))},
                                    {QStringLiteral("U"), value(QStringLiteral("UNI"))}}))
            items << violationText(r);
        put(QStringLiteral("spisoknar01"), items.join(QStringLiteral(", ")));
    });
}

// ==================================================================== family 12: parties

QString Filler::identityText(int kind, const QString& series, const QString& number, const QString& issuer,
                             const QString& issued)
{
    // A document recorded without any of its particulars is not printed; a
    // particular missing leaves out its label.
    if (series.trimmed().isEmpty() && number.trimmed().isEmpty() && issuer.trimmed().isEmpty() &&
        issued.trimmed().isEmpty())
        return {};
    // One error text serves both the series and the number. It does not stop the line from being
    // printed; it goes to the failures the user is told about.
    QString error;
    QString out = identityLabel(kind);
    if (!series.trimmed().isEmpty())
        out += QLatin1Char(' ') + docs::UnmaskDocumentField(series, &error);
    if (!number.trimmed().isEmpty())
        out += QStringLiteral(" № ") + docs::UnmaskDocumentField(number, &error);
    // The word "выдан" appears when either the issuer or the date is known. With all particulars
    // of kind 1 the line reads "Паспорт серия", the series, "№", the number, "выдан", the issuer
    // and the date with "г." directly after it.
    if (!issuer.trimmed().isEmpty() || !issued.trimmed().isEmpty()) {
        out += QStringLiteral(" выдан");
        if (!issuer.trimmed().isEmpty())
            out += QLatin1Char(' ') + issuer.trimmed();
        if (!issued.trimmed().isEmpty())
            out += QLatin1Char(' ') + issued.trimmed() + QStringLiteral("г.");
    }
    // The same message can arise for the offender's document and for the representative's; it is
    // listed once.
    if (!error.isEmpty() && !failures_.contains(error))
        failures_ << error;
    return out.trimmed();
}

void Filler::parties()
{
    // One row ties the token prefix of a person to the five-part set of companion fields behind
    // it. The numbering differs between the two sides: the tokens count from 1, while the fields
    // of the first person carry no number and those of the second end in 1, so SVIDET2_ reads
    // SVIDET_FAM1.
    struct Person {
        const char* prefix;
        const char* fam;
        const char* name;
        const char* ot;
        const char* adr;
    };
    static const Person persons[] = {
        {"SVIDET1_", "SVIDET_FAM", "SVIDET_NAME", "SVIDET_OT", "SVIDET_ADR"},
        {"SVIDET2_", "SVIDET_FAM1", "SVIDET_NAME1", "SVIDET_OT1", "SVIDET_ADR1"},
        {"POTERP1_", "POTERP_FAM", "POTERP_NAME", "POTERP_OT", "POTERP_ADR"},
        {"POTERP2_", "POTERP_FAM1", "POTERP_NAME1", "POTERP_OT1", "POTERP_ADR1"},
        {"PONAT1_", "PONAT_FAM", "PONAT_NAME", "PONAT_OT", "PONAT_ADR"},
        {"PONAT2_", "PONAT_FAM1", "PONAT_NAME1", "PONAT_OT1", "PONAT_ADR1"},
    };
    for (const Person& p : persons) {
        const QString pre = QString::fromLatin1(p.prefix);
        const QString fam = delo(QString::fromLatin1(p.fam)), name = delo(QString::fromLatin1(p.name)),
                      ot = delo(QString::fromLatin1(p.ot));
        // The longer tokens first: "…FULLNAME" holds "…NAME". A person not
        // recorded leaves the place empty.
        const bool nobody = fam.trimmed().isEmpty() && name.trimmed().isEmpty() && ot.trimmed().isEmpty();
        put(pre + QStringLiteral("FULLNAME"), nobody ? QString() : FullName(fam, name, ot));
        put(pre + QStringLiteral("FAM"), fam);
        put(pre + QStringLiteral("NAME"), name);
        put(pre + QStringLiteral("OT"), ot);
        put(pre + QStringLiteral("INIC"), initialsForm(fam, name, ot));
        put(pre + QStringLiteral("ADR"), delo(QString::fromLatin1(p.adr)));
    }
    put(QStringLiteral("NOM2"), delo(QStringLiteral("NOM_ZAPRET")));
    // One date of the printed record feeds three tokens, the whole date, its day, and its month
    // with year. The value is read from the case through date(), not from the companion row as
    // most of the surrounding fields are.
    struct Dated {
        const char* field;
        const char* full;
        const char* day;
        const char* month;
    };
    static const Dated dated[] = {{"ZAP_DAT_VR", "DAT_VR2", "DAT_VRDN2", "DAT_VRMS2"},
                                  {"ZAP_DAT_V", "DAT_V2", "DAT_VDN2", "DAT_VMS2"},
                                  {"DAT_PRTCL", "DAT_V3", "DAT_VDN3", "DAT_VMS3"}};
    for (const Dated& d : dated) {
        const QDate v = date(QString::fromLatin1(d.field));
        // "DAT_VDN2"/"DAT_VMS2" before "DAT_V2" would not matter; "DAT_VR2" before "DAT_V2" does not either.
        put(QString::fromLatin1(d.day), dayOf(v));
        put(QString::fromLatin1(d.month), monthYearG(v));
        put(QString::fromLatin1(d.full), shortDate(v));
    }
    put(QStringLiteral("OBYASN"), oneLine(delo(QStringLiteral("OBYASN"))));
    put(QStringLiteral("#TL1#"), delo(QStringLiteral("TEL")));
    put(QStringLiteral("NOM_REG_SVED"), delo(QStringLiteral("NOM_REG_SVED")));
    put(QStringLiteral("ORGAN_REG"), delo(QStringLiteral("ORGAN_REG")));
    put(QStringLiteral("NAIM_BANK"), delo(QStringLiteral("NAIM_BANK")));
    // The longer token goes first here as well, because its name ends in the shorter one. Both
    // show the same field, this one brought to a single line.
    put(QStringLiteral("FIZ_GRAGDANST"), oneLine(delo(QStringLiteral("GRAGDANST"))));
    put(QStringLiteral("GRAGDANST"), delo(QStringLiteral("GRAGDANST")));
    put(QStringLiteral("PREDST_DATR"), delo(QStringLiteral("PREDST_DAT_R")));
    put(QStringLiteral("#MESTO_ROGD_2#"), delo(QStringLiteral("PREDST_MESTO_ROGD")));
    put(QStringLiteral("PREDST_MEST_JIT"), delo(QStringLiteral("PREDST_MEST_JIT")));
    put(QStringLiteral("PREDST_POLNOMOCH_DOC"), oneLine(delo(QStringLiteral("POLNOMOCH_DOC"))));
    // A document recorded by kind, series and number is composed by identityText(). Without a
    // kind, or with kind 15, the free-text description is printed instead. Null and invalid are
    // tested separately because the value is invalid, not merely null, when no companion row
    // stands on the case.
    put(QStringLiteral("PREDST_LICHNOST_DOC"),
        !deloValue(QStringLiteral("PRED_VID_DOC")).isNull() && deloValue(QStringLiteral("PRED_VID_DOC")).isValid() &&
                deloValue(QStringLiteral("PRED_VID_DOC")).toInt() != 15
            ? identityText(deloValue(QStringLiteral("PRED_VID_DOC")).toInt(), delo(QStringLiteral("PRED_SERIAY_DOC")),
                           delo(QStringLiteral("PRED_NOM_DOC")), delo(QStringLiteral("PRED_KEM_VIDAN")),
                           delo(QStringLiteral("PRED_DAT_VIDACHI")))
            : oneLine(delo(QStringLiteral("LICHNOST_DOC"))));
    put(QStringLiteral("PREDST_DOLG"), delo(QStringLiteral("DOLG_PREDST")));
    put(QStringLiteral("DOLG1"), text(QStringLiteral("DOLG")));
    put(QStringLiteral("ZARP_NAK"), trimDecimal(text(QStringLiteral("ZARP_NAK"))));
    // A recorded kind other than 15 wins. Otherwise the free text stands in for the identity
    // document only in cases dated before the cut-off; in later ones DOCUMENT_NAK stays empty and
    // the free text is printed through #DOP_INF_NAK# alone. The validity test is needed because an
    // invalid QDate compares as earlier than any valid one, which would make an undated case count
    // as an old one.
    QString document;
    if (!value(QStringLiteral("VID_DOC")).isNull() && value(QStringLiteral("VID_DOC")).isValid() &&
        toInt(QStringLiteral("VID_DOC")) != 15)
        document = identityText(toInt(QStringLiteral("VID_DOC")), text(QStringLiteral("SERIAY_DOC")),
                                text(QStringLiteral("NOM_DOC")), text(QStringLiteral("KEM_VIDAN")),
                                text(QStringLiteral("DAT_VIDACHI")));
    else if (date(QStringLiteral("DAT_V")).isValid() && date(QStringLiteral("DAT_V")) < QDate(2014, 2, 1))
        document = oneLine(text(QStringLiteral("DOCUMENT_NAK")));
    put(QStringLiteral("#DOP_INF_NAK#"), oneLine(text(QStringLiteral("DOCUMENT_NAK"))));
    put(QStringLiteral("DOCUMENT_NAK"), document);
    hearingPlace();
    put(QStringLiteral("MEST_RASSM_DAT"), delo(QStringLiteral("MEST_R_DAT")));
    section(QStringLiteral("Статья прекращения"), [&] {
        QString article;
        // The article carries its own trailing space, so a case without an article of termination
        // leaves neither the article nor a gap in the sentence. The token is filled in both
        // situations.
        if (!delo(QStringLiteral("PREKR_COD_N")).isEmpty()) {
            const Record r = one(QStringLiteral("select NAME from AGS_ST where COD=:C"),
                                 {{QStringLiteral("C"), deloValue(QStringLiteral("PREKR_COD_N"))}});
            article = shortArticle(r.text(QStringLiteral("NAME"))).trimmed() + QLatin1Char(' ');
        }
        put(QStringLiteral("STATYP"), article);
    });
    protocolViolations();
}

// Called by parties() and again by caseWide(). Both calls read the same companion fields, so the
// second cannot bring in a different text. The first token joins authority and address, the second
// holds the address alone.
void Filler::hearingPlace()
{
    put(QStringLiteral("MEST_RASSM_ADR1"),
        delo(QStringLiteral("OP_AGS_VEDOM")).trimmed() + QLatin1Char(' ') + delo(QStringLiteral("MEST_RASSM_ADR")).trimmed());
    put(QStringLiteral("MEST_RASSM_ADR2"), delo(QStringLiteral("MEST_RASSM_ADR")).trimmed());
    put(QStringLiteral("SUD_FIO1"), delo(QStringLiteral("OP_AGS_FIO_VED")));
}

void Filler::protocolViolations()
{
    // Where the violations go depends on the blank: the number of the table, the row the first
    // violation is written to, and whether only the violations listed in the case are printed. The
    // numbers describe the layout of the blank files, so a table or row inserted above the list in
    // a blank requires a change here.
    struct Layout {
        const char* kind;
        int table;
        int row;
        bool listed;
    };
    static const Layout layouts[] = {{"protocol_na_fl", 4, 21, false},
                                     {"protocol_na_ul", 3, 28, false},
                                     {"protocol_vp_fl", 4, 15, true},
                                     {"protocol_vp_ul", 4, 25, true}};
    const Layout* l = nullptr;
    for (const Layout& x : layouts)
        if (kind_ == QLatin1String(x.kind))
            l = &x;
    // For the other case kinds nothing is touched, and this matters: "spisoknar01" has already
    // been filled by determinations() or is still to be filled by resolutionPenalty(), and an
    // empty put from here would wipe out the latter's place.
    if (!l || value(QStringLiteral("UNI")).isNull() || value(QStringLiteral("ID_RAION")).isNull())
        return;
    section(QStringLiteral("Нарушения протокола"), [&] {
        QString sql = QStringLiteral("select NUM_PP, FULL_NAME_DOC, NAIMEN, MESTO_NAR from ADMP_NAR where id_raion=:R "
                                     "AND COD=:U");
        Params params{{QStringLiteral("R"), value(QStringLiteral("ID_RAION"))},
                      {QStringLiteral("U"), value(QStringLiteral("UNI"))}};
        // The "vp" protocols cover only the violations whose numbers are stored in NARUH; the
        // other two take all violations of the case.
        if (l->listed) {
            const QString list = delo(QStringLiteral("NARUH"));
            if (list.isEmpty())
                return;
            bool ok = false;
            const QList<int> numbers = violationNumbers(list, &ok);
            // An unreadable list must not fall through to the query without its restriction, which
            // would print all violations of the case. It is reported with its text and the section
            // ends.
            if (!ok) {
                failures_ << QStringLiteral("Нарушения протокола: список нарушений \"") + list +
                                 QStringLiteral("\" не читается, нарушения не выведены");
                return;
            }
            QStringList marks;
            // The list is bound number by number, with the names in the SQL and in the parameters
            // made from the same index: "(12, 15)" becomes "UNI IN (:N0,:N1)" with N0 = 12 and N1
            // = 15. The list cannot be empty here, since the shape check asks for at least one
            // number.
            for (int i = 0; i < numbers.size(); ++i) {
                marks << QStringLiteral(":N%1").arg(i);
                params.emplace_back(QStringLiteral("N%1").arg(i), numbers[i]);
            }
            sql += QStringLiteral(" AND UNI IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        const std::vector<Record> rows = all(sql + QStringLiteral(" ORDER BY NUM_PP"), params);
        QStringList texts, lines;
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString t = violationText(rows[i]);
            // The blank already has the row for the first violation, so a row is added only from
            // the second one on, and before it is written to. Three violations in protocol_na_fl
            // stand in rows 21, 22 and 23.
            if (i > 0)
                office::AddTableRow(l->table);
            office::SetRowText(l->table, l->row + int(i), fieldText(t));
            texts << t;
            lines << QStringLiteral("- ") + t + QStringLiteral(";\r");
        }
        // Besides the table, the blank may carry the list in running text: one token takes it as a
        // single sentence parted by semicolons, the other as one dashed line per violation.
        put(QStringLiteral("#spisoknar_strok#"), texts.join(QStringLiteral("; ")));
        put(QStringLiteral("spisoknar01"), lines.join(QString()));
    });
}

// ==================================================================== family 13: resolution and penalty

void Filler::resolutionPenalty()
{
    // Two dates drive this part: the day the resolution was made and the day it was handed over.
    // The later deadlines are counted from the second, and while it is missing they print as empty
    // text.
    const QDate post = date(QStringLiteral("DAT_POST"));
    const QDate handed = date(QStringLiteral("DAT_VR_POST"));
    put(QStringLiteral("DAT_POST1"), shortDate(post));
    put(QStringLiteral("DAT_PDN1"), dayOf(post));
    put(QStringLiteral("DAT_PMS1"), monthYearG(post));
    put(QStringLiteral("DAT_POST2"), shortDate(handed));
    put(QStringLiteral("DAT_PDN2"), dayOf(handed));
    put(QStringLiteral("DAT_PMS2"), monthYearG(handed));
    // Ten days first, then a calendar month. Handed over on 25 March this gives 4 April and then 4
    // May. The order matters at the end of a month: 21 January gives 31 January, and addMonths()
    // then settles on the last day of February.
    const QDate month = handed.isValid() ? handed.addDays(10).addMonths(1) : QDate();
    put(QStringLiteral("DAT_PDN3"), dayOf(month));
    put(QStringLiteral("DAT_PMS3"), monthYearG(month));
    const QDate due = dueDate46(handed);
    put(QStringLiteral("DAT_PDN4"), dayOf(due));
    put(QStringLiteral("DAT_PMS4"), monthYearG(due));
    // A resolution not numbered yet prints no number ("0000" would be one).
    const QString number = text(QStringLiteral("NUM_POST")).trimmed();
    // The number is padded to four digits and brings its own space, so 57 prints as "0057 " and a
    // missing number leaves no gap.
    put(QStringLiteral("NOM3"), number.isEmpty() ? QString() : rutext::PadLeftZeros(number, 4) + QLatin1Char(' '));
    // The text put here is itself a piece of blank with tokens and optional parts, which
    // caseWide() fills later; run after caseWide(), it would stay unfilled in the document. A
    // legal entity is described by its INN and bank details, any other offender by date and place
    // of birth and the place of work. An item without a value goes together with its comma.
    putBlankText(QStringLiteral("INFO1"), text(QStringLiteral("LISO")).trimmed() == u"Юридическое лицо"
                                              ? QStringLiteral("fio_nak1{{, mest_j}}{{, инн:inn}}{{, р/c:rekv_bank}}")
                                              : QStringLiteral("fio_nak1{{, mest_j}}{{, dat_r1}}{{, #mesto_rogd_1#}}"
                                                               "{{, mest_rab_nak}}"));
    // The penalty in the sentence's own case; a fine with its amount when one
    // is recorded, the amount's words a part of the blank's that goes when it
    // is not. A decision imposing no penalty names none.
    const QString outcome = text(QStringLiteral("TIP_AD_PR")).trimmed();
    const bool fine = fineImposed();
    // The inserted text holds SUMMA1 and SUMMA2, so this has to come before those two are filled
    // further down. With an amount of 2000 the sentence reads "штрафа в размере 2000" with the
    // words in brackets; with no amount just "штрафа".
    if (fine)
        putBlankText(QStringLiteral("VID_NAK1"),
                     fieldText(QStringLiteral("штрафа")) + QStringLiteral("{{ в размере SUMMA1 (SUMMA2)}}") +
                         (outcome == u"Штраф с конфискацией" ? fieldText(QStringLiteral(" с конфискацией")) : QString()));
    else
        put(QStringLiteral("VID_NAK1"), penaltyGenitive(outcome));
    for (const char* f : {"IZYAT_VEHI", "AREST_VEHI", "DOKAZAT_VEHI", "IZDERG_VEHI"})
        put(QString::fromLatin1(f), oneLine(delo(QString::fromLatin1(f))));
    // A sum belongs to a fine only.
    const QString amount = fine ? trimDecimal(text(QStringLiteral("SUMMA"))) : QString();
    put(QStringLiteral("SUMMA1"), amount);
    bool whole = false;
    const qint64 roubles = amount.toLongLong(&whole);
    // Only a whole number of roubles is put into words. An amount such as "500,50" does not
    // convert to an integer, so the figures are repeated in place of the words, and an empty
    // amount stays empty, which lets the optional part around it vanish.
    put(QStringLiteral("SUMMA2"), whole && !amount.contains(QLatin1Char(',')) ? rutext::RublesInWords(roubles) : amount);

    static const QStringList withViolations{QStringLiteral("postanovl_nakaz_ul"), QStringLiteral("postanovl_nakaz_fl"),
                                            QStringLiteral("predstavlen")};
    if (withViolations.contains(kind_) && !value(QStringLiteral("UNI")).isNull())
        section(QStringLiteral("Нарушения постановления"), [&] {
            // The violations are reached through the case rows whose NUM_UNI is this case's UNI,
            // not by the UNI directly, so those of all rows joined under that number are gathered.
            // The condition on B in the where clause also means that violations without such a
            // case row do not appear, in spite of the left join.
            const std::vector<Record> rows = all(
                QStringLiteral("select A.NUM_PP, A.FULL_NAME_DOC, A.NAIMEN, A.MESTO_NAR from ADMP_NAR A left join "
                               "OB_ADMPR B on A.ID_RAION=B.ID_RAION and A.COD=B.UNI where B.id_raion=:R and "
                               "B.NUM_UNI=:U order by A.NUM_PP"),
                {{QStringLiteral("R"), value(QStringLiteral("ID_RAION"))}, {QStringLiteral("U"), value(QStringLiteral("UNI"))}});
            // The representation's table 3 is its own list, column by column (family 14): rows written
            // here too would stand empty below it.
            const bool tableRows = kind_ != u"predstavlen";
            QStringList items, lines;
            for (size_t k = 0; k < rows.size(); ++k) {
                // The rows are numbered by their position in the result and not by NUM_PP, so the
                // printed list runs 1, 2, 3 even when the stored numbers have gaps or repeat. The
                // place of the violation is left out here; the running-text form in items includes
                // it.
                const QString row = oneLine(QString::number(k + 1) + QStringLiteral(". ") +
                                            rows[k].text(QStringLiteral("NAIMEN")) + QLatin1Char('(') +
                                            rows[k].text(QStringLiteral("FULL_NAME_DOC")) + QLatin1Char(')'));
                // Row 1 is the heading and row 2 is already in the blank, so the k-th record,
                // counted from 0, goes into row 2 + k and a new row is needed only for k above 0.
                if (k > 0 && tableRows)
                    office::AddTableRow(3);
                if (tableRows)
                    office::SetRowText(3, 2 + int(k), fieldText(row));
                items << violationText(rows[k]);
                lines << QStringLiteral("- ") + row + QStringLiteral(";\r");
            }
            put(QStringLiteral("#spisoknar_strok#"), items.join(QStringLiteral(", ")));
            put(QStringLiteral("spisoknar01"), lines.join(QString()));
            // No violations: the table they go into, holding nothing below its heading, is not printed.
            if (tableRows && rows.empty() && doc_.rowCount(3) > 1 && tableText(3, 2).trimmed().isEmpty())
                doc_.removeTable(3);
        });
    if (kind_ != u"admpr_kvitan") {
        // "IND_DOC1" and the other receipts' identifiers are the payment's own.
        putToken(QStringLiteral("IND_DOC"), fine ? caseIdentifierText() : QString());
    }
}

// ==================================================================== family 14: representation

void Filler::representation()
{
    section(QStringLiteral("Представление"), [&] {
        const Record r = one(QStringLiteral("select A.DAT_S from OB_PRED A where A.id_raion=:R and A.COD_IDENT=:C and "
                                            "A.N_ADM=:N"),
                             {{QStringLiteral("R"), value(QStringLiteral("ID_RAION"))},
                              {QStringLiteral("C"), text(QStringLiteral("COD_IDENT"))},
                              {QStringLiteral("N"), value(QStringLiteral("NOM"))}});
        const QDate d = r.date(QStringLiteral("DAT_S"));
        put(QStringLiteral("D_PRSTV1"), dayOf(d));
        put(QStringLiteral("D_PRSTMS1"), monthYearG(d, QStringLiteral("  ")));
        put(QStringLiteral("D_PRST1"), shortDate(d));
    });
    // Without an inspection the date tokens above are still filled, but the list of violations is
    // left alone.
    if (value(QStringLiteral("UNI")).isNull() || value(QStringLiteral("UNI_PROVERKA")).isNull())
        return;
    section(QStringLiteral("Нарушения представления"), [&] {
        const auto rows = all(QStringLiteral("select NUM_PP, FULL_NAME_DOC, NAIMEN from ADMP_NAR where id_raion=:R and "
                                             "COD=:U order by NUM_PP"),
                              {{QStringLiteral("R"), value(QStringLiteral("ID_RAION"))},
                               {QStringLiteral("U"), value(QStringLiteral("UNI"))}});
        // Unlike the resolution's table, this one keeps the stored NUM_PP in its first column and
        // gives the violation and the document a column each.
        writeList(3, rows, 1, [](const Record& r) {
            return QStringList{r.text(QStringLiteral("NUM_PP")), oneLine(r.text(QStringLiteral("NAIMEN"))),
                               r.text(QStringLiteral("FULL_NAME_DOC"))};
        });
    });
}

// ==================================================================== family 15: case-wide

void Filler::caseWide()
{
    // The act and the prescription are looked up in the same way, so one loop serves both. The
    // table name is joined into the SQL, which is possible only because it comes from the two
    // literals in this list; the values go in as parameters.
    section(QStringLiteral("Акт и предписание"), [&] {
        for (auto [table, what, shortToken, fullToken] :
             {std::tuple{"OB_ACT", "акт № ", "#NOM_DAT_ACT#", "#NOM_DAT_ACT_FULL#"},
              std::tuple{"OB_PREDP", "предписание № ", "#NOM_DAT_PREDP#", "#NOM_DAT_PREDP_FULL#"}}) {
            QString s, f;
            // Both texts start out empty and are put in any case, so a case without an inspection,
            // or an inspection without the document, prints nothing in these places.
            if (!value(QStringLiteral("UNI_PROVERKA")).isNull()) {
                const Record r = one(QStringLiteral("select A.DAT, A.BLANC_NOM as NOM from ") + QString::fromLatin1(table) +
                                         QStringLiteral(" A where A.UNI_PROVERKA=:P and A.ID_RAION=:R and A.COD_IDENT=:C"),
                                     {{QStringLiteral("P"), value(QStringLiteral("UNI_PROVERKA"))},
                                      {QStringLiteral("R"), value(QStringLiteral("ID_RAION"))},
                                      {QStringLiteral("C"), text(QStringLiteral("COD_IDENT"))}});
                if (r.found()) {
                    const QDate d = r.date(QStringLiteral("DAT"));
                    // For number 15 of 5 March the short form ends in the full numeric date with
                    // "05.03.", while the long form below it reads "акт № 15 от 5 марта" followed
                    // by the year and "г.".
                    s = QString::fromUtf8(what) + r.text(QStringLiteral("NOM")) + QStringLiteral(" от ") + shortDate(d);
                    f = QString::fromUtf8(what) + r.text(QStringLiteral("NOM")) + QStringLiteral(" от ") + dayOf(d) +
                        QLatin1Char(' ') + rutext::MonthNameRu(true, d) + QLatin1Char(' ') +
                        (d.isValid() ? QString::number(d.year()) : QString()) + QStringLiteral("г.");
                }
            }
            put(QString::fromLatin1(fullToken), f);
            put(QString::fromLatin1(shortToken), s);
        }
    });
    put(QStringLiteral("#NUM_ISH_SSP#"), text(QStringLiteral("NUM_ISH_SSP")));
    const QDate prinud = date(QStringLiteral("DAT_PRINUD"));
    put(QStringLiteral("#DAT_PRINUD#"), shortDate(prinud));
    put(QStringLiteral("#D_PR#"), dayOf(prinud));
    put(QStringLiteral("#MESGOD_PR#"), monthYearG(prinud));
    put(QStringLiteral("#FACT_J#"), text(QStringLiteral("FACT_J")));
    const QString fam = text(QStringLiteral("FIO_NAK")), name = text(QStringLiteral("NAK_NAME")),
                  otch = text(QStringLiteral("NAK_OTCH"));
    // This token, MEST_J, DAT_R1, #MESTO_ROGD_1#, MEST_RAB_NAK, INN and REKV_BANK may stand in the
    // document only because resolutionPenalty() wrote them there through INFO1. Removing one of
    // these puts as unused by a blank would leave its name visible in the resolutions.
    put(QStringLiteral("FIO_NAK1"), FullName(fam, name, otch));
    put(QStringLiteral("FIO_NAK2"), initialsForm(fam, name, otch));
    put(QStringLiteral("#MESTO_ROGD_1#"), delo(QStringLiteral("MESTO_ROGD")));
    put(QStringLiteral("MEST_J"), text(QStringLiteral("MEST_J")));
    put(QStringLiteral("DAT_R1"), shortDate(date(QStringLiteral("DAT_R"))));

    section(QStringLiteral("Статьи КоАП"), [&] {
        QString list;
        int count = 0;
        // The list is gathered only for a case that has both an article and NOM1. Otherwise it
        // stays empty with a count of zero, and the single article is handled separately below.
        if (!value(QStringLiteral("COD_N")).isNull() && !value(QStringLiteral("NOM1")).isNull()) {
            for (const Record& r :
                 all(QStringLiteral("select NAME from AGS_ST where COD in (select COD_N from OB_ADMPR where NUM_UNI=:U "
                                    "and ID_RAION=:R) order by ST"),
                     {{QStringLiteral("U"), value(QStringLiteral("UNI"))},
                      {QStringLiteral("R"), value(QStringLiteral("ID_RAION"))}})) {
                list += shortArticle(r.text(QStringLiteral("NAME")));
                // Trimming before the comma is added removes spaces at the end of the stored name,
                // which would otherwise stand in front of the comma. The separator after the last
                // article is cut off once the loop is done.
                list = list.trimmed() + QStringLiteral(", ");
                ++count;
            }
            if (list.endsWith(QStringLiteral(", ")))
                list.chop(2);
        }
        // This token takes in the letter and the space in front of "statya", so it has to be
        // handled before the bare "statya" further down, which would match inside it. With no list
        // it is left as it is, and the later put fills the word with the case's own article.
        if (!list.isEmpty())
            put(QStringLiteral("е statya"), QStringLiteral("е ") + list);
        put(QStringLiteral("#statyi#"), list);
        // The token includes the space before it, so with a single article the reference
        // disappears without leaving a double space. It is printed from two articles on, that is
        // when several were found under the same case number.
        put(QStringLiteral(" #sovok#"), count >= 2 ? QStringLiteral(" ст.4.4 КоАП РФ,") : QString());
        QString own;
        if (!value(QStringLiteral("COD_N")).isNull()) {
            const Record r = one(QStringLiteral("select NAME from AGS_ST where COD=:C"),
                                 {{QStringLiteral("C"), value(QStringLiteral("COD_N"))}});
            own = shortArticle(r.text(QStringLiteral("NAME"))).trimmed() + QLatin1Char(' ');
        }
        put(QStringLiteral("statya"), own);
    });

    const QString pf = delo(QStringLiteral("PREDST_FAM")).trimmed(), pn = delo(QStringLiteral("PREDST_NAME")).trimmed(),
                  po = delo(QStringLiteral("PREDST_OT")).trimmed();
    put(QStringLiteral("ZAK_PRED_FIO1"), pf.isEmpty() ? QString() : FullName(pf, pn, po));
    put(QStringLiteral("ZAK_PRED_FIO2"), initialsForm(pf, pn, po));
    // When no representative is recorded, the offender takes the place in the #FIO_PRED_...#
    // tokens, so these blanks name whoever takes part in person. The ZAK_PRED_FIO tokens above
    // have no such fallback and stay empty. The surname alone decides which of the two it is.
    if (!pf.isEmpty()) {
        put(QStringLiteral("#FIO_PRED_1#"), FullName(pf, pn, po));
        put(QStringLiteral("#FIO_PRED_2#"), initialsForm(pf, pn, po));
    } else {
        put(QStringLiteral("#FIO_PRED_1#"), FullName(fam, name, otch));
        put(QStringLiteral("#FIO_PRED_2#"), initialsForm(fam, name, otch));
    }
    hearingPlace();
    put(QStringLiteral("MEST_RAB_NAK"), text(QStringLiteral("MEST_RAB_NAK")));
    put(QStringLiteral("REKV_BANK"), delo(QStringLiteral("REKV_BANK")));
    put(QStringLiteral("INN"), delo(QStringLiteral("INN")));
    const QDate datV = date(QStringLiteral("DAT_V")), datVr = date(QStringLiteral("DAT_VR"));
    put(QStringLiteral("DAT_VRDN1"), dayOf(datVr));
    put(QStringLiteral("DAT_VRMS1"), monthYearG(datVr, QStringLiteral("    ")));
    put(QStringLiteral("DAT_VR1"), shortDate(datVr));
    put(QStringLiteral("DAT_VDN1"), dayOf(datV));
    put(QStringLiteral("DAT_VMS1"), monthYearG(datV, QStringLiteral("    ")));
    put(QStringLiteral("DAT_V1"), shortDate(datV));

    section(QStringLiteral("Кто рассмотрел дело"), [&] {
        const QString kem = text(QStringLiteral("KEM_W_PR")).trimmed();
        QString f1, d, f2;
        if (!kem.isEmpty()) {
            // KEM_W_PR is matched against the TMP column of FIO. With a match the short form, the
            // position and the full name come from that row; without one the stored text is
            // printed in both name places and the position stays empty, so the document still
            // names the official.
            const Record r = one(QStringLiteral("select TMP, DOLG, FAM, NAME, OTCH from FIO where TMP=:T"),
                                 {{QStringLiteral("T"), kem}});
            if (r.found()) {
                f1 = r.text(QStringLiteral("TMP"));
                d = r.text(QStringLiteral("DOLG"));
                f2 = FullName(r.text(QStringLiteral("FAM")), r.text(QStringLiteral("NAME")), r.text(QStringLiteral("OTCH")));
            } else {
                f1 = f2 = kem;
            }
        }
        put(QStringLiteral("KEM_W_PRF1"), f1);
        put(QStringLiteral("KEM_W_PRD"), d);
        put(QStringLiteral("KEM_W_PRF2"), f2);
    });

    // Each row gives the nominative, the genitive and the dative of one status. The rows must stay
    // in the order of the statuses list below, because the position found there is used as the row
    // number here.
    static const char* const forms[][3] = {
        {"индивидуальный предприниматель", "индивидуального предпринимателя", "индивидуальному предпринимателю"},
        {"юридическое лицо", "юридического лица", "юридическому лицу"},
        {"должностное лицо", "должностного лица", "должностному лицу"},
        {"гражданин(ка)", "гражданина(ку)", "гражданину(ке)"}};
    static const QStringList statuses{QStringLiteral("Индивид. предпр."), QStringLiteral("Юридическое лицо"),
                                      QStringLiteral("Должностное лицо"), QStringLiteral("Гражданское лицо")};
    // A status not in the list gives -1. The three puts test for that before indexing, and their
    // tokens receive empty text.
    const int s = statuses.indexOf(text(QStringLiteral("LISO")).trimmed());
    put(QStringLiteral("LISO"), s < 0 ? QString() : QString::fromUtf8(forms[s][0]));
    put(QStringLiteral("LISA"), s < 0 ? QString() : QString::fromUtf8(forms[s][1]));
    put(QStringLiteral("LISY"), s < 0 ? QString() : QString::fromUtf8(forms[s][2]));

    QString nadzor, bez;
    // The number selects two phrases that go into different sentences of the blanks, the kind of
    // supervision and the field of safety. A number outside 1 to 3 leaves both empty.
    switch (toInt(QStringLiteral("TYP_NADZOR"))) {
    case 1:
        nadzor = QStringLiteral("в области федерального государственного пожарного надзора");
        bez = QStringLiteral("пожарной безопасности");
        break;
    case 2:
        nadzor = QStringLiteral("государственного надзора в области гражданской обороны");
        bez = QStringLiteral("в области гражданской обороны");
        break;
    case 3:
        nadzor = QStringLiteral("государственного надзора в области защиты населения територий от черезвучайных "
                                "ситуаций природного и техногенного характера");
        bez = QStringLiteral("в области защиты населения територий от черезвучайных ситуаций природного и техногенного "
                             "характера");
        break;
    default:
        break;
    }
    put(QStringLiteral("TYP_NADZOR"), nadzor);
    put(QStringLiteral("TYP_BEZ"), bez);
    const QDate post = date(QStringLiteral("DAT_POST"));
    // Ten days counted from the date of the resolution, so 25 March gives 4 April.
    // resolutionPenalty() counts its ten days from the handing over instead, and the two results
    // may differ.
    const QDate force = post.isValid() ? post.addDays(10) : QDate();
    put(QStringLiteral("DAT_POSTS"), shortDate(force));
    put(QStringLiteral("DAT_PDNS"), dayOf(force));
    put(QStringLiteral("DAT_PMSS"), monthYearG(force, QStringLiteral("    ")));
    put(QStringLiteral("OGRN"), delo(QStringLiteral("OGRN")));
    // The case number last: "NOM1" would otherwise eat the start of longer tokens.
    put(QStringLiteral("NOM1"), text(QStringLiteral("NOM")) + QLatin1Char(' '));
}

// ==================================================================== family 16: payment

void Filler::copyReceiptPerInstalment()
{
    // The receipt is the table holding the amount; a blank without one is filled as it is.
    const int receipt = doc_.findTable(QStringLiteral("SUMMA3"));
    // The renaming below is done only when the copies exist. On a blank without the table, or when
    // it could not be repeated, the tokens keep their number 1 spelling and payment() fills them
    // in place.
    if (receipt == 0 || !doc_.repeatTable(receipt, kInstalments))
        return;
    // Copy k (from 0) is the k-th instalment: its due date, its identifier,
    // and the last one the rest of the fine.
    for (int k = 0; k < kInstalments; ++k) {
        // The copies stand one after another from the original's place, so copy k is table receipt
        // + k. Each change is limited to its own table, since all copies start with identical
        // tokens.
        const int table = receipt + k;
        auto rename = [&](const QString& from, const QString& to) {
            if (from != to)
                doc_.replaceInTable(table, from, to, office::Docx::WholeToken);
        };
        // The first copies show the equal part and the last one the remainder, which instalments()
        // computes separately. This has to happen before payment() fills SUMMA3, or the last
        // receipt would show the equal part as well.
        rename(QStringLiteral("SUMMA3"), k == kInstalments - 1 ? QStringLiteral("SUMMA4") : QStringLiteral("SUMMA3"));
        rename(QStringLiteral("DAT_POS1"), QStringLiteral("DAT_POS%1").arg(k));
        // The day token again runs one ahead: in the second copy, k = 1, it becomes #DAT_POS_D2#,
        // while the tokens for date, month, year and identifier keep the number 1.
        rename(QStringLiteral("#DAT_POS_D1#"), QStringLiteral("#DAT_POS_D%1#").arg(k + 1));
        rename(QStringLiteral("#DAT_POSMS1#"), QStringLiteral("#DAT_POSMS%1#").arg(k));
        rename(QStringLiteral("#DAT_POSY1#"), QStringLiteral("#DAT_POSY%1#").arg(k));
        rename(QStringLiteral("IND_DOC1"), QStringLiteral("IND_DOC%1").arg(k));
    }
}

// Three courses are possible: no fine, which empties the payment part; a fine paid at once; and a
// fine by instalments, marked by a date in OP_DAT_V7. The payee, the codes and the identifier are
// filled alike in the last two.
void Filler::payment()
{
    if (!fineImposed()) {
        // Nothing to pay: the payment part says nothing, and a table that holds
        // nothing else (the payee's particulars) is not printed.
        std::vector<int> tables;
        // The tables are noted before the tokens are emptied, because afterwards there is no token
        // left to recognise them by. The break lists a table once even when it holds several of
        // the three tokens.
        for (int t = 1; t <= doc_.tableCount(); ++t)
            for (const QString& token : {QStringLiteral("BANK_POLUCH"), QStringLiteral("KBK"), QStringLiteral("SUMMA3")})
                if (tableText(t, 1).contains(token, Qt::CaseInsensitive)) {
                    tables.push_back(t);
                    break;
                }
        for (const QString& token : paymentTokens())
            put(token, QString());
        // Removal goes from the last table to the first, so the numbers of the tables still
        // waiting are not shifted by it.
        for (auto t = tables.rbegin(); t != tables.rend(); ++t)
            if (onlyEmptyFields(tableText(*t, 1)))
                doc_.removeTable(*t);
        return;
    }
    const bool plan = !value(QStringLiteral("OP_DAT_V7")).isNull() && value(QStringLiteral("OP_DAT_V7")).isValid();
    const QString amount = trimDecimal(text(QStringLiteral("SUMMA")));
    // Only the receipt is copied and shows the parts. Another document with an instalment plan
    // takes the second branch and names the whole fine, while its dates still follow the plan at
    // the end of the method.
    if (plan && kind_ == u"admpr_kvitan") {
        // Copying comes before any payment token is filled, so that each copy can receive its own
        // sum, date and identifier.
        copyReceiptPerInstalment();
        const Instalments i = instalments(rutext::ParseAmountKopecks(amount));
        auto money = [](qint64 kopecks) {
            // The kopecks are padded to two digits before trimming: 16605 must read "166,05",
            // since without the zero it would become "166,5", a different sum.
            return trimDecimal(QString::number(kopecks / 100) + QLatin1Char(',') +
                               QStringLiteral("%1").arg(kopecks % 100, 2, 10, QLatin1Char('0')));
        };
        put(QStringLiteral("SUMMA4"), i.valid ? money(i.last) : QString());
        put(QStringLiteral("SUMMA3"), i.valid ? money(i.part) : QString());
    } else {
        put(QStringLiteral("SUMMA3"), amount);
    }
    const int department = toInt(QStringLiteral("ID_RAION"));
    section(QStringLiteral("Реквизиты получателя"), [&] {
        // The department's own payee; the lowest row of any when it has none.
        Record r = one(QStringLiteral("select first 1 * from OB_BANK A where A.ID_RAION=:R order by A.COD"),
                       {{QStringLiteral("R"), department}});
        if (!r.found())
            r = one(QStringLiteral("select first 1 * from OB_BANK A order by A.COD"), {});
        put(QStringLiteral("BANK_POLUCH"), r.text(QStringLiteral("NAME_B")));
        put(QStringLiteral("ZEMK_NAIM"), r.text(QStringLiteral("NAME")));
        put(QStringLiteral("INP"), r.text(QStringLiteral("INN")));
        put(QStringLiteral("BIKB"), r.text(QStringLiteral("BIK")));
        put(QStringLiteral("SCHEB"), r.text(QStringLiteral("SCHET_B")));
        put(QStringLiteral("SCHEP"), r.text(QStringLiteral("NOMSHET")));
        put(QStringLiteral("KPB"), r.text(QStringLiteral("KPP")));
    });
    step();
    section(QStringLiteral("ОКАТО подразделения"), [&] {
        const Record r = one(QStringLiteral("select A.OKATO from DISP_RAION A where A.COD=:R"),
                             {{QStringLiteral("R"), department}});
        put(QStringLiteral("OKATO"), r.text(QStringLiteral("OKATO")));
        put(QStringLiteral("OKTMO"), r.text(QStringLiteral("OKATO")));
    });
    step();
    section(QStringLiteral("КБК статьи"), [&] {
        // An article may have several rows here. One is taken, that with the highest ID_RAION.
        const Record r = one(QStringLiteral("select first 1 KBK from AGS_ST_KBK where COD=:C order by ID_RAION desc"),
                             {{QStringLiteral("C"), value(QStringLiteral("COD_N"))}});
        put(QStringLiteral("KBK"), r.text(QStringLiteral("KBK")));
    });
    const QString id = caseIdentifierText();
    const QDate post = date(QStringLiteral("DAT_POST"));
    // Forty days from the date of the resolution, so 1 March gives 10 April. This is separate from
    // dueDate46(), which counts from the handing over and moves off weekends. Without a resolution
    // date the date tokens are emptied.
    const QDate due = post.isValid() ? post.addDays(40) : QDate();
    // A fine paid at once uses only the tokens numbered 1; the blank's single receipt is written
    // with these.
    if (!plan) {
        put(QStringLiteral("DAT_POS1"), shortDate(due));
        put(QStringLiteral("#DAT_POS_D1#"), dayOf(due));
        put(QStringLiteral("#DAT_POSMS1#"), due.isValid() ? rutext::MonthNameRu(true, due) : QString());
        put(QStringLiteral("#DAT_POSY1#"), due.isValid() ? QString::number(due.year()) + QStringLiteral("г.") : QString());
        put(QStringLiteral("IND_DOC1"), id);
        return;
    }
    for (int i = 0; i <= 3; ++i) {
        // Each date is counted from the same base and not from the one before: with 10 April as
        // the base the round gives 10 March, 10 April, 10 May and 10 June. For a base of 31
        // January the February date is cut to the month's last day, yet the March one is the 31st
        // again.
        const QDate d = due.isValid() ? due.addMonths(i - 1) : QDate();
        put(QStringLiteral("DAT_POS%1").arg(i), shortDate(d));
        put(QStringLiteral("#DAT_POS_D%1#").arg(i + 1), dayOf(due));
        put(QStringLiteral("#DAT_POSMS%1#").arg(i), due.isValid() ? rutext::MonthNameRu(true, due) : QString());
        put(QStringLiteral("#DAT_POSY%1#").arg(i), due.isValid() ? QString::number(due.year()) + QStringLiteral("г.") : QString());
        put(QStringLiteral("IND_DOC%1").arg(i), id);
    }
}

} // namespace documents::fill_detail
