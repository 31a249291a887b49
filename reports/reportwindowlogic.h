#pragma once
// What the report window "Отчеты ОНД" does, without a screen: the period
// it proposes, the choice of a report (period, option panels and help button
// by the report's tag), the budget classification codes of tag 9, the
// department flags of regional databases, the object-kind and inspector
// filters of the journal, and the hand-over to the chosen report's builder
// or to the help window.
#include "reports/builders.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace reports {

// The period, panels and help button a choice leaves.
struct ChoiceView {
    QDate from;
    QDate to;
    bool fromEnabled = true;
    bool period = true;      // GroupBox6 "Период анализа"
    bool kbk = false;        // Panel8: the budget classification codes
    bool supervision = false; // Panel6: objects of which supervision
    bool kinds = false;      // Panel5: object-kind filter
    bool inspector = false;  // Panel2: inspector filter
    bool help = false;       // SpeedButton4
};

// The last complete Thursday-to-Wednesday week before (or ending on) today.
std::pair<QDate, QDate> controlWeek(const QDate& today);
// 1 January of today's year and the last day of today's month.
std::pair<QDate, QDate> yearToDate(const QDate& today);

class ReportWindowLogic {
public:
    // Period 1 January to the end of the current month, no report chosen,
    // every option panel but the period hidden.
    ReportWindowLogic();

    // FormShow: the period proposed again.
    void FormShow();

    // RadioButton23Click: the choice of the report with that tag.
    void choose(int tag);
    int chosenTag() const { return tag_; }
    const ChoiceView& view() const { return view_; }
    // Memo1: the chosen report's hint.
    const QString& info() const { return info_; }

    // The pickers as the user or the period menu set them.
    void setFrom(const QDate& d) { view_.from = d; }
    void setTo(const QDate& d) { view_.to = d; }

    // Tag 9: the distinct budget classification codes, in the order returned.
    const QStringList& kbkCodes() const { return kbk_; }
    void setKbk(const QString& code) { request_.kbk = code; }
    // Panel6: 0 ГПН, 1 ГНГО, 2 ГНЗНТЧС.
    void setSupervision(int index) { request_.supervision = index; }
    // Panel2: the inspector's short name; empty ("Выбрать все"): every inspector.
    void setInspector(const QString& name) { request_.inspector = name; }
    const QString& inspector() const { return request_.inspector; }

    // Whether an object-kind filter is in force (ObjectKindFilter holds kinds).
    static bool kindFilterOn();
    // "Очистить поле ТИП ОБЪЕКТА".
    static void clearKindFilter();

    // What the builder is given.
    ReportRequest request() const;

    // BitBtn6Click: the chosen report's builder; with none chosen
    // "Не выбран отчет для формирования". Returns whether a builder ran.
    // What the builder raises goes to the caller.
    bool dispatch(ReportProgress& progress);
    // SpeedButton4Click: the help window with the chosen report's topic, or
    // "Не выбран отчет для справки". Returns the topic opened, 0 for none.
    int help();

    // FormClose: no object-kind filter is left behind.
    void FormClose();

    // Reads the budget classification codes (the database by default).
    std::function<QStringList()> kbkLoader;

private:
    void proposePeriod();
    int tag_ = 0;
    ChoiceView view_;
    QString info_;
    QStringList kbk_;
    ReportRequest request_;
};

} // namespace reports
