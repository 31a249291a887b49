#pragma once
// The department's reports as the report window lists them: radio button,
// tag, caption, the headings above it, the blank it fills, its hint and the
// help topic that explains how it is counted.
#include <QString>
#include <QStringList>
#include <vector>

namespace reports {

struct ReportInfo {
    QString radio;       // "RadioButton16"
    int tag = 0;         // the radio button's Tag, the report's key
    QString caption;     // "Форма 1-ГПН"
    QStringList headings; // bold headings shown above the button (empty: same group)
    bool beside = false;  // shown beside the previous button instead of below it
    bool listed = true;   // false: the journal's button, never shown in the list
    int blankCode = 0;    // 0: no blank (new workbook), or blank chosen by the builder
    QString hint;         // what the information box shows when the report is chosen
    int helpTopic = 0;    // topic of the help window, 0: none
};

// The eighteen reports in the list's order, the journal's hidden button last.
const std::vector<ReportInfo>& reportCatalogue();
// The report of a tag; nullptr for an unknown tag.
const ReportInfo* reportByTag(int tag);

} // namespace reports
