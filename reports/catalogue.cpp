/*
 * Holds the fixed list of reports, each with its caption, blank and hint. Small helpers turn
 * literals into entries, build() puts the entries in display order, and reportCatalogue() keeps
 * the result from its first call on. Lookups by tag scan that same list, and runReportBuilder uses
 * them to find a caption. The tag ties an entry to the builder registered under the same number;
 * the number in the radio button's name and the blank code are independent of it.
 */
#include "reports/catalogue.h"

namespace reports {

namespace {

// Joins the parts with a line break between them and none at the end, so two parts give a hint of
// two lines. The parts are read as UTF-8 because the hints are Russian text.
QString lines(std::initializer_list<const char*> parts)
{
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(QLatin1Char('\n'));
}

// Fills one entry from literals. The radio name is ASCII, hence Latin-1, while the caption needs
// UTF-8. There is no argument for beside and listed, which keep their defaults of false and true;
// build() sets them on a named entry before pushing it where a report differs.
ReportInfo report(const char* radio, int tag, const char* caption, int blank, QString hint, int topic = 0,
                  QStringList headings = {})
{
    ReportInfo r;
    r.radio = QString::fromLatin1(radio);
    r.tag = tag;
    r.caption = QString::fromUtf8(caption);
    r.blankCode = blank;
    r.hint = std::move(hint);
    r.helpTopic = topic;
    r.headings = std::move(headings);
    return r;
}

// The order of the push_back calls is the order of the list, not that of the tags, which begin 16,
// 15, 18. An entry without headings stays in the group above it, so moving an entry that carries
// headings also moves the start of a group.
std::vector<ReportInfo> build()
{
    std::vector<ReportInfo> v;
    v.push_back(report("RadioButton16", 16, "Форма 1-ГПН", 21,
                       lines({"  Форма 1-ГПН: сведения об осуществлении федерального государственного пожарного надзора.",
                              "  Ежеквартальная, с нарастающим итогом. Приложение № 1 к приказу ЗЕМК России № 565 от "
                              "26.08.2013"}),
                       6,
                       {QStringLiteral("Официальные отчеты"), QStringLiteral("Приказ ЗЕМК России № 565 от 26.08.2013"),
                        QStringLiteral("по ГПН")}));
    v.push_back(report("RadioButton15", 15, "Форма 3-ГПН", 22,
                       lines({"  Форма 3-ГПН: сведения об административной практике в области пожарной безопасности.",
                              "  Ежеквартальная, с нарастающим итогом. Приложение № 3 к приказу ЗЕМК России № 565 от "
                              "26.08.2013"}),
                       3));
    v.push_back(report("RadioButton18", 18, "Форма 10-ГОЧС", 700012,
                       lines({"  Форма 10-ГОЧС: сведения о надзорной деятельности в области гражданской обороны.",
                              "  Ежеквартальная, с нарастающим итогом. Приложение № 10 к приказу ЗЕМК России № 565 от "
                              "26.08.2013"}),
                       8, {QStringLiteral("по ГО/ЧС")}));
    ReportInfo f12 = report("RadioButton20", 20, "Форма 12-ГОЧС", 700014,
                            lines({"  Форма 12-ГОЧС: сведения о надзорной деятельности в области защиты населения и "
                                   "территорий от чрезвычайных ситуаций.",
                                   "  Ежеквартальная, с нарастающим итогом. Приложение № 12 к приказу ЗЕМК России № 565 "
                                   "от 26.08.2013"}),
                            10);
    // Has to follow tag 18 directly: beside places the button next to the previous one, whichever
    // entry that is.
    f12.beside = true;
    v.push_back(f12);
    v.push_back(report("RadioButton19", 19, "Форма 11-ГОЧС", 700013,
                       lines({"  Форма 11-ГОЧС: сведения об административной практике в области гражданской обороны и "
                              "защиты от чрезвычайных ситуаций.",
                              "  Ежеквартальная, с нарастающим итогом. Приложение № 11 к приказу ЗЕМК России № 565 от "
                              "26.08.2013"}),
                       9));
    v.push_back(report("RadioButton17", 17, "Форма № 1-контроль", 56,
                       QStringLiteral(" Полугодовая. Приказ Росстата: Об утверждении формы от 21.12.2011 № 503"), 0,
                       {QStringLiteral("Приказа Росстата №503 от 21.11.2011")}));
    v.push_back(report("RadioButton3", 3, "Форма \"Административная практика\" (по всем надзорам)", 23,
                       lines({"  Форма \"Административная практика\". Приложение № 3 к приказу УНД от 03.03.2009 № 12.",
                              "  Ежемесячная, с нарастающим итогом, представляется до 5 числа месяца, следующего за "
                              "отчетным.",
                              "  Файл используемый программой: Forma_Adm_practik.xls, документ MS Excel"}),
                       0, {QStringLiteral("Административная практика")}));
    v.push_back(report("RadioButton8", 8, "Отчетная форма адм. практики(по инспекторам)", 26,
                       lines({"  Сведения по административной практике",
                              "  Файл используемый программой: Form1_APD_FAM.xls, документ MS Excel  "})));
    // Blank 24 has to match kJournalBlank in reports/budget.h. It has nothing to do with tag 24,
    // which belongs to an entry further down.
    v.push_back(report("RadioButton9", 9, "Журнал по учету начислений и поступлений", 24,
                       lines({"  Приложение № 2 к приказу ЗЕМК России от 28.06.2012 № 385 об осуществлении полномочий "
                              "администратора доходов бюджета.",
                              "  Файл используемый программой: Журнал по учету начислений и поступлений.doc, документ "
                              "MS Word"}),
                       4));
    v.push_back(report("RadioButton10", 10, "Сведения по учету начислений и поступлений в доход бюджета", 25,
                       lines({"  Приложение № 3 к приказу ЗЕМК России от 28.06.2012 № 385 об осуществлении полномочий "
                              "администратора доходов бюджета.",
                              "  Файл используемый программой: "
                              "Сведения по учету начислений и поступлений в доход бюджета.doc, документ MS Word"}),
                       5));
    v.push_back(report("RadioButton14", 14, "Сведения о надзорной деятельности по ПБ, ГО и ЗНТЧС ", 29,
                       QStringLiteral(" Приказом ЗЕМК России от 22.03.2011 №133 "), 7, {QStringLiteral("Сводные")}));
    // Blank 0 because ReportObjectStatistics opens a new workbook and writes its own headers.
    v.push_back(report("RadioButton22", 22, "Сведения по объектам здравоохранения, соцзащиты....", 0,
                       lines({"  Статистика зарегистрированных объектов по видам надзора и по группам: здравоохранение, "
                              "социальная защита, образование, общежития;",
                              "  версии программы, установленные в отделах, и даты их обновления.",
                              "  Те же сведения показывает аналитическая система Ордемар: отчет позволяет увидеть их "
                              "заранее."}),
                       2));
    v.push_back(report("RadioButton11", 11, "Отчетная форма для прокуратуры (по всем надзорам)", 27,
                       lines({"  Информация о проверках",
                              "  Файл используемый программой: procuror1.xls, документ MS Excel"})));
    v.push_back(report("RadioButton12", 12, "Сведения по ФГПН по ОНД", 20,
                       QStringLiteral("     Файл используемый программой: Sved_work_insp2.xls, документ MS Excel"), 0,
                       {QStringLiteral("Контроль сведений ОНД")}));
    v.push_back(report("RadioButton21", 21, "Ведомость по ФГПН по инспекторам", 700009,
                       lines({"  Ведомость деятельности отдела по каждому сотруднику.",
                              "  Приложение к письму от 26.03.2012 № 7-15-646"})));
    // Also without a blank: buildEntryControl starts from a new workbook.
    v.push_back(report("RadioButton23", 23, "Контроль ввода данных в КЕСТОР", 0, QString()));
    // The button's number and the tag differ here: RadioButton1 carries tag 24, the number under
    // which registerControlReports registers the fire statistics.
    v.push_back(report("RadioButton1", 24, "Статистика пожаров", 700060,
                       QStringLiteral("   Отчет по статистике пожаров"), 0, {QStringLiteral("Прочие")}));
    ReportInfo journal = report("RadioButton13", 13, "Журнал учета объектов защиты, органов власти и КНД", 28,
                                lines({"  Приложение № 3 к приказу ЗЕМК России от 28.06.2012 № 375 (административный "
                                       "регламент исполнения государственной функции по надзору за выполнением "
                                       "требований пожарной безопасности)"}));
    // Left out of the visible list but still in the catalogue, so reportByTag(13) finds it.
    journal.listed = false;
    v.push_back(journal);
    return v;
}

} // namespace

const std::vector<ReportInfo>& reportCatalogue()
{
    // Built once on first use and const afterwards, so pointers to its elements stay valid for the
    // callers of reportByTag.
    static const std::vector<ReportInfo> list = build();
    return list;
}

// Returns the first match, so a tag must not be used twice: the later entry could not be found.
// The default tag 0 of a ReportRequest matches no entry and gives nullptr, in which case
// runReportBuilder falls back to the number as text.
const ReportInfo* reportByTag(int tag)
{
    for (const ReportInfo& r : reportCatalogue())
        if (r.tag == tag)
            return &r;
    return nullptr;
}

} // namespace reports
