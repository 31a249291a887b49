#pragma once
// The documents of a case: every determination, protocol, resolution,
// notice and the payment document is printed by one road over the blank
// store, by a document code that names the blank kind; and the workflow
// pictures of the card, read from the documents database into memory.
#include "documents/print.h"

#include <QDate>
#include <QPixmap>
#include <QString>

class TDataModule1;

namespace adminpractice {

class AdmCaseLogic;

// The code of a card button's document (0 for a button that prints nothing).
int documentCode(const QString& buttonName, int tag);
// The blank kind of a document code for the person's status ("_ul" for a
// legal entity, "_fl" for every other status); empty for a code without a
// kind (the kind set last stays). The article-28.6 resolution (23) prints on
// the penalty resolution's blank.
QString blankKindFor(int code, const QString& status);

// print_allblanc: prints the document of the code for the current case.
// chooseBlank lets the user pick the blank in the chooser first; otherwise
// the newest blank of the kind is taken. formName is the printing window.
documents::PrintResult print_allblanc(AdmCaseLogic& logic, int code, bool chooseBlank,
                                      const QString& formName = QStringLiteral("TADM_DELO"));

// "Печать ПД": the payment document of the current case.
documents::PrintResult printPaymentDocument(AdmCaseLogic& logic, bool chooseBlank = false);

// The workflow picture of the stage: on page 0 the first stage (civil
// defence and emergencies for supervision 2 and 3), on page 1 of a case heard
// by a court the court's road, otherwise the hearing. Read once from the
// documents database (DOCUMENT rows -3 to -6) and kept in memory; a null
// picture when the database has none.
QPixmap workflowPicture(TDataModule1& dm, int page, int kind, int typNadzor);
// The DOCUMENT row of that picture.
int workflowPictureRow(int page, int kind, int typNadzor);

} // namespace adminpractice
