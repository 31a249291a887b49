#pragma once
// Filling a blank: the blank file already written by the print path is
// opened once, every placeholder token known for the blank kind is replaced
// by text from the current records, the violation lists go into the blank's
// tables, and the document is saved once and handed to the user.
//
// What is filled depends on two things only: the fields of the printed
// record's dataset and the blank kind.
//
//   family                          runs when
//   1 department                    the record has ID_RAION
//   2 territorial body              always
//   3 inspection                    the record has UNI_PROVERKA, or kind "rasp"
//   4 object and organisation       the record has COD_IDENT and ID_RAION
//   5 inspector by FAM              the record has FAM and ID_RAION
//   6 inspector by INSPEK           the record has INSPEK and ID_RAION
//   7 act                           kind "act"
//   8 order texts                   kind "rasp"
//   9 prescription                  kind "predp"
//   10 object form 13               kind "forma13"
//   11 determinations               kinds "opred_..."
//   12 parties, identity documents,
//      protocol violations          every administrative-case kind
//   13 resolution and penalty       resolutions, court notices, receipt,
//                                   notice, representation
//   14 representation               kind "predstavlen"
//   15 case-wide tokens             every administrative-case kind
//   16 payment part of a fine       receipt, penalty resolutions, court notices
//
// The administrative-case families read the case (OB_ADMPR) as the printed
// record and its companion row from the data module's OB_ADMDELO.
//
// Field names are matched without regard to letter case; dates are written
// dd.MM.yyyy. Every value read from a record reaches the database as a
// parameter.
//
// An optional part of a blank stands between "{{" and "}}" in one paragraph,
// e.g. "SVIDET1_FULLNAME{{, SVIDET1_ADR}}" or "{{«DAT_VRDN1» DAT_VRMS1}}":
// when every token inside it receives empty text it is not printed at all
// (no separator, no empty quotes); otherwise it is printed without the
// braces, and a "," or ";" it opens with goes when nothing stands before it.
// Text without the braces is filled as it always was, but for a full stop
// right after a token whose text ends with one ("2014г.", "руб."): it goes.
//
// A look-up that fails (a database error) does not stop the fill: the tokens
// it would have filled stay visible in the document, the rest is filled, the
// document is shown, and the user is told what could not be read.
#include "platform/db/dataset.h"

#include <QString>
#include <QStringList>

namespace office {
class Docx;
}

namespace documents {

// The kinds the inspection families recognise.
inline const QString kKindAct = QStringLiteral("act");
inline const QString kKindPredp = QStringLiteral("predp");
inline const QString kKindRasp = QStringLiteral("rasp");
inline const QString kKindForma13 = QStringLiteral("forma13");

// Fills the blank file: fileName the file written by the print path,
// showProgress / gaugeName / formName the printing form's progress bar
// (found by the form's and the bar's object names, letter case ignored),
// source the data source of the printed record, blankKind the base kind
// ("act", not "act_go"). Returns true when the document was opened, filled
// completely and shown; false when it could not be opened (told to the user)
// or when some look-up failed (the document is shown all the same, and the
// user is told what is missing).
bool FillBlankDocument(const QString& fileName, bool showProgress, const QString& gaugeName,
                       db::DataSource* source, const QString& blankKind, const QString& formName);

// Installs FillBlankDocument as the print path's filler (documents/print.h).
void installFiller();

// The three digits that open the department codes of the region: the
// territorial body of a department whose code has five digits or fewer is
// found by them. Empty by default (no territorial body for such codes).
void setRegionPrefix(const QString& prefix);
QString regionPrefix();
// The key of the department's territorial body (NASTR_ORGAN_ZEMK.ID_RAION_SOCR):
// the first three characters of a six-digit code, else the region prefix.
QString territorialBodyKey(int idRaion);

// Older blanks spell some tokens differently ("TEL", "D2", "MESTO_ROGD2"...).
// Rewrites each older spelling to the current token ("#TEL#", "#D_2#", ...)
// in the main text, headers, footers and notes, where it stands in capitals
// as a whole token: not in another letter case ("Tel."), not inside a longer
// word ("hotel", "AD2B") and not inside a token already in the current form
// ("#TEL#"). Returns the number of rewritten occurrences.
int RewriteLegacyTokens(office::Docx& doc);

// The Russian short-name conventions of the filler (exposed for tests).
// "Фамилия Имя Отчество": the parts given, trimmed, joined by single spaces
// (a part not given leaves no space behind).
QString FullName(const QString& fam, const QString& name, const QString& otch);
// abr in lower case + " " + capitalised street name (when either is set),
// then " " + house, " корп." + building, " лит." + letter (each when set).
QString AddressForm(const QString& abr, const QString& street, const QString& house, const QString& building,
                    const QString& letter);

} // namespace documents
