#pragma once
#include <QString>

namespace office {

enum class OfficeKind { Auto, Document, Workbook };

// Whether the file holds an Office Open XML package (.docx/.xlsx content,
// whatever its name) rather than a binary .doc/.xls, RTF or other format.
bool isOpenXmlFile(const QString& path);

// The installed LibreOffice program ("soffice" or "libreoffice"), or empty.
QString findOfficeSuite();

// Converts a blank kept in an old format (.doc, .xls, .rtf) into .docx or
// .xlsx beside it through LibreOffice without a window, once: a converted
// file newer than its source is reused. Returns the new file's path; on
// failure an empty string and a message naming the file in `error`.
// Auto picks the workbook format for .xls/.xlt/.ods/.csv names, else the document one.
QString convertLegacyOffice(const QString& path, QString* error, OfficeKind kind = OfficeKind::Auto);

} // namespace office
