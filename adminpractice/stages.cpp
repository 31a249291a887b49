/*
 * Works out, from the data in a CaseStage, how far an administrative case has got and what its
 * window may offer: button captions, open controls, the page to show and the outcomes that may be
 * chosen. The functions change nothing and only return their answer, so applying it is up to the
 * caller. Where the case is heard decides most of it: heardElsewhere steers availability, and
 * outcomeChangeAllowed builds on that result.
 */
#include "adminpractice/stages.h"

#include "adminpractice/casenumbers.h"

namespace adminpractice {

// The keys must match the names passed in buttonMarks; a name absent here would get an empty
// caption.
const QMap<QString, QString>& baseCaptions()
{
    static const QMap<QString, QString> c{
        {QStringLiteral("btnOpredVozb"), QStringLiteral("Определение о возбуждении ДАП и админ.расследования")},
        {QStringLiteral("btnOpredIstreb"), QStringLiteral("Определение об истребовании сведений")},
        {QStringLiteral("btnOprRasm"), QStringLiteral("Определение о назначении времени и места рассмотрения")},
        {QStringLiteral("btnOpredPered"), QStringLiteral("Определение о передаче дела по подведомственности")},
        {QStringLiteral("btnExpertiz"), QStringLiteral("Определение о назначении экспертизы")},
        {QStringLiteral("btnProtocol"), QStringLiteral("Составление протокола")},
        {QStringLiteral("btnProtZapret"), QStringLiteral("Протокол о временном запрете деятельности")},
        {QStringLiteral("btnPostOND"), QStringLiteral("Постановление о назначении адм. наказания ")},
        {QStringLiteral("btnPostPrekr"), QStringLiteral("Постановление о прекращении дела ")},
        {QStringLiteral("btnPost_28_6"), QStringLiteral("Оформление постановления ст.28.6")},
        {QStringLiteral("btnPredst"), QStringLiteral("Представление об устранении причин (ст.29.13)")},
        {QStringLiteral("btnObgalov"), QStringLiteral("Обжалование (протест Прокурора)")},
    };
    return c;
}

QMap<QString, ButtonMark> buttonMarks(const CaseStage& s, int group)
{
    QMap<QString, ButtonMark> out;
    auto mark = [&](int g, const char* name, bool exists, const QDate& date = QDate()) {
        // Group 100 selects every group; any other value keeps only its own buttons, so the map
        // may lack the rest.
        if (group != 100 && group != g)
            return;
        const QString n = QString::fromLatin1(name);
        ButtonMark m{baseCaptions().value(n), exists};
        // A protocol dated 5 March 2024 turns its caption into "Составление протокола от
        // 05.03.2024". Marks passed without a date keep the plain caption even when the document
        // exists.
        if (exists && date.isValid())
            m.caption += QStringLiteral(" от ") + date.toString(QStringLiteral("dd.MM.yyyy"));
        out.insert(n, m);
    };
    mark(1, "btnOpredVozb", s.opDatV1.isValid(), s.opDatV1);
    mark(1, "btnOpredIstreb", s.opDatV2.isValid(), s.opDatV2);
    mark(1, "btnOprRasm", s.opDatV3_1.isValid(), s.opDatV3_1);
    mark(1, "btnOpredPered", s.opDatV4.isValid());
    mark(1, "btnExpertiz", s.opDatV5.isValid(), s.opDatV5);
    mark(2, "btnProtocol", s.datPrtcl.isValid(), s.datPrtcl);
    mark(2, "btnProtZapret", s.zapDatV.isValid(), s.zapDatV);
    mark(3, "btnPostOND", s.postKind == 1);
    mark(3, "btnPostPrekr", s.postKind == 2);
    mark(3, "btnPost_28_6", s.postKind == 3);
    mark(4, "btnPredst", s.hasRepresentation);
    mark(5, "btnObgalov", s.hasAppeals);
    return out;
}

// Any value other than "g", an empty one included, counts as heard elsewhere.
bool heardElsewhere(const CaseStage& s) { return s.kemRasm.trimmed() != QLatin1String("g") || decidedElsewhere(s.kind); }

StageAvailability availability(const CaseStage& s)
{
    StageAvailability a;
    a.protocol = s.enableProt.trimmed() == QLatin1String("PR");
    a.article286 = s.article == 1 || s.article == 18;
    a.temporaryBan = s.srokZapr;
    const bool other = s.outcome.trimmed() == kInOtherCase;
    // For a case heard elsewhere the outcome is entered in the group directly; otherwise the group
    // is locked and the two buttons lead to it. kInOtherCase closes all three either way, and a
    // date in opDatV4 also closes termination for a case heard elsewhere.
    if (heardElsewhere(s)) {
        a.resolutionGroupEditable = !other;
        a.penaltyButton = false;
        a.terminationButton = !s.opDatV4.isValid() && !other;
    } else {
        a.resolutionGroupEditable = false;
        a.penaltyButton = !other;
        a.terminationButton = !other;
    }
    a.fineField = isFineOutcome(s.outcome);
    a.executionKind = !other && s.outcome.trimmed() != kNotHeard;
    return a;
}

StagePage stagePage(const CaseStage& s)
{
    StagePage p;
    const bool initiated = s.datPrtcl.isValid() || s.opDatV1.isValid();
    const bool hearingSet = s.opDatV3.isValid() || s.mestRDat.isValid();
    const bool notHeard = s.outcome.trimmed() == kNotHeard;
    // A registration date with a fine is enough without any hearing date. A protocol and a hearing
    // date with outcome kNotHeard give page 1 with execution visible; without the hearing date the
    // same case gives page 0 with execution hidden.
    if ((initiated && hearingSet) || (s.datReg.isValid() && isFineOutcome(s.outcome))) {
        p.executionVisible = true;
        p.index = notHeard ? 1 : 2;
    } else {
        p.index = 0;
        p.executionVisible = !notHeard;
    }
    return p;
}

bool outcomeChangeAllowed(const CaseStage& s, const QString& text)
{
    // Choosing the current outcome again is accepted before any other rule can refuse it.
    if (text == s.outcome)
        return true;
    const bool grey = !availability(s).resolutionGroupEditable;
    if (!s.companionOpen)
        return !grey;
    if (s.postKind != 0 && !decidedElsewhere(s.kind))
        return false;
    static const QStringList courtOnly{QStringLiteral("Арест до 15суток"), QStringLiteral("Дисквалификация ДЛ"),
                                       kFineWithConfiscation, QStringLiteral("Обязательные работы до 50 часов")};
    // With the group locked and no resolution yet, only these outcomes pass. The comparison is
    // exact, so the spelling "15суток" has to match the text offered for choice.
    if (s.postKind == 0 && grey && !courtOnly.contains(text))
        return false;
    return true;
}

QStringList fieldsClearedByOutcome(const QString& text)
{
    QStringList f;
    if (text != kSuspension)
        f << QStringLiteral("VID_PROT");
    if (!isFineOutcome(text))
        f << QStringLiteral("SUMMA");
    if (text == kWarning)
        f << QStringLiteral("WHO_ISP") << QStringLiteral("DAT_ISP") << QStringLiteral("N_PLAT")
          << QStringLiteral("DAT_PRINUD") << QStringLiteral("NUM_ISH_SSP");
    if (text == kNotHeard)
        f << QStringLiteral("DAT_POST") << QStringLiteral("DAT_VR_POST") << QStringLiteral("SUMMA")
          << QStringLiteral("NOM1") << QStringLiteral("NUM_POST");
    // SUMMA can be added twice for kNotHeard, once as an outcome without a fine and once in its
    // own list.
    f.removeDuplicates();
    return f;
}

} // namespace adminpractice
