#pragma once
#include <QString>

namespace office {

enum class OfficeKind { Auto, Document, Workbook };

// Whether the file holds an Office Open XML package (.docx/.xlsx content,
// whatever its name) rather than a binary .doc/.xls, RTF or other format.
bool isOpenXmlFile(const QString& path);

// What a file's first bytes say it is, whatever its name.
enum class OfficeFormat {
    Package,  // a zip archive (.docx, .xlsx)
    Compound, // a compound file of the old binary formats (.doc, .xls)
    Rtf,      // "{\rtf"
    Other,
};
OfficeFormat officeFormat(const QByteArray& head);
// Whether the bytes are a file in an old format that LibreOffice converts.
inline bool isLegacyOffice(const QByteArray& head)
{
    const OfficeFormat f = officeFormat(head);
    return f == OfficeFormat::Compound || f == OfficeFormat::Rtf;
}

// The installed LibreOffice program ("soffice" or "libreoffice"), or empty.
// Given a kind, only a suite that has its component (Writer for documents,
// Calc for workbooks) counts: a distribution may install them apart.
QString findOfficeSuite(OfficeKind kind = OfficeKind::Auto);

// Converts a blank kept in an old format (.doc, .xls, .rtf) into .docx or
// .xlsx beside it through LibreOffice without a window, once: a converted
// file newer than its source is reused. Only a file that is one of the old
// formats by its content goes to LibreOffice; anything else is refused as
// "не является документом Word/Excel" without starting it. Returns the new
// file's path; on failure an empty string and a message naming the file in `error`.
// Auto picks the workbook format for .xls/.xlt/.ods/.csv names, else the document one.
QString convertLegacyOffice(const QString& path, QString* error, OfficeKind kind = OfficeKind::Auto);

} // namespace office
