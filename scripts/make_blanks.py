#!/usr/bin/env python3
"""Writes the system blanks of the documents database as .docx and .xlsx files.

    scripts/make_blanks.py [output folder]      (default: schema/blanks)

The blanks are the inspection order (rasp), the act of inspection (act), the
prescription (predp), each for fire safety, civil defence (_go) and
emergencies (_chs), and the title sheet of an object's file (forma13). They
hold the placeholder tokens the filler replaces; the tables sit where the
filler looks for them:

    rasp     table 4, rows 1 and 2, column 2: the subject of the inspection
             (the one that applies is underlined)
    act      table 2: violations, two header rows, data from row 3 (the act
             lists them there only, not again with "spisoknar01")
    predp    table 6: items and deadlines, two header rows, data from row 3

The report blanks are workbooks: form1gpn (blank 21, form 1-GPN) with its
title page on sheet 1 and its lines on sheet 2 (line Б-n in row 18 + n,
values in column F, the sum lines as SUM formulas).

A part of a text that may come out empty stands between "{{" and "}}" (e.g.
"SVIDET1_FULLNAME{{, SVIDET1_ADR}}", "{{«DAT_VRDN1» DAT_VRMS1}}"): the filler
prints it without the braces, or not at all, separator and quotes included,
when every token in it is empty.

The output is deterministic (fixed zip dates), so the files change only when
this script does. A file written with other bytes than it held adds the
digest of its old content to earlier.sha256 beside it: the blanks earlier
releases shipped, which the upgrade of a documents database replaces (a
system blank holding anything else is the department's own and stays).
Needs nothing but the Python standard library.
"""
import hashlib
import io
import os
import sys
import zipfile
from xml.sax.saxutils import escape

# --------------------------------------------------------------------------- XML pieces

W_NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')

FULL_WIDTH = 9638  # A4 with 3 cm / 1.5 cm margins, in twentieths of a point


def run(text, b=False, i=False, u=False, sz=None, caps=False):
    props = ''
    if b:
        props += '<w:b/><w:bCs/>'
    if i:
        props += '<w:i/><w:iCs/>'
    if caps:
        props += '<w:caps/>'
    if sz:
        props += '<w:sz w:val="%d"/><w:szCs w:val="%d"/>' % (sz * 2, sz * 2)
    if u:
        props += '<w:u w:val="single"/>'
    rpr = '<w:rPr>%s</w:rPr>' % props if props else ''
    parts = text.split('\t')
    xml = ''
    for k, part in enumerate(parts):
        if k:
            xml += '<w:tab/>'
        if part:
            xml += '<w:t xml:space="preserve">%s</w:t>' % escape(part)
    return '<w:r>%s%s</w:r>' % (rpr, xml)


def para(content='', align=None, b=False, i=False, sz=None, before=0, after=0, first=None, left=None,
         line_below=False, keep_next=False, tabs=None, caps=False):
    """content: a string or a list of strings / (text, {run options}) pairs."""
    ppr = ''
    if keep_next:
        ppr += '<w:keepNext/>'
    if line_below:
        ppr += ('<w:pBdr><w:bottom w:val="single" w:sz="4" w:space="1" w:color="000000"/></w:pBdr>')
    if tabs:
        ppr += '<w:tabs>%s</w:tabs>' % ''.join(
            '<w:tab w:val="%s" w:pos="%d"/>' % (kind, pos) for kind, pos in tabs)
    ppr += '<w:spacing w:before="%d" w:after="%d"/>' % (before, after)
    ind = ''
    if first is not None:
        ind += ' w:firstLine="%d"' % first
    if left is not None:
        ind += ' w:left="%d"' % left
    if ind:
        ppr += '<w:ind%s/>' % ind
    if align:
        ppr += '<w:jc w:val="%s"/>' % align
    if sz:
        ppr += '<w:rPr><w:sz w:val="%d"/><w:szCs w:val="%d"/></w:rPr>' % (sz * 2, sz * 2)
    if isinstance(content, str):
        content = [content]
    runs = ''
    for piece in content:
        if isinstance(piece, str):
            runs += run(piece, b=b, i=i, sz=sz, caps=caps)
        else:
            text, opts = piece
            o = dict(b=b, i=i, sz=sz, caps=caps)
            o.update(opts)
            runs += run(text, **o)
    return '<w:p><w:pPr>%s</w:pPr>%s</w:p>' % (ppr, runs)


def caption(text):
    """The small explanation under a line of a form."""
    return para(text, align='center', sz=8, i=True)


def filled(content, align='left', sz=None, b=False):
    """A value written on a form line, with the line under it."""
    return para(content, align=align, line_below=True, sz=sz, b=b)


def cell(paras, width, span=1, shade=None, valign=None):
    if isinstance(paras, str):
        paras = [para(paras)]
    tcpr = '<w:tcW w:w="%d" w:type="dxa"/>' % width
    if span > 1:
        tcpr += '<w:gridSpan w:val="%d"/>' % span
    if shade:
        tcpr += '<w:shd w:val="clear" w:color="auto" w:fill="%s"/>' % shade
    if valign:
        tcpr += '<w:vAlign w:val="%s"/>' % valign
    return '<w:tc><w:tcPr>%s</w:tcPr>%s</w:tc>' % (tcpr, ''.join(paras))


def table(widths, rows, borders=True, header_rows=0):
    """rows: lists of cells made by cell(); widths: the grid."""
    if borders:
        b = ''.join('<w:%s w:val="single" w:sz="4" w:space="0" w:color="000000"/>' % side
                    for side in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV'))
    else:
        b = ''.join('<w:%s w:val="nil"/>' % side
                    for side in ('top', 'left', 'bottom', 'right', 'insideH', 'insideV'))
    tblpr = ('<w:tblPr><w:tblW w:w="%d" w:type="dxa"/><w:tblBorders>%s</w:tblBorders>'
             '<w:tblLayout w:type="fixed"/>'
             '<w:tblCellMar><w:left w:w="85" w:type="dxa"/><w:right w:w="85" w:type="dxa"/></w:tblCellMar>'
             '<w:tblLook w:val="04A0"/></w:tblPr>') % (sum(widths), b)
    grid = '<w:tblGrid>%s</w:tblGrid>' % ''.join('<w:gridCol w:w="%d"/>' % w for w in widths)
    body = ''
    for k, r in enumerate(rows):
        trpr = '<w:trPr><w:cantSplit/>%s</w:trPr>' % ('<w:tblHeader/>' if k < header_rows else '')
        body += '<w:tr>%s%s</w:tr>' % (trpr, ''.join(r))
    return '<w:tbl>%s%s%s</w:tbl>' % (tblpr, grid, body)


def document(body, landscape=False):
    if landscape:
        sect = ('<w:sectPr><w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>'
                '<w:pgMar w:top="850" w:right="850" w:bottom="850" w:left="1134" w:header="709" '
                'w:footer="709" w:gutter="0"/></w:sectPr>')
    else:
        sect = ('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
                '<w:pgMar w:top="1134" w:right="850" w:bottom="1134" w:left="1418" w:header="709" '
                'w:footer="709" w:gutter="0"/></w:sectPr>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<w:document %s><w:body>%s%s</w:body></w:document>' % (W_NS, ''.join(body), sect))


STYLES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">
<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" w:eastAsia="Times New Roman" w:cs="Times New Roman"/><w:sz w:val="24"/><w:szCs w:val="24"/><w:lang w:val="ru-RU" w:eastAsia="ru-RU" w:bidi="ar-SA"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after="0" w:line="240" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>
<w:style w:type="paragraph" w:default="1" w:styleId="a"><w:name w:val="Normal"/><w:qFormat/></w:style>
<w:style w:type="character" w:default="1" w:styleId="a0"><w:name w:val="Default Paragraph Font"/><w:uiPriority w:val="1"/><w:semiHidden/></w:style>
<w:style w:type="table" w:default="1" w:styleId="a1"><w:name w:val="Normal Table"/><w:semiHidden/><w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style>
</w:styles>'''

SETTINGS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:defaultTabStop w:val="708"/><w:characterSpacingControl w:val="doNotCompress"/><w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/></w:compat></w:settings>'''

CONTENT_TYPES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/><Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/><Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/><Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/></Types>'''

ROOT_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/></Relationships>'''

DOC_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/></Relationships>'''


def core(title):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
            'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            '<dc:title>%s</dc:title><dc:creator>КЕСТОР</dc:creator>'
            '<dcterms:created xsi:type="dcterms:W3CDTF">2014-04-01T00:00:00Z</dcterms:created>'
            '<dcterms:modified xsi:type="dcterms:W3CDTF">2014-04-01T00:00:00Z</dcterms:modified>'
            '</cp:coreProperties>') % escape(title)


# The blanks earlier releases shipped, beside the blanks: "SHA-256  file name" per line. The upgrade puts the
# blank of this release in place of a department's system blank only while that still holds one of these.
EARLIER_BLANKS = 'earlier.sha256'


def note_superseded(path, data):
    """The content a blank file held before it is written anew with other bytes joins the earlier blanks."""
    if not os.path.exists(path):
        return
    with open(path, 'rb') as f:
        old = f.read()
    if old == data:
        return
    listing = os.path.join(os.path.dirname(path), EARLIER_BLANKS)
    lines = set()
    if os.path.exists(listing):
        with open(listing, encoding='ascii') as f:
            lines = {line.rstrip('\n') for line in f if line.strip()}
    lines.add('%s  %s' % (hashlib.sha256(old).hexdigest(), os.path.basename(path)))
    with open(listing, 'w', encoding='ascii', newline='\n') as f:
        f.writelines(line + '\n' for line in sorted(lines, key=lambda line: (line.split('  ')[1], line)))


def write_package(path, parts):
    """A zip package of (name, text) parts with fixed dates, so that the bytes depend on the content only."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, date_time=(2014, 4, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, data.encode('utf-8'))
    note_superseded(path, buffer.getvalue())
    with open(path, 'wb') as f:
        f.write(buffer.getvalue())


def write_docx(path, title, body, landscape=False):
    parts = [
        ('[Content_Types].xml', CONTENT_TYPES),
        ('_rels/.rels', ROOT_RELS),
        ('docProps/core.xml', core(title)),
        ('word/_rels/document.xml.rels', DOC_RELS),
        ('word/document.xml', document(body, landscape)),
        ('word/styles.xml', STYLES),
        ('word/settings.xml', SETTINGS),
    ]
    write_package(path, parts)


# --------------------------------------------------------------------------- wording by supervision

SUPERVISION = {
    '': dict(
        short='ГПН',
        nadzor='государственного пожарного надзора',
        nadzor_field='по пожарному надзору',
        treb='требований пожарной безопасности',
        treb_gen='обязательных требований пожарной безопасности',
        law='Федеральный закон от 21.12.1994 № 69-ФЗ «О пожарной безопасности»',
        law_ins='Федеральным законом от 21.12.1994 № 69-ФЗ «О пожарной безопасности»',
        rules='Правила противопожарного режима в Российской Федерации; своды правил и иные нормативные документы '
              'по пожарной безопасности',
        regl='Административный регламент ЗЕМК России исполнения государственной функции по надзору за выполнением '
             'требований пожарной безопасности',
        predp_about='по устранению нарушений обязательных требований пожарной безопасности, о проведении '
                    'мероприятий по обеспечению пожарной безопасности на объектах защиты и по предотвращению '
                    'угрозы возникновения пожара',
        goal='соблюдения требований пожарной безопасности на объектах защиты',
    ),
    '_go': dict(
        short='ГНГО',
        nadzor='государственного надзора в области гражданской обороны',
        nadzor_field='по надзору в области гражданской обороны',
        treb='требований в области гражданской обороны',
        treb_gen='обязательных требований в области гражданской обороны',
        law='Федеральный закон от 12.02.1998 № 28-ФЗ «О гражданской обороне»',
        law_ins='Федеральным законом от 12.02.1998 № 28-ФЗ «О гражданской обороне»',
        rules='Положение об организации и ведении гражданской обороны в муниципальных образованиях и '
              'организациях; нормативные документы в области гражданской обороны',
        regl='Административный регламент ЗЕМК России исполнения государственной функции по надзору за выполнением '
             'установленных требований в области гражданской обороны',
        predp_about='об устранении нарушений обязательных требований в области гражданской обороны',
        goal='выполнения мероприятий гражданской обороны',
    ),
    '_chs': dict(
        short='ГНЗНТЧС',
        nadzor='государственного надзора в области защиты населения и территорий от чрезвычайных ситуаций',
        nadzor_field='по надзору в области защиты населения и территорий от чрезвычайных ситуаций',
        treb='требований в области защиты населения и территорий от чрезвычайных ситуаций',
        treb_gen='обязательных требований в области защиты населения и территорий от чрезвычайных ситуаций '
                 'природного и техногенного характера',
        law='Федеральный закон от 21.12.1994 № 68-ФЗ «О защите населения и территорий от чрезвычайных ситуаций '
            'природного и техногенного характера»',
        law_ins='Федеральным законом от 21.12.1994 № 68-ФЗ «О защите населения и территорий от чрезвычайных '
                'ситуаций природного и техногенного характера»',
        rules='нормативные документы в области защиты населения и территорий от чрезвычайных ситуаций',
        regl='Административный регламент ЗЕМК России исполнения государственной функции по надзору в области '
             'защиты населения и территорий от чрезвычайных ситуаций',
        predp_about='об устранении нарушений обязательных требований в области защиты населения и территорий '
                    'от чрезвычайных ситуаций природного и техногенного характера',
        goal='выполнения мероприятий по защите населения и территорий от чрезвычайных ситуаций',
    ),
}


def letterhead_paras():
    """The body and the department over a line, with the department's address."""
    return [
        para('ORGAN_ZEMK_NAIM', align='center', b=True, sz=11),
        para('ORGAN_FULL_NAME', align='center', b=True, sz=11),
        para('ADRES_podrazdelen{{, тел. #TEL#}}{{, телефон доверия helpline}}{{, эл. почта: organ_mail}}',
             align='center', sz=9, line_below=True),
        caption('(наименование органа государственного контроля (надзора))'),
    ]


def letterhead(width=FULL_WIDTH):
    """Table: the letterhead."""
    return table([width], [[cell(letterhead_paras(), width)]], borders=False)


def numbered(n, text, after=0):
    return para([('%s. ' % n, {'b': True}), text], align='both', first=567, after=after)


def signature_table(rows, widths=(4700, 2200, 2738)):
    out = []
    for left, right in rows:
        out.append([
            cell([para(left, sz=11)], widths[0], valign='bottom'),
            cell([para('', line_below=True), caption('(подпись)')], widths[1], valign='bottom'),
            cell([para(right, align='right', sz=11)], widths[2], valign='bottom'),
        ])
    return table(list(widths), out, borders=False)


# --------------------------------------------------------------------------- the order (rasp)

def rasp(s):
    body = [letterhead()]
    body += [
        para('РАСПОРЯЖЕНИЕ', align='center', b=True, sz=14, before=240),
        para('органа государственного контроля (надзора)', align='center', b=True),
        para('о проведении tip_p1{{, documentar}} проверки', align='center', b=True),
        para('юридического лица, индивидуального предпринимателя', align='center', b=True, after=120),
    ]
    # table 2: date and number
    body.append(table([4819, 4819], [[
        cell([para('от «Dr4» MesGodRasp4 г.')], 4819),
        cell([para('№ NM2', align='right')], 4819),
    ]], borders=False))
    body.append(para('', after=120))
    # table 3: who and where
    w = [3400, 6238]
    body.append(table(w, [
        [cell([para([('1. ', {'b': True}), 'Провести проверку в отношении'])], w[0]),
         cell([filled('#NameAllOrganiz#'),
               caption('(наименование юридического лица, фамилия, имя, отчество индивидуального '
                       'предпринимателя)')], w[1])],
        [cell([para('Объект (объекты) защиты')], w[0]),
         cell([filled('ObjctName'), caption('(наименование объекта защиты)')], w[1])],
        [cell([para([('2. ', {'b': True}), 'Место нахождения'])], w[0]),
         cell([filled('AdresAllObjct'),
               caption('(места фактического осуществления деятельности юридическим лицом, индивидуальным '
                       'предпринимателем)')], w[1])],
        [cell([para('Правообладатель')], w[0]),
         cell([filled('OrganizName{{ ({{ИНН #I_N_N#}}{{, ОГРН #O_G_R_N#}})}}')], w[1])],
    ], borders=False))
    body += [
        numbered(3, 'Назначить лицом(ами), уполномоченным(и) на проведение проверки:', after=0),
        filled('comm_insp'),
        caption('(фамилия, имя, отчество, должность должностного лица (должностных лиц), уполномоченного(ых) на '
                'проведение проверки)'),
        numbered(4, 'Привлечь к проведению проверки в качестве экспертов, представителей экспертных организаций '
                    'следующих лиц: comm_expert.'),
        numbered(5, 'Настоящая проверка проводится в рамках text1.'),
        numbered(6, 'Установить, что настоящая проверка проводится с целью #text3#.'),
        para('{{Задачами настоящей проверки являются: #purpose_p#.}}', align='both', first=567),
        numbered(7, 'Предметом настоящей проверки является (нужное подчёркнуто):'),
    ]
    # table 4: the subject; row 1 planned, row 2 control of a prescription
    w = [567, 9071]
    body.append(table(w, [
        [cell([para('1', align='center')], w[0]),
         cell([para('соблюдение %s, установленных федеральными законами и иными нормативными правовыми актами '
                    'Российской Федерации (в рамках плановой проверки)' % s['treb_gen'], align='both')], w[1])],
        [cell([para('2', align='center')], w[0]),
         cell([para('выполнение предписаний органов государственного контроля (надзора) об устранении нарушений '
                    '%s' % s['treb_gen'], align='both')], w[1])],
        [cell([para('3', align='center')], w[0]),
         cell([para('проведение мероприятий по предотвращению причинения вреда жизни, здоровью граждан, '
                    'имуществу, по предупреждению возникновения чрезвычайных ситуаций', align='both')], w[1])],
    ]))
    body += [
        numbered(8, 'Срок проведения проверки: kol_d рабочих дней (не более kol_h ч.).'),
        para('К проведению проверки приступить с «#D_2#» MesGodRasp2 г. (dat_beg_r1).', align='both', first=567),
        para('Проверку окончить не позднее «#D_3#» MesGodRasp3 г. (dat_f_r1); последний рабочий день проверки '
             '«dr5» MesGodRasp5 г. (dat_f_r5).', align='both', first=567),
        numbered(9, 'Правовые основания проведения проверки: Федеральный закон от 26.12.2008 № 294-ФЗ «О защите прав '
                    'юридических лиц и индивидуальных предпринимателей при осуществлении государственного контроля '
                    '(надзора) и муниципального контроля»; %s. text2' % s['law']),
        para('Согласовано с органом прокуратуры: решение от «#dr6#» #MesGodRasp6# г. (#dat_proc#){{ № #nom_proc#}}.'
             '{{ Проверка проводится совместно с: SovmestnoSKem.}}', align='both', first=567),
        numbered(10, 'В процессе проверки провести следующие мероприятия по контролю, необходимые для достижения '
                     'целей и задач проведения проверки: рассмотрение документов юридического лица, '
                     'индивидуального предпринимателя; обследование объектов защиты, территорий, зданий, '
                     'сооружений, помещений и используемого оборудования.'),
        numbered(11, 'Перечень положений об осуществлении государственного контроля (надзора), административных '
                     'регламентов по осуществлению государственного контроля (надзора): %s.' % s['regl']),
        numbered(12, 'Перечень документов, представление которых юридическим лицом, индивидуальным '
                     'предпринимателем необходимо для достижения целей и задач проведения проверки: '
                     'учредительные документы; документы, подтверждающие право владения объектом защиты; '
                     'документы, подтверждающие выполнение %s.' % s['treb'], after=240),
    ]
    # table 5: signature
    body.append(signature_table([
        ('Начальник отдела, главный государственный инспектор Raion2 округа %s' % s['nadzor_field'],
         'fio_nach'),
    ]))
    body += [
        para('', after=120),
        # An order whose preparer is not recorded names nobody and gives no telephone: the line stays to be
        # written on.
        filled('{{Распоряжение подготовил: status_vines dolg_vines fio_vines{{ (fam_vines)}}{{, тел. tel_vines}}}}',
               sz=11),
        caption('(фамилия, имя, отчество и должность должностного лица, непосредственно подготовившего проект '
                'распоряжения, контактный телефон, электронный адрес)'),
        para('', after=120),
        para('Распоряжение получил: ________________________________  «___» ____________ 20___ г.', sz=11),
        caption('(фамилия, имя, отчество, должность руководителя, иного должностного лица или уполномоченного '
                'представителя юридического лица, индивидуального предпринимателя)'),
        para('Сведения о проверке внести в журнал учёта проверок по Raion3 округу.', sz=11, before=120),
        para('Исполнитель: fioInspek1{{ (statusInspek dolgInspek fioInspek2)}}', sz=9, before=240),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- the act

def act(s):
    w = [5100, 4538]
    body = [table(w, [
        [cell([
            para('ORGAN_ZEMK_NAIM', align='center', b=True, sz=11),
            para('ORGAN_FULL_NAME', align='center', b=True, sz=11),
            para('ADRES_podrazdelen{{, тел. #TEL#}}', align='center', sz=9, line_below=True),
            caption('(наименование органа государственного контроля (надзора))'),
        ], sum(w), span=2)],
        [cell([filled('Punkt1', sz=11), caption('(место составления акта)')], w[0]),
         cell([filled('«Day4» MesGod4 г.', align='right', sz=11), caption('(дата составления акта)'),
               filled('', align='right', sz=11), caption('(время составления акта)')], w[1])],
    ], borders=False)]
    body += [
        para('АКТ ПРОВЕРКИ', align='center', b=True, sz=14, before=240),
        para('органом государственного контроля (надзора) юридического лица,', align='center', b=True),
        para('индивидуального предпринимателя', align='center', b=True),
        para('№ NOM1', align='center', b=True, after=240),
        para('По адресу/адресам: AdresObjct', align='both'),
        caption('(место проведения проверки)'),
        para('На основании: распоряжения органа %s от dat_vin_r1{{ № NM2}} о проведении tip_p1{{, documentar}} '
             'проверки' % s['nadzor'], align='both'),
        caption('(вид документа с указанием реквизитов (номер, дата))'),
        para('была проведена tip_p2 проверка в отношении: ObjctName', align='both'),
        caption('(наименование юридического лица, фамилия, имя, отчество (последнее — при наличии) '
                'индивидуального предпринимателя)'),
        para('{{Правообладатель: OrganizName{{, ИНН #I_N_N#}}{{, ОГРН #O_G_R_N#}}.}}', align='both', after=120),
        para('Дата и время проведения проверки: с «#D_2#» MesGodRasp2 г. по «#D_3#» MesGodRasp3 г. '
             '(с dat_beg_r1 по dat_f_r1).', align='both'),
        para('Общая продолжительность проверки: kol_d рабочих дней / kol_h ч. Проведено tip_p3 обследование '
             'объекта защиты.', align='both'),
        para('Акт составлен: ORGAN_FULL_NAME.', align='both', after=120),
        para('С копией распоряжения о проведении проверки ознакомлен(ы): DirectorObjct', align='both'),
        caption('(фамилии, инициалы, подпись, дата, время)'),
        para('Дата и номер решения прокурора (его заместителя) о согласовании проведения проверки: #dat_proc# '
             '{{№ #nom_proc#}}', align='both'),
        para('Лицо(а), проводившее проверку: #comminsp_st_fio#', align='both'),
        para('Привлечённые эксперты и экспертные организации: comm_expert', align='both'),
        caption('(фамилия, имя, отчество, должность должностного лица (должностных лиц), проводившего(их) '
                'проверку; эксперты, экспертные организации с указанием реквизитов аккредитации)'),
        para('При проведении проверки присутствовали: DirectorObjct', align='both', after=120),
        para('В ходе проведения проверки выявлены нарушения %s (с указанием положений (нормативных) правовых '
             'актов):' % s['treb_gen'], align='both', after=60, keep_next=True),
    ]
    # table 2: violations
    w = [680, 3900, 3058, 2000]
    head = ['№ п/п',
            'Вид нарушения %s с указанием конкретного места выявленного нарушения' % s['treb_gen'],
            'Пункт (абзац пункта) и наименование нормативного правового акта Российской Федерации и (или) '
            'нормативного документа, требования которого нарушены',
            'Должностное лицо, ответственное за нарушение']
    body.append(table(w, [
        [cell([para(h, align='center', b=True, sz=10)], w[k], shade='F2F2F2', valign='center')
         for k, h in enumerate(head)],
        [cell([para(str(k + 1), align='center', sz=9)], w[k]) for k in range(4)],
        [cell([para('', align='center', sz=11)], w[0]), cell([para('', align='both', sz=11)], w[1]),
         cell([para('', align='both', sz=11)], w[2]), cell([para('', align='left', sz=11)], w[3])],
    ], header_rows=2))
    body += [
        para('text1 text2', align='both', before=120),
        para('Запись в Журнал учёта проверок юридического лица, индивидуального предпринимателя, проводимых '
             'органами государственного контроля (надзора), внесена (заполняется при проведении выездной '
             'проверки): ______________', align='both', before=120),
        para('Прилагаемые к акту документы: ______________________________________________', align='both',
             after=120),
        para('Подписи лиц, проводивших проверку:', keep_next=True),
    ]
    # table 3: the signature of the inspector, named once
    body.append(signature_table([('dolgInspek', 'fioInspek2')]))
    body += [
        para('С актом проверки ознакомлен(а), копию акта со всеми приложениями получил(а):', before=240),
        filled(''),
        caption('(фамилия, имя, отчество (последнее — при наличии), должность руководителя, иного должностного '
                'лица или уполномоченного представителя юридического лица, индивидуального предпринимателя, его '
                'уполномоченного представителя)'),
        para('«___» ____________ 20___ г.', align='right'),
        para('Пометка об отказе ознакомления с актом проверки: ______________________________', before=120),
        para('Акт составлен dat_vip1. Экземпляр акта хранится в Raion6 отделе надзорной деятельности, справки по '
             'телефону #TEL#.', sz=9, before=240),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- the prescription

def predp(s):
    # table 1: letterhead
    body = [letterhead()]
    body += [
        para('ПРЕДПИСАНИЕ № PN1', align='center', b=True, sz=14, before=240),
        para(s['predp_about'], align='center', b=True, after=120),
    ]
    # table 2: to whom
    body.append(table([FULL_WIDTH], [[cell([
        filled('KOMU_VIDANO', align='center'),
        caption('(наименование органа государственной власти, органа местного самоуправления, юридического лица, '
                'фамилия, имя, отчество индивидуального предпринимателя, гражданина, которым выдаётся '
                'предписание)'),
    ], FULL_WIDTH)]], borders=False))
    # table 3: place and date
    body.append(table([4819, 4819], [[
        cell([filled('Punkt1'), caption('(место составления)')], 4819),
        cell([filled('«#d01#» #m01# г.', align='right'), caption('(дата составления)')], 4819),
    ]], borders=False))
    body += [
        para('Во исполнение распоряжения от dat_vin_r1{{ № NM2}} в ходе tip_p1{{, documentar}} проверки, проведённой в '
             'период с «#D_2#» MesGodRasp2 г. по «#D_3#» MesGodRasp3 г., выявлены нарушения %s.'
             % s['treb_gen'], align='both', first=567, before=120),
    ]
    # table 4: the object
    w = [3400, 6238]
    body.append(table(w, [
        [cell([para('Объект защиты', sz=11)], w[0]), cell([para('ObjctName', sz=11)], w[1])],
        [cell([para('Адрес объекта', sz=11)], w[0]), cell([para('AdresObjct', sz=11)], w[1])],
        [cell([para('Правообладатель', sz=11)], w[0]),
         cell([para('OrganizName{{, ИНН #I_N_N#}}{{, ОГРН #O_G_R_N#}}', sz=11)], w[1])],
        [cell([para('Руководитель', sz=11)], w[0]), cell([para('DirectorObjct', sz=11)], w[1])],
        [cell([para('Телефон объекта', sz=11)], w[0]), cell([para('#TLObjct#', sz=11)], w[1])],
    ]))
    # table 5: who inspected
    body.append(table([FULL_WIDTH], [[cell([
        para('Проверку проводил(и): comm_insp', align='both', before=120),
        caption('(фамилия, имя, отчество, должность должностного лица (лиц), проводившего(их) проверку)'),
        para('В соответствии с %s и на основании акта проверки предлагаю устранить следующие нарушения:'
             % s['law_ins'], align='both', first=567, before=120, keep_next=True),
    ], FULL_WIDTH)]], borders=False))
    # table 6: items
    w = [600, 3700, 2838, 1300, 1200]
    head = ['№ п/п',
            'Вид нарушения %s с указанием конкретного места выявленного нарушения' % s['treb_gen'],
            'Пункт (абзац пункта) и наименование нормативного правового акта Российской Федерации и (или) '
            'нормативного документа, требования которого нарушены',
            'Срок устранения нарушения',
            'Отметка (подпись) о выполнении']
    body.append(table(w, [
        [cell([para(h, align='center', b=True, sz=10)], w[k], shade='F2F2F2', valign='center')
         for k, h in enumerate(head)],
        [cell([para(str(k + 1), align='center', sz=9)], w[k]) for k in range(5)],
        [cell([para('', align='center', sz=11)], w[0]), cell([para('', align='both', sz=11)], w[1]),
         cell([para('', align='both', sz=11)], w[2]), cell([para('', align='center', sz=11)], w[3]),
         cell([para('', sz=11)], w[4])],
    ], header_rows=2))
    body += [
        para('Срок исполнения предписания: «#d02#» #m02# г. (#dat_predp2#). Проверка исполнения назначена на '
             '«#d03#» #m03# г. (#dat_predp3#).', align='both', first=567, before=120),
        para('Лица, в отношении которых выдано предписание, обязаны устранить указанные нарушения в '
             'установленный срок. За невыполнение в установленный срок законного предписания органа %s '
             'предусмотрена административная ответственность. Предписание может быть обжаловано в порядке, '
             'установленном законодательством Российской Федерации.' % s['nadzor'], align='both', first=567,
             after=240),
    ]
    # table 7: signature
    body.append(signature_table([('statusInspek dolgInspek', 'fioInspek2')]))
    body += [
        para('Предписание для исполнения получил(а):', before=240),
        filled(''),
        caption('(фамилия, имя, отчество, должность, подпись)'),
        para('«___» ____________ 20___ г.', align='right'),
        para('Предписание от #dat_predp1#{{, инспектор fioInspek1}}', sz=9, before=240),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- object form 13

def forma13():
    body = [letterhead()]
    body += [
        para('КОНТРОЛЬНО-НАБЛЮДАТЕЛЬНОЕ ДЕЛО', align='center', b=True, sz=16, before=480),
        para('№ real_knd', align='center', b=True, sz=14, after=240),
        para('по объекту защиты', align='center'),
        filled('ObjctName', align='center', b=True),
        caption('(наименование объекта защиты)'),
        para('', after=120),
    ]
    w = [3600, 6038]
    rows = [
        ('Адрес объекта', 'AdresObjct'),
        ('Населённый пункт', 'Punkt1'),
        ('Телефон объекта', '#tl_knd#'),
        ('Руководитель', 'DirectorObjct'),
        ('Правообладатель', 'OrganizName'),
        ('ИНН / ОГРН', '#I_N_N#{{ / #O_G_R_N#}}'),
        ('Юридический адрес: субъект Российской Федерации', 'uradr_subiekt'),
        ('район', 'uradr_raion'),
        ('город', 'uradr_gorod'),
        ('населённый пункт', 'uradr_punkt'),
        ('улица', 'uradr_street'),
        ('дом', 'uradr_dm'),
        ('корпус', 'uradr_kr'),
        ('квартира (офис)', 'uradr_kv'),
        ('Характеристика здания', 'OBJCT_HAR'),
        ('Конструкция здания', 'zdanie'),
        ('Степень огнестойкости', 'stepen_ognest'),
        ('Этажность', 'etagnost'),
        ('Кровля', 'krovla'),
        ('Чердак', 'cherdak'),
        ('Подвал', 'podval'),
        ('Газификация', 'gaz'),
        ('Автономные дымовые пожарные извещатели', 'adpi'),
        ('Противопожарное водоснабжение', 'vodosnab'),
        ('Инспектор, за которым закреплён объект', 'dolgInspek fioInspek2{{ (fioInspek1)}}'),
    ]
    body.append(table(w, [[cell([para(k, sz=11)], w[0]), cell([para(v, sz=11)], w[1])] for k, v in rows]))
    body += [
        para('', after=240),
        table([4819, 4819], [[
            cell([para('Начато: «___» ____________ 20___ г.')], 4819),
            cell([para('Окончено: «___» ____________ 20___ г.', align='right')], 4819),
        ]], borders=False),
        para('Raion1 отдел надзорной деятельности: ADRES_podrazdelen{{, тел. #TEL#}}. Начальник отдела fio_nach.',
             sz=9, before=480),
        para('ORGAN_ZEMK_INFO', sz=9),
    ]
    return body


# --------------------------------------------------------------------------- workbooks (report blanks)

X_NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
        'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"')

# Cell styles of the report blanks (indexes into the cellXfs of X_STYLES).
(ST_PLAIN, ST_TITLE, ST_SUBTITLE, ST_NOTE, ST_LABEL, ST_FIELD, ST_HEAD, ST_CAPTION, ST_CODE, ST_VALUE,
 ST_SUM_CAPTION, ST_SUM_VALUE, ST_DATE, ST_CENTER_FIELD) = range(14)

X_STYLES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="dd.mm.yyyy"/></numFmts>
<fonts count="5">
<font><sz val="10"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><b/><sz val="12"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><b/><sz val="10"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><i/><sz val="8"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
<font><sz val="11"/><name val="Times New Roman"/><family val="1"/><charset val="204"/></font>
</fonts>
<fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
<fill><patternFill patternType="solid"><fgColor rgb="FFF2F2F2"/><bgColor indexed="64"/></patternFill></fill></fills>
<borders count="3">
<border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="thin"><color auto="1"/></left><right style="thin"><color auto="1"/></right><top style="thin"><color auto="1"/></top><bottom style="thin"><color auto="1"/></bottom><diagonal/></border>
<border><left/><right/><top/><bottom style="thin"><color auto="1"/></bottom><diagonal/></border>
</borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="14">
<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="2" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="3" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment horizontal="right" vertical="top" wrapText="1"/></xf>
<xf numFmtId="0" fontId="4" fillId="0" borderId="0" xfId="0" applyFont="1" applyAlignment="1"><alignment vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="4" fillId="0" borderId="2" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="2" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment vertical="center" wrapText="1" indent="1"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="0" fontId="2" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment vertical="center" wrapText="1"/></xf>
<xf numFmtId="0" fontId="2" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
<xf numFmtId="164" fontId="4" fillId="0" borderId="2" xfId="0" applyNumberFormat="1" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="left" vertical="center"/></xf>
<xf numFmtId="0" fontId="4" fillId="0" borderId="2" xfId="0" applyFont="1" applyBorder="1" applyAlignment="1"><alignment horizontal="center" vertical="center"/></xf>
</cellXfs>
<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>
</styleSheet>'''

X_CONTENT_TYPES = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                   '%s'
                   '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
                   '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
                   '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
                   '</Types>')

X_ROOT_RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
               '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
               '</Relationships>')


def parse_ref(ref):
    letters = ''.join(ch for ch in ref if ch.isalpha())
    col = 0
    for ch in letters:
        col = col * 26 + ord(ch.upper()) - 64
    return int(ref[len(letters):]), col


def col_name(col):
    name = ''
    while col:
        col, rest = divmod(col - 1, 26)
        name = chr(65 + rest) + name
    return name


class Sheet:
    """One worksheet: cells by address, merged areas, column widths, row heights."""

    def __init__(self, name):
        self.name = name
        self.cells = {}  # (row, col) -> (kind, value, style); kind 's' text, 'n' number, 'f' formula, 'e' empty
        self.merges = []
        self.widths = {}
        self.heights = {}
        self.hidden = set()

    def text(self, ref, value, style=ST_PLAIN):
        self.cells[parse_ref(ref)] = ('s', value, style)

    def formula(self, ref, value, style=ST_PLAIN):
        self.cells[parse_ref(ref)] = ('f', value, style)

    def style(self, ref, style):
        """An empty cell with a style: a frame or a line to write on."""
        self.cells.setdefault(parse_ref(ref), ('e', None, style))

    def merge(self, area, style=None):
        """Merges an area; with a style, every cell of it takes the style (so that borders show whole)."""
        self.merges.append(area)
        if style is None:
            return
        first, last = area.split(':')
        (r1, c1), (r2, c2) = parse_ref(first), parse_ref(last)
        for r in range(r1, r2 + 1):
            for c in range(c1, c2 + 1):
                kind, value, _ = self.cells.get((r, c), ('e', None, style))
                self.cells[(r, c)] = (kind, value, style)


def sheet_xml(sheet, strings):
    rows = {}
    for (r, c), cell in sheet.cells.items():
        rows.setdefault(r, {})[c] = cell
    for r in list(sheet.heights) + list(sheet.hidden):
        rows.setdefault(r, {})
    body = ''
    for r in sorted(rows):
        attrs = ''
        if r in sheet.heights:
            attrs += ' ht="%s" customHeight="1"' % sheet.heights[r]
        if r in sheet.hidden:
            attrs += ' hidden="1"'
        cells = ''
        for c in sorted(rows[r]):
            kind, value, style = rows[r][c]
            ref = '%s%d' % (col_name(c), r)
            s = ' s="%d"' % style if style else ''
            if kind == 's':
                if value not in strings:
                    strings[value] = len(strings)
                cells += '<c r="%s"%s t="s"><v>%d</v></c>' % (ref, s, strings[value])
            elif kind == 'f':
                cells += '<c r="%s"%s><f>%s</f></c>' % (ref, s, escape(value))
            else:
                cells += '<c r="%s"%s/>' % (ref, s)
        body += '<row r="%d"%s>%s</row>' % (r, attrs, cells)
    cols = ''.join('<col min="%d" max="%d" width="%s" customWidth="1"/>' % (c, c, w)
                   for c, w in sorted(sheet.widths.items()))
    merges = ''
    if sheet.merges:
        merges = '<mergeCells count="%d">%s</mergeCells>' % (
            len(sheet.merges), ''.join('<mergeCell ref="%s"/>' % m for m in sheet.merges))
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet %s><sheetPr><pageSetUpPr fitToPage="1"/></sheetPr>'
            '<sheetViews><sheetView workbookViewId="0"/></sheetViews>'
            '<sheetFormatPr defaultRowHeight="15"/><cols>%s</cols><sheetData>%s</sheetData>%s'
            '<pageMargins left="0.6" right="0.4" top="0.6" bottom="0.6" header="0.3" footer="0.3"/>'
            '<pageSetup paperSize="9" orientation="portrait" fitToWidth="1" fitToHeight="0"/></worksheet>'
            % (X_NS, cols, body, merges))


def write_xlsx(path, title, sheets):
    strings = {}
    sheet_parts = [sheet_xml(s, strings) for s in sheets]
    ordered = sorted(strings.items(), key=lambda kv: kv[1])
    shared = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
              '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
              % (len(ordered), len(ordered),
                 ''.join('<si><t xml:space="preserve">%s</t></si>' % escape(t) for t, _ in ordered)))
    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                '<workbook %s><bookViews><workbookView activeTab="0"/></bookViews><sheets>%s</sheets>'
                '<calcPr calcId="191029" fullCalcOnLoad="1"/></workbook>'
                % (X_NS, ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(s.name), k + 1, k + 1)
                                 for k, s in enumerate(sheets))))
    n = len(sheets)
    rels = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s'
            '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
            '<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
            '</Relationships>'
            % (''.join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>'
                       % (k + 1, k + 1) for k in range(n)), n + 1, n + 2))
    overrides = ''.join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                        % (k + 1) for k in range(n))
    parts = [
        ('[Content_Types].xml', X_CONTENT_TYPES % overrides),
        ('_rels/.rels', X_ROOT_RELS),
        ('docProps/core.xml', core(title)),
        ('xl/workbook.xml', workbook),
        ('xl/_rels/workbook.xml.rels', rels),
        ('xl/styles.xml', X_STYLES),
        ('xl/sharedStrings.xml', shared),
    ] + [('xl/worksheets/sheet%d.xml' % (k + 1), sheet_parts[k]) for k in range(n)]
    write_package(path, parts)


# Form 1-GPN (blank 21). Sheet 1, the title page: the program writes B6 (the
# territory), B7 (cleared), B9 (the quarter), D9 (the year), B11 and B13 (the
# head), B15 and B17 (the executor and telephone) and B19 (the date). Sheet 2:
# line Б-n in row 18 + n with its value in column F; the sum lines are SUM
# formulas of the blank.

GROUPS = [
    'содержание территорий, эксплуатация электроустановок, печей, газового и иного оборудования, '
    'технологические процессы, строительные работы',
    'организация пожарной безопасности, пути эвакуации, средства защиты, системы сигнализации и оповещения, '
    'обучение, противодымная защита',
    'средства и системы пожаротушения, противопожарные преграды',
    'готовность персонала, содержание пожарной охраны, водоснабжения, гидрантов и проездов',
    'лицензирование, сертификация продукции, техническая документация',
]

FORM1GPN_LINES = {
    1: 'Количество объектов защиты, подлежащих федеральному государственному пожарному надзору',
    2: 'Количество объектов защиты, на которые заведены контрольно-наблюдательные дела',
    3: 'Запланировано плановых проверок в отчетном периоде',
    4: 'Проведено плановых проверок',
    5: 'Выдано предписаний по результатам плановых проверок',
    6: 'из них предписаний об устранении несоответствия',
    7: 'Выявлено нарушений требований пожарной безопасности при плановых выездных проверках, всего '
       '(сумма строк Б-8 – Б-12)',
    13: 'Проведено внеплановых выездных проверок, всего (сумма строк Б-14 – Б-19)',
    14: 'по контролю исполнения ранее выданных предписаний',
    15: 'по обращениям и заявлениям о возникновении угрозы причинения вреда или о причинении вреда',
    16: 'в связи с установлением особого противопожарного режима',
    17: 'в связи с вводом в эксплуатацию, капитальным ремонтом, изменением класса функциональной пожарной опасности',
    18: 'по поручению Президента или Правительства Российской Федерации',
    19: 'по требованию прокурора',
    20: 'Выдано предписаний по результатам внеплановых выездных проверок',
    21: 'Выявлено нарушений при внеплановых выездных проверках, всего (сумма строк Б-22 – Б-26)',
    27: 'Составлено протоколов об административных правонарушениях по частям 12–14 статьи 19.5 КоАП РФ',
    28: 'Проведено внеплановых выездных проверок, согласованных с органами прокуратуры',
    29: 'Отказано органами прокуратуры в согласовании проведения внеплановых выездных проверок',
    30: 'Устранено нарушений требований пожарной безопасности, всего (сумма строк Б-31 – Б-35)',
    36: 'Доля выполненных пунктов предписаний, проверенных в отчетном периоде, %',
    40: 'Направлено информационных писем и представлений, всего',
    41: 'в органы государственной власти, прокуратуры, руководителям организаций и в средства массовой информации',
    42: 'в органы местного самоуправления',
}
for _base in (8, 22, 31):
    for _k, _text in enumerate(GROUPS):
        FORM1GPN_LINES[_base + _k] = ('в том числе: ' if _k == 0 else '') + _text
SUM_LINES = {7: (8, 12), 13: (14, 19), 21: (22, 26), 30: (31, 35)}
# Lines that stand under the line above them.
SUB_LINES = set(range(8, 13)) | set(range(14, 20)) | set(range(22, 27)) | set(range(31, 36)) | {6, 41, 42}


def gpn_title_page(name, appendix, subject, version=None):
    """The title page of the GPN forms: B6, B7, B9, D9, B11, B13, B15, B17 and B19 are the program's."""
    title = Sheet(name)
    title.widths = {1: 46, 2: 16, 3: 12, 4: 30}
    title.text('D1', appendix, ST_NOTE)
    title.heights[1] = 24
    if version:
        title.text('A2', version, ST_NOTE)
        title.merge('A2:D2')
    title.text('A3', 'ВЕДОМСТВЕННАЯ ОТЧЕТНОСТЬ', ST_SUBTITLE)
    title.merge('A3:D3')
    title.text('A4', 'СВЕДЕНИЯ', ST_TITLE)
    title.merge('A4:D4')
    title.text('A5', subject, ST_SUBTITLE)
    title.merge('A5:D5')
    title.heights[5] = 30
    # The captions and the lines the program writes on, with the rows' heights.
    for row, label, height in ((6, 'Наименование территории', 48),
                               (11, 'Должность руководителя организации', 30),
                               (13, 'Звание/ФИО руководителя организации', 30),
                               (15, 'ФИО дл, ответственного за составление формы', None),
                               (17, 'Номер контакт. тел.', None)):
        title.text('A%d' % row, label, ST_LABEL)
        title.merge('B%d:D%d' % (row, row), ST_FIELD)
        if height:
            title.heights[row] = height
    title.merge('B7:D7', ST_FIELD)
    title.text('A9', 'Сведения нарастающим итогом за', ST_LABEL)
    title.style('B9', ST_CENTER_FIELD)
    title.text('C9', 'квартал', ST_LABEL)
    title.style('D9', ST_FIELD)
    title.text('A19', 'Дата составления отчета', ST_LABEL)
    title.style('B19', ST_DATE)
    return title


def gpn_table_sheet(name, heading):
    """The lines' sheet of the GPN forms up to its column numbers in row 18."""
    table = Sheet(name)
    table.widths = {1: 30, 2: 20, 3: 20, 4: 20, 5: 9, 6: 13}
    table.text('A1', heading, ST_TITLE)
    table.merge('A1:F1')
    table.heights[1] = 34
    table.text('A2', '(нарастающим итогом с начала года)', ST_NOTE)
    table.merge('A2:F2')
    for r in range(3, 16):
        table.hidden.add(r)
    table.text('A17', 'Наименование показателя', ST_HEAD)
    table.merge('A17:D17', ST_HEAD)
    table.text('E17', 'Код строки', ST_HEAD)
    table.text('F17', 'Значение', ST_HEAD)
    table.heights[17] = 30
    table.text('A18', '1', ST_HEAD)
    table.merge('A18:D18', ST_HEAD)
    table.text('E18', '2', ST_HEAD)
    table.text('F18', '3', ST_HEAD)
    return table


def form1gpn():
    title = gpn_title_page('Титульный лист', 'Приложение № 1 к приказу ЗЕМК России от 26.08.2013 № 565',
                           'об осуществлении федерального государственного пожарного надзора (форма 1-ГПН)')
    table = gpn_table_sheet('Раздел 1',
                            'Раздел 1. Сведения об осуществлении федерального государственного пожарного надзора')
    for line in range(1, 64):
        row = 18 + line
        text = FORM1GPN_LINES.get(line, '')
        if line in SUB_LINES and text:
            text = '   ' + text
        is_sum = line in SUM_LINES
        caption_style = ST_SUM_CAPTION if is_sum else ST_CAPTION
        if text:
            table.text('A%d' % row, text, caption_style)
        table.merge('A%d:D%d' % (row, row), caption_style)
        table.text('E%d' % row, 'Б-%d' % line, ST_SUM_VALUE if is_sum else ST_CODE)
        if is_sum:
            first, last = SUM_LINES[line]
            table.formula('F%d' % row, 'SUM(F%d:F%d)' % (18 + first, 18 + last), ST_SUM_VALUE)
        else:
            table.style('F%d' % row, ST_VALUE)
        if len(text) > 80:
            table.heights[row] = 27
    return [title, table]


# --------------------------------------------------------------------------- journal printouts

LANDSCAPE_WIDTH = 14854  # A4 landscape with 2 cm / 1.5 cm margins


def spread(weights, total=LANDSCAPE_WIDTH):
    """Column widths in proportion to weights, summing to total."""
    k = sum(weights)
    w = [total * x // k for x in weights]
    w[-1] += total - sum(w)
    return w


def header_row(widths, titles, sz=9):
    return [cell([para(t, align='center', b=True, sz=sz)], w, shade='E7E6E6', valign='center')
            for t, w in zip(titles, widths)]


def number_row(widths, sz=8):
    return [cell([para(str(k + 1), align='center', sz=sz)], w, shade='F2F2F2') for k, w in enumerate(widths)]


def empty_row(widths, sz=9):
    return [cell([para('', sz=sz)], w) for w in widths]


def control_sheet():
    """Blank 42: the object's particulars and four lists, each a header row and one data row."""
    w = [4200, 5438]
    labels = ['Наименование объекта', 'Принадлежность', 'Адрес', 'Форма собственности', 'Руководитель',
              'Ответственный за пожарную безопасность', 'Инспектор', 'Телефон']
    body = [para('ЛИСТ КОНТРОЛЯ НАДЗОРНО-ПРОФИЛАКТИЧЕСКОЙ РАБОТЫ НА ОБЪЕКТЕ', align='center', b=True, sz=13,
                 after=200),
            table(w, [[cell([para(t, b=True, sz=10)], w[0]), cell([para('', sz=10)], w[1])] for t in labels])]
    lists = [
        ('Пожары', [1600, 2700, 2700, 2638], ['Дата пожара', 'Подобъект, место возникновения',
                                                'Причина, ущерб', 'Результат, принятые меры']),
        ('Проверки', [1600, 4000, 2000, 2038], ['Дата окончания', 'Распоряжение, вид проверки',
                                                  'Документ', 'Номер документа']),
        ('Административная практика', [1400, 3400, 2400, 2438], ['Дата', 'Нарушитель',
                                                                   'Статья, решение, сумма', 'Вид дела']),
        ('Представления и информационные письма', [1600, 3000, 5038], ['Дата отправления', 'Вид',
                                                                        'Кому и по какому поводу']),
    ]
    for title, widths, titles in lists:
        body.append(para(title, b=True, sz=11, before=200, after=60))
        body.append(table(widths, [header_row(widths, titles), empty_row(widths)], header_rows=1))
    return body


def journal_npr():
    """Blank 41: the journal of supervision activity for a period."""
    widths = spread([5, 30, 14, 24, 14, 26])
    titles = ['№ п/п', 'Наименование и адрес объекта', 'Инспектор объекта', 'Распоряжение, вид и сроки проверки',
              'Должностное лицо, проводившее проверку', 'Итоговые документы']
    return [para('ЖУРНАЛ', align='center', b=True, sz=14),
            para('надзорно-профилактической работы', align='center', b=True, sz=12),
            para('за период с date1по date2', align='center', sz=12, after=200),
            table(widths, [header_row(widths, titles), empty_row(widths)], header_rows=1)]


def journal_inspections():
    """Blank 40: the journal of inspections, two header rows and one data row."""
    widths = spread([4, 14, 12, 9, 10, 12, 10, 9, 8, 10, 8, 7, 6, 12])
    titles = ['№ п/п', 'Адрес объекта', 'Наименование юридического лица, ИП', 'Ответственный инспектор',
              'Распоряжение', 'Вид и сроки проверки', 'Проводившее проверку лицо', 'Акт проверки',
              'Дата вручения акта', 'Предписание', 'Дата предписания', 'Срок исполнения', '№ КНД',
              'Протоколы, представления, письма']
    return [para('ЖУРНАЛ УЧЕТА ПРОВЕРОК', align='center', b=True, sz=14, after=200),
            table(widths, [header_row(widths, titles, sz=8), number_row(widths), empty_row(widths, sz=8)],
                  header_rows=2)]


def journal_inspections_go():
    """Blank 700019: the journal of inspections of civil defence and emergencies."""
    widths = spread([4, 18, 16, 8, 11, 14, 11, 9, 5, 5])
    titles = ['№ п/п', 'Наименование организации', 'Адрес', '№ КНД', 'Распоряжение', 'Вид и сроки проверки',
              'Акт проверки', 'Предписание', 'Выявлено нарушений', 'Предложено мероприятий']
    return [para('ЖУРНАЛ УЧЕТА ПРОВЕРОК', align='center', b=True, sz=14),
            para('в области гражданской обороны и защиты населения и территорий от чрезвычайных ситуаций',
                 align='center', sz=12, after=200),
            table(widths, [header_row(widths, titles, sz=8), number_row(widths), empty_row(widths, sz=8)],
                  header_rows=2)]


def result_nd():
    """Blank 60: the result of supervision activity; table 1 is written whole by the printout."""
    widths = spread([5, 27, 20, 16, 18, 14])
    return [para('organ_zemk_naim', align='center', b=True, sz=12),
            para('ond_name', align='center', sz=12),
            para('РЕЗУЛЬТАТЫ НАДЗОРНОЙ ДЕЯТЕЛЬНОСТИ (TYP_NADZOR)', align='center', b=True, sz=14, before=120),
            para('за период с date1по date2', align='center', sz=12, after=200),
            table(widths, [empty_row(widths)], header_rows=1)]


def journal_blanks():
    return [('journal42', 'Лист контроля НПР', control_sheet(), False),
            ('journal41', 'Журнал НПР', journal_npr(), True),
            ('journal40', 'Журнал учета проверок', journal_inspections(), True),
            ('journal700019', 'Журнал учета проверок (ГО и ЧС)', journal_inspections_go(), True),
            ('journal60', 'Результат НД', result_nd(), True)]


def report_blanks():
    return [('form1gpn', 'Форма 1-ГПН', form1gpn()),
            ('ledger700009', 'Ведомость по ФГПН по инспекторам', ledger700009()),
            ('procuror1', 'Отчетная форма для прокуратуры', procuror27())] + control_report_blanks()




# --------------------------------------------------------------------------- the inspectors' ledger and the prosecutor's list
#
# Ledger (blank 700009): header rows 1 to 11 (L8 takes the departments'
# names), the prepared rows 12 to 14: row 13 is the department heading (A13,
# merged over the table), row 14 the inspector row (B the short name, D to BD
# the figures). The program copies A13 and row 14 below them and deletes rows
# 12 to 14 at the end. Columns I to AU are the protocols by article code.

LEDGER_ARTICLES = [1, 2, 3, 4, 5, 6, 44, 45, 19, 14, 15, 20, 40, 61, 62, 63, 64, 65, 16, 17,
                   66, 67, 7, 68, 69, 70, 46, 47, 48, 71, 9, 10, 50, 13, 21, 22, 23, 72, 24]
ARTICLE_NAMES = {1: '20.4 ч.1', 2: '20.4 ч.2', 3: '20.4 ч.4', 4: '20.4 ч.6', 5: '20.4 ч.5', 6: '19.5 ч.13',
                 7: '19.5 ч.1', 8: '19.7', 9: '20.6 ч.1', 10: '20.7 ч.1', 11: '20.25 ч.1', 46: '19.5 ч.12',
                 47: '19.5 ч.13', 48: '19.5 ч.14'}
LEDGER_LAST = 56  # BD


def ledger700009():
    s = Sheet('Ведомость')
    s.widths = {1: 4, 2: 22, 3: 10}
    for c in range(4, LEDGER_LAST + 1):
        s.widths[c] = 12 if c < 9 else 6.5 if c <= 47 else 15
    last = col_name(LEDGER_LAST)
    s.text('A1', 'ВЕДОМОСТЬ', ST_TITLE)
    s.merge('A1:%s1' % last)
    s.text('A2', 'результатов работы инспекторов по федеральному государственному пожарному надзору', ST_SUBTITLE)
    s.merge('A2:%s2' % last)
    s.heights[2] = 20
    s.text('A8', 'Органы надзорной деятельности:', ST_LABEL)
    s.merge('A8:K8')
    s.merge('L8:AU8', ST_FIELD)
    s.heights[8] = 20

    def head(ref, text, area=None):
        s.text(ref, text, ST_HEAD)
        if area:
            s.merge(area, ST_HEAD)

    head('A9', '№', 'A9:A10')
    head('B9', 'Инспектор', 'B9:B10')
    head('C9', 'Примечание', 'C9:C10')
    head('D9', 'Проверено объектов', 'D9:D10')
    head('E9', 'Выдано предписаний', 'E9:E10')
    head('F9', 'Выявлено нарушений (за вычетом не устраненных при контроле)', 'F9:F10')
    head('G9', 'Не выполнено пунктов предписаний', 'G9:G10')
    head('H9', 'Составлено протоколов, всего', 'H9:H10')
    head('I9', 'в том числе по статьям КоАП РФ', 'I9:AU9')
    for k, code in enumerate(LEDGER_ARTICLES):
        head('%s10' % col_name(9 + k), ARTICLE_NAMES.get(code, 'код %d' % code))
    head('AV9', 'Вынесено постановлений', 'AV9:AX9')
    head('AV10', 'предупреждений по ч.1 ст. 20.4')
    head('AW10', 'о штрафе')
    head('AX10', 'сумма штрафов, тыс. руб.')
    head('AY9', 'Направлено представлений', 'AY9:AY10')
    head('AZ9', 'Проверки по пожарам', 'AZ9:BD9')
    head('AZ10', 'проведено')
    head('BA10', 'виновные привлечены к административной ответственности')
    head('BB10', 'материалы переданы по подследственности')
    head('BC10', 'возбуждено уголовное дело')
    head('BD10', 'отказано в возбуждении уголовного дела')
    s.heights[9] = 30
    s.heights[10] = 96
    for c in range(1, LEDGER_LAST + 1):
        s.text('%s11' % col_name(c), str(c), ST_CODE)
    # The prepared rows.
    s.text('A13', 'Отдел (отделение) надзорной деятельности', ST_SUM_CAPTION)
    s.merge('A13:%s13' % last, ST_SUM_CAPTION)
    s.style('A14', ST_VALUE)
    s.style('B14', ST_CAPTION)
    for c in range(3, LEDGER_LAST + 1):
        s.style('%s14' % col_name(c), ST_VALUE)
    return [s]


# Prosecutor's list (blank 27, "procuror1"): A1 the title, header rows 2 and
# 3, row 4 the first list row and row 5 the prepared row the program removes.
# The list cells wrap their line feeds.

def procuror27():
    s = Sheet('Лист1')
    s.widths = {1: 2, 2: 5, 3: 13, 4: 34, 5: 13, 6: 16, 7: 21, 8: 24, 9: 14, 10: 30, 11: 30}
    s.text('A1', 'Информация о проверках, проведенных ОГПН', ST_TITLE)
    s.merge('A1:K1')
    s.heights[1] = 36
    titles = ['№ п/п', 'Номер и дата начала проверки', 'Наименование объекта, адрес',
              'Юридическое лицо', 'Индивидуальный предприниматель', 'Субъект малого и среднего предпринимательства',
              'Вид проверки', 'Форма проверки, вид надзора',
              'Результаты плановой проверки и проверки исполнения предписания (выданные документы)',
              'Сроки проведения и результаты внеплановой проверки']
    for k, t in enumerate(titles):
        s.text('%s2' % col_name(2 + k), t, ST_HEAD)
        s.text('%s3' % col_name(2 + k), str(k + 1), ST_CODE)
    s.heights[2] = 66
    for row in (4, 5):
        s.style('B%d' % row, ST_VALUE)
        for c in range(3, 12):
            s.style('%s%d' % (col_name(c), row), ST_CAPTION)
    return [s]


# --------------------------------------------------------------------------- supervision summaries
#
# Blank 29, the inspection counts by the ministry's order of 22.03.2011 No. 133:
# B1 the title with the period, A2 the departments, line Бn in row 5 + n with
# its count in column E (Б1-Б4 and Б11 are SUM formulas, Б6, Б9, Б13 and Б16
# stay empty), B25/C25 the head, B28/C28 the executor.
#
# Blank 20 (Sved_work_insp2), the fire-supervision figures of the departments:
# B3 and C4 the title, F7 the department's name and its figures in F9:F37;
# the program puts a column in front of F for every further department, and
# such a column takes the format of the one to its left, so column E is laid
# out as F is.

INSPECTION_COUNT_LINES = {
    1: 'Всего проведено проверок (сумма строк Б2, Б11)',
    2: 'Проведено плановых проверок, всего (сумма строк Б3, Б4)',
    3: 'в отношении субъектов малого и среднего предпринимательства (сумма строк Б5 – Б7)',
    4: 'в отношении объектов государственной и муниципальной собственности, не являющихся субъектами малого '
       'и среднего предпринимательства (сумма строк Б8 – Б10)',
    11: 'Проведено внеплановых проверок, всего (сумма строк Б12 – Б17)',
}
INSPECTION_COUNT_SUMS = {1: [2, 11], 2: [3, 4], 3: [5, 6, 7], 4: [8, 9, 10], 11: [12, 13, 14, 15, 16, 17]}
INSPECTION_COUNT_AREAS = ['в области пожарной безопасности',
                          'в области гражданской обороны',
                          'в области защиты населения и территорий от чрезвычайных ситуаций']
for _line, _lead in ((5, ''), (8, ''), (12, 'в отношении субъектов малого и среднего предпринимательства: '),
                     (15, 'в отношении объектов государственной и муниципальной собственности: ')):
    for _k, _area in enumerate(INSPECTION_COUNT_AREAS):
        INSPECTION_COUNT_LINES[_line + _k] = (_lead if _k == 0 else '') + _area


def inspection_counts():
    s = Sheet('Сведения')
    s.widths = {1: 34, 2: 24, 3: 26, 4: 9, 5: 13}
    s.merge('B1:E1', ST_TITLE)
    s.heights[1] = 34
    s.merge('A2:E2', ST_SUBTITLE)
    s.heights[2] = 32
    s.text('A3', '(наименование территориального органа надзорной деятельности)', ST_NOTE)
    s.merge('A3:E3')
    s.text('A4', 'Наименование показателя', ST_HEAD)
    s.merge('A4:C4', ST_HEAD)
    s.text('D4', 'Код строки', ST_HEAD)
    s.text('E4', 'Количество проверок', ST_HEAD)
    s.heights[4] = 30
    s.text('A5', '1', ST_HEAD)
    s.merge('A5:C5', ST_HEAD)
    s.text('D5', '2', ST_HEAD)
    s.text('E5', '3', ST_HEAD)
    for line in range(1, 18):
        row = 5 + line
        text = INSPECTION_COUNT_LINES[line]
        is_sum = line in INSPECTION_COUNT_SUMS
        if not is_sum and line not in (5, 8):
            text = '   ' + text
        caption_style = ST_SUM_CAPTION if is_sum else ST_CAPTION
        s.text('A%d' % row, text, caption_style)
        s.merge('A%d:C%d' % (row, row), caption_style)
        s.text('D%d' % row, 'Б%d' % line, ST_SUM_VALUE if is_sum else ST_CODE)
        if is_sum:
            s.formula('E%d' % row, 'SUM(%s)' % ','.join('E%d' % (5 + k) for k in INSPECTION_COUNT_SUMS[line]),
                      ST_SUM_VALUE)
        else:
            s.style('E%d' % row, ST_VALUE)
        if len(text) > 70:
            s.heights[row] = 27 if len(text) < 140 else 40
    s.text('A25', 'Руководитель', ST_LABEL)
    s.style('B25', ST_FIELD)
    s.merge('C25:E25', ST_FIELD)
    s.heights[25] = 30
    s.text('B26', '(должность)', ST_NOTE)
    s.text('C26', '(звание, фамилия, имя, отчество)', ST_NOTE)
    s.merge('C26:E26')
    s.text('A28', 'Исполнитель', ST_LABEL)
    s.style('B28', ST_FIELD)
    s.merge('C28:E28', ST_FIELD)
    s.text('B29', '(фамилия, имя, отчество)', ST_NOTE)
    s.text('C29', '(номер контактного телефона)', ST_NOTE)
    s.merge('C29:E29')
    return [s]


# (row, caption); a caption without a row number heads a section.
DEPARTMENT_SUMMARY_ROWS = [
    (8, 'Проверки'),
    (9, 'Проведено плановых проверок'),
    (10, 'Проведено внеплановых проверок по контролю исполнения предписаний'),
    (11, 'Проведено иных внеплановых проверок (кроме объектов жилого сектора)'),
    (12, 'Проведено иных внеплановых проверок объектов жилого сектора (виды 274, 275)'),
    (13, 'Выдано предписаний (кроме объектов жилого сектора)'),
    (14, 'в них пунктов (выявлено нарушений)'),
    (15, 'Выдано предписаний на объектах жилого сектора'),
    (16, 'Проверено пунктов предписаний при контроле исполнения'),
    (17, 'Предписаний исполнено полностью'),
    (18, 'Пунктов предписаний исполнено (кроме объектов жилого сектора)'),
    (19, 'Административная практика'),
    (20, 'Составлено протоколов на граждан'),
    (21, 'Составлено протоколов на должностных лиц и индивидуальных предпринимателей'),
    (22, 'Составлено протоколов на юридических лиц'),
    (23, 'Поступило протоколов других надзорных органов и постановлений прокурора'),
    (24, 'Вынесено постановлений'),
    (25, 'о предупреждении'),
    (26, 'о наложении штрафа'),
    (27, 'Направлено материалов в суд'),
    (28, 'по ч. 1 ст. 19.5 КоАП РФ'),
    (29, 'по ч. 12, 13, 14 ст. 19.5 КоАП РФ'),
    (30, 'по ч. 1 ст. 20.25 КоАП РФ'),
    (31, 'по ч. 5 ст. 20.4 КоАП РФ'),
    (32, 'Составлено протоколов о временном запрете деятельности'),
    (33, 'Деятельность приостановлена по решению суда'),
    (34, 'Производство по делу прекращено'),
    (35, 'Внесено представлений'),
    (36, 'Запланировано плановых проверок на следующую неделю'),
    (37, 'Запланировано проверок по контролю исполнения предписаний на следующую неделю'),
]
DEPARTMENT_SUMMARY_SECTIONS = {8, 19, 24, 27}
DEPARTMENT_SUMMARY_SUBLINES = {14, 25, 26, 28, 29, 30, 31}


def department_summary():
    s = Sheet('Сведения')
    s.widths = {1: 6, 2: 30, 3: 16, 4: 16, 5: 16, 6: 16}
    s.text('B2', 'СВЕДЕНИЯ', ST_TITLE)
    s.merge('B2:F2')
    s.merge('B3:F3', ST_SUBTITLE)
    s.heights[3] = 30
    s.merge('C4:F4', ST_SUBTITLE)
    s.text('A6', 'Федеральный государственный пожарный надзор', ST_NOTE)
    s.merge('A6:F6')
    s.text('A7', '№ п/п', ST_HEAD)
    s.text('B7', 'Наименование показателя', ST_HEAD)
    s.merge('B7:D7', ST_HEAD)
    s.text('E7', 'Ед. изм.', ST_HEAD)
    s.style('F7', ST_HEAD)
    s.heights[7] = 45
    n = 0
    for row, text in DEPARTMENT_SUMMARY_ROWS:
        if row in DEPARTMENT_SUMMARY_SECTIONS:
            s.text('A%d' % row, text, ST_SUM_CAPTION)
            s.merge('A%d:D%d' % (row, row), ST_SUM_CAPTION)
            s.style('E%d' % row, ST_SUM_VALUE)
            s.style('F%d' % row, ST_SUM_VALUE)
            continue
        n += 1
        s.text('A%d' % row, str(n), ST_CODE)
        s.text('B%d' % row, ('   ' if row in DEPARTMENT_SUMMARY_SUBLINES else '') + text, ST_CAPTION)
        s.merge('B%d:D%d' % (row, row), ST_CAPTION)
        s.text('E%d' % row, 'ед.', ST_VALUE)
        s.style('F%d' % row, ST_VALUE)
        if len(text) > 58:
            s.heights[row] = 27
    return [s]


def summary_blanks():
    return [('inspection_counts', 'Сведения о количестве проверок', inspection_counts()),
            ('sved_work_insp2', 'Сведения по ФГПН по ОНД', department_summary())]

    return [('form1gpn', 'Форма 1-ГПН', form1gpn())] + control_report_blanks()



# --------------------------------------------------------------------------- fire statistics (blank 700060)
#
# Sheet 1: A1 the departments, A4 the title, E5/F5 the years and E6:F8, E11:F11
# the totals of the two periods; row 10 the prepared row of the object-kind
# groups (A name, E and F fires, G per cent), five rows, then row 16 the
# prepared row of the cause groups (A name, B/C fires, D/E dead, F/G injured)
# under the years of row 15, and the totals of row 17. The program inserts a
# row under a prepared row for each further group; the new row takes the
# format of the one above.

def fire_statistics():
    s = Sheet('Статистика пожаров')
    s.widths = {1: 46, 2: 11, 3: 11, 4: 11, 5: 12, 6: 12, 7: 12}
    s.merge('A1:G1')
    s.text('A1', '', ST_SUBTITLE)
    s.heights[1] = 30
    s.text('A2', 'Статистика пожаров', ST_TITLE)
    s.merge('A2:G2')
    s.text('A4', '', ST_SUBTITLE)
    s.merge('A4:G4')
    s.heights[4] = 30
    s.text('A5', 'Показатель', ST_HEAD)
    for c in 'BCD':
        s.style(c + '5', ST_HEAD)
    s.merge('A5:D5', ST_HEAD)
    s.style('E5', ST_HEAD)
    s.style('F5', ST_HEAD)
    s.text('G5', 'Изменение, %', ST_HEAD)
    for row, caption in ((6, 'Количество пожаров'), (7, 'Погибло людей'), (8, 'Травмировано людей')):
        s.text('A%d' % row, caption, ST_CAPTION)
        s.merge('A%d:D%d' % (row, row), ST_CAPTION)
        for c in 'EF':
            s.style('%s%d' % (c, row), ST_VALUE)
        s.formula('G%d' % row, 'IF(F%d=0,"",ROUND((E%d-F%d)/F%d*100,0))' % (row, row, row, row), ST_VALUE)
    s.text('A9', 'Пожары по видам объектов защиты', ST_SUM_CAPTION)
    for c in 'BCDEFG':
        s.style('%s9' % c, ST_SUM_CAPTION)
    s.merge('A9:G9', ST_SUM_CAPTION)
    # The prepared row of the object-kind groups.
    s.style('A10', ST_CAPTION)
    for c in 'BCDEFG':
        s.style('%s10' % c, ST_VALUE)
    s.text('A11', 'Материальный ущерб, руб.', ST_CAPTION)
    s.merge('A11:D11', ST_CAPTION)
    for c in 'EFG':
        s.style('%s11' % c, ST_VALUE)
    s.text('A13', 'Пожары, погибшие и травмированные по причинам', ST_SUBTITLE)
    s.merge('A13:G13')
    s.text('A14', 'Причина пожара', ST_HEAD)
    s.style('A15', ST_HEAD)
    s.merge('A14:A15', ST_HEAD)
    for first, caption in (('B', 'Пожаров'), ('D', 'Погибло'), ('F', 'Травмировано')):
        second = chr(ord(first) + 1)
        s.text(first + '14', caption, ST_HEAD)
        s.style(second + '14', ST_HEAD)
        s.merge('%s14:%s14' % (first, second), ST_HEAD)
        s.style(first + '15', ST_HEAD)
        s.style(second + '15', ST_HEAD)
    # The prepared row of the cause groups.
    s.style('A16', ST_CAPTION)
    for c in 'BCDEFG':
        s.style('%s16' % c, ST_VALUE)
    s.text('A17', 'Всего', ST_SUM_CAPTION)
    for c in 'BCDEFG':
        s.style('%s17' % c, ST_SUM_VALUE)
    return [s]


def control_report_blanks():
    return [('fires700060', 'Статистика пожаров', fire_statistics())]


# --------------------------------------------------------------------------- plans of the planning window
#
# Every plan workbook has its first data row (r0) and a prepared row after it,
# both framed; the program writes row after row from r0, inserting the rows it
# needs, and removes the prepared row. Blank 555 has only the prepared row at
# r0: a row goes in front of it for every organisation object.

def plan_header(sheet, row, titles, widths_from=1):
    for k, t in enumerate(titles):
        sheet.text('%s%d' % (col_name(widths_from + k), row), t, ST_HEAD)
        sheet.text('%s%d' % (col_name(widths_from + k), row + 1), str(k + 1), ST_HEAD)
    sheet.heights[row] = 64


def plan_data_rows(sheet, first, count, ncols, from_col=1):
    for r in range(first, first + count):
        for c in range(from_col, from_col + ncols):
            sheet.style('%s%d' % (col_name(c), r), ST_CAPTION)
        sheet.heights[r] = 30


def plan_five_years():
    """Blank 43: the five-year plan of the department's organisations of types 7 to 9."""
    s = Sheet('План')
    s.widths = {1: 6, 2: 34, 3: 30, 4: 14, 5: 30, 6: 16, 7: 18, 8: 10}
    s.text('A7', 'Орган надзора:', ST_LABEL)
    s.merge('B7:E7', ST_FIELD)
    s.text('A8', 'Адрес:', ST_LABEL)
    s.merge('B8:E8', ST_FIELD)
    s.text('F12', 'УТВЕРЖДАЮ', ST_SUBTITLE)
    s.merge('G13:H13', ST_FIELD)
    s.merge('G14:H14', ST_FIELD)
    s.merge('G16:H16', ST_FIELD)
    s.text('A19', 'ПЛАН', ST_TITLE)
    s.merge('A19:H19')
    s.text('A20', 'проведения плановых проверок на пять лет', ST_SUBTITLE)
    s.merge('A20:H20')
    plan_header(s, 24, ['№ п/п', 'Адрес объекта', 'Наименование организации', 'ОКАТО', 'Цель проверки',
                        'Дата окончания последней проверки', 'Срок проведения проверки',
                        'Срок проведения (раб. дней)'])
    plan_data_rows(s, 26, 2, 8)
    s.text('A28', 'Примечание: план составлен по плановым проверкам отдела.', ST_NOTE)
    s.merge('A28:H28')
    return [s]


def plan_individuals():
    """Blank 58: the plan for individual right-holders (organisation type 34)."""
    s = Sheet('План')
    s.widths = {1: 3, 2: 6, 3: 40, 4: 26, 5: 30, 6: 22, 7: 14, 8: 10}
    s.text('A7', 'Орган:', ST_LABEL)
    s.merge('B7:E7', ST_FIELD)
    s.text('A8', 'Адрес:', ST_LABEL)
    s.merge('B8:E8', ST_FIELD)
    s.text('F11', 'УТВЕРЖДАЮ', ST_SUBTITLE)
    s.merge('F12:H12', ST_FIELD)
    s.merge('F13:H13', ST_FIELD)
    s.merge('F16:H16', ST_FIELD)
    s.text('A19', 'ПЛАН', ST_TITLE)
    s.merge('A19:H19')
    s.text('A20', 'проведения плановых проверок физических лиц — правообладателей', ST_SUBTITLE)
    s.merge('A20:H20')
    plan_header(s, 24, ['№ п/п', 'Объект и его адрес', 'Правообладатель', 'Цель проверки',
                        'Дата окончания последней проверки', 'Месяц проверки', 'Срок (раб. дней)'], 2)
    plan_data_rows(s, 26, 2, 7, 2)
    s.text('B28', 'Примечание: план составлен по плановым проверкам отдела.', ST_NOTE)
    s.merge('B28:H28')
    return [s]


YEAR_PLAN_TITLES = ['Наименование юридического лица (ЮЛ) (филиала, представительства, обособленного '
                    'структурного подразделения), ФИО индивидуального предпринимателя (ИП)',
                    'Адрес места нахождения ЮЛ', 'Адрес места жительства ИП',
                    'Адрес места нахождения объектов', 'Адрес фактического осуществления деятельности',
                    'ОГРН', 'ИНН', 'Цель проведения проверки',
                    'Дата государственной регистрации ЮЛ, ИП', 'Дата окончания последней проверки',
                    'Дата начала осуществления деятельности', 'Иные основания',
                    'Основание проведения проверки', 'Месяц начала проверки', 'Срок (рабочих дней)',
                    'Срок (рабочих часов)', 'Форма проведения проверки']


def plan_fire_safety():
    """Blank 700010: the yearly fire-safety plan, one row per planned inspection and object."""
    s = Sheet('План')
    s.widths = {1: 4, 2: 30, 3: 22, 4: 14, 5: 22, 6: 22, 7: 15, 8: 13, 9: 24, 10: 12, 11: 12, 12: 12,
                13: 36, 14: 11, 15: 9, 16: 9, 17: 11}
    s.merge('A8:Q8', ST_TITLE)
    s.heights[8] = 34
    s.text('A15', 'Орган надзора:', ST_LABEL)
    s.merge('B15:H15', ST_FIELD)
    s.text('A20', 'Руководитель:', ST_LABEL)
    s.merge('E20:H20', ST_FIELD)
    s.text('A29', 'План проведения плановых проверок юридических лиц', ST_SUBTITLE)
    s.merge('A29:B29')
    s.merge('C29:H29', ST_SUBTITLE)
    titles = YEAR_PLAN_TITLES[:]
    titles[0] = 'Наименование ЮЛ, ИП, вид объекта'
    plan_header(s, 33, titles)
    plan_data_rows(s, 35, 2, 17)
    s.text('A37', 'Составлено по плановым проверкам отдела.', ST_NOTE)
    s.merge('A37:Q37')
    return [s]


def plan_civil_defence():
    """Blank 700011: the yearly civil-defence and emergency plan, a row per object of each organisation."""
    s = Sheet('План')
    s.widths = {1: 5, 2: 32, 3: 7, 4: 22, 5: 24, 6: 15, 7: 13, 8: 26, 9: 12, 10: 12, 11: 8, 12: 12,
                13: 8, 14: 8, 15: 13, 16: 24, 17: 16}
    s.merge('A8:Q8', ST_TITLE)
    s.heights[8] = 34
    s.merge('A9:Q9', ST_SUBTITLE)
    plan_header(s, 11, ['№ п/п', 'Наименование ЮЛ, ИП', 'Код региона', 'Населенный пункт', 'Адрес объекта',
                        'ОГРН', 'ИНН', 'Цель проведения проверки', 'Дата регистрации',
                        'Дата окончания последней проверки', 'Иные основания', 'Дата начала проверки',
                        'Срок (раб. дней)', 'Срок (раб. часов)', 'Форма проведения проверки',
                        'Орган надзора', 'Совместно с'])
    plan_data_rows(s, 13, 2, 17)
    s.text('A15', 'Составлено по плановым проверкам отдела.', ST_NOTE)
    s.merge('A15:Q15')
    return [s]


def plan_organisations():
    """Blank 555: the yearly plan by organisations; the prepared row is r0 itself."""
    s = Sheet('План')
    s.widths = {1: 32, 2: 7, 3: 16, 4: 24, 5: 15, 6: 13, 7: 26, 8: 24, 9: 30, 10: 9, 11: 12, 12: 8,
                13: 12, 14: 8, 15: 8, 16: 14, 17: 24, 18: 14}
    s.merge('A8:R8', ST_TITLE)
    s.heights[8] = 34
    s.merge('A9:R9', ST_SUBTITLE)
    plan_header(s, 19, ['Наименование ЮЛ, ИП', 'Код региона', 'Населенный пункт', 'Юридический адрес', 'ОГРН',
                        'ИНН', 'Цель проведения проверки', 'Ведомственная принадлежность', 'Адрес объекта',
                        'Год ввода', 'Дата окончания последней проверки', 'Иные основания',
                        'Дата начала проверки', 'Срок (раб. дней)', 'Срок (раб. часов)',
                        'Форма проведения проверки', 'Орган надзора', 'Совместно с'])
    plan_data_rows(s, 21, 1, 18)
    s.text('A22', 'Составлено по плановым проверкам отдела.', ST_NOTE)
    s.merge('A22:R22')
    return [s]


def plan_blanks():
    return [('plan43', 'План проведения плановых проверок на 5 лет', plan_five_years()),
            ('plan58', 'План проверок физических лиц', plan_individuals()),
            ('plan700010', 'Годовой план проверок (пожарная безопасность)', plan_fire_safety()),
            ('plan700011', 'Годовой план проверок (ГО и ЧС)', plan_civil_defence()),
            ('plan555', 'Годовой план проверок по организациям', plan_organisations())]


def plan_schedule():
    """Blank 45: the monthly plan-schedule; table 1, a header row, a number row and the first data row."""
    widths = [700, 2800, 2800, 2138, 1200]
    titles = ['№ п/п', 'Адрес объекта', 'Наименование организации, объекта', 'Вид и форма проверки',
              'Дата проверки']
    return [para('УТВЕРЖДАЮ', align='right', b=True, sz=12),
            para('INSPEK_FULL', align='right', sz=12, after=240),
            para('ПЛАН-ГРАФИК', align='center', b=True, sz=14),
            para('проведения проверок на mesagod', align='center', sz=12, after=200),
            table(widths, [header_row(widths, titles), number_row(widths), empty_row(widths)], header_rows=2)]

# --------------------------------------------------------------------------- administrative cases
#
# The documents of a case. Tables where the filler writes lists:
#     protocol_na_ul      table 3: the particulars, 26 rows and the heading of the violations; violations
#                         from row 28
#     protocol_na_fl      table 4: the offence, 19 rows and the heading; violations from row 21
#     protocol_vp_ul      table 4: the particulars, 23 rows and the heading; violations from row 25
#     protocol_vp_fl      table 4: the ban, 13 rows and the heading; violations from row 15
#     postanovl_nakaz_*   table 3: violations of the joined protocols, a header row, data from row 2
#     predstavlen         table 3: the representation's violations column by column from the first cell
#                         (its column headings are table 2 above it; the letterhead and the place and
#                         date share table 1)
# A protocol prints its violations there only, one row each: the list tokens the filler also fills
# ("#spisoknar_strok#", "spisoknar01") would print them a second time.
# The receipt (admpr_kvitan) carries no macros: it is printed without barcode.

# Who speaks in a case document: the inspector of the case, or the official who heard it; a name not given
# leaves "Я, рассмотрев…", a position not given the name alone.
I_INSPECTOR = 'Я{{, {{dolgInspek }}fioInspek2}},'
I_OFFICIAL = 'Я{{, {{KEM_W_PRD }}KEM_W_PRF2}},'


def form_rows(rows, widths=(3600, 6038)):
    """Label / value rows of a particulars table."""
    out = []
    for label, value in rows:
        out.append([cell([para(label, sz=10)], widths[0]), cell([para(value, sz=11)], widths[1])])
    return out


def violation_row(width=FULL_WIDTH):
    return [cell([para('', align='both', sz=11)], width, span=2)]


def violations_heading_row(text, width=FULL_WIDTH):
    """The row over the violations of a particulars table: the rows below it are the list."""
    return [cell([para(text, sz=10, keep_next=True)], width, span=2)]


def violations_rows(heading):
    """A particulars table's last rows: the heading of its list and the first row the filler writes."""
    return [violations_heading_row(heading), violation_row()]


def place_date_row(date_text, w):
    return [cell([filled('Punkt1', sz=11), caption('(место составления)')], w[0]),
            cell([filled('{{%s}}' % date_text, align='right', sz=11), caption('(дата составления)')], w[1])]


def case_place_date(date_text):
    w = [4819, 4819]
    return table(w, [place_date_row(date_text, w)], borders=False)


def letterhead_place_date(date_text):
    """One table: the letterhead over the place and date of the document."""
    w = [4819, 4819]
    return table(w, [[cell(letterhead_paras(), FULL_WIDTH, span=2)], place_date_row(date_text, w)], borders=False)


def case_signatures():
    return signature_table([('dolgInspek', 'fioInspek2')])


def opred_vozbug():
    body = [letterhead(), case_place_date('«DEN1» MESAGOD1')]
    body += [
        para('ОПРЕДЕЛЕНИЕ', align='center', b=True, sz=14, before=240),
        para('о возбуждении дела об административном правонарушении', align='center', b=True),
        para('и проведении административного расследования', align='center', b=True, after=240),
        para(I_INSPECTOR + ' рассмотрев материалы проверки{{ (#NOM_DAT_ACT#)}}, установил(а), что в действиях '
             '(бездействии) LISA{{ FIO_NAK1}} выявлены нарушения требований TYP_BEZ{{: spisoknar01}}.', align='both',
             first=567),
        para('Указанные нарушения образуют состав административного правонарушения, предусмотренного statya '
             'КоАП РФ.', align='both', first=567),
        para('MEMO1', align='both', first=567),
        para('Руководствуясь статьями 28.1 и 28.7 КоАП РФ,', align='both', first=567, before=120),
        para('ОПРЕДЕЛИЛ:', align='center', b=True, before=120, after=120),
        numbered(1, 'Возбудить в отношении LISA{{ FIO_NAK1}} дело об административном правонарушении по statya '
                    'КоАП РФ и провести административное расследование.'),
        numbered(2, 'Разъяснить лицу, в отношении которого возбуждено дело, права, предусмотренные статьей 25.1 '
                    'КоАП РФ.', after=240),
        case_signatures(),
        para('Копию определения получил(а) {{DENCP1MESAGODCP1}} ___________________', before=240),
    ]
    return body


def entity_rows():
    """A protocol's legal entity and its legal representative."""
    return [
        ('Наименование юридического лица', 'FIO_NAK1'),
        ('Юридический адрес', 'MEST_J'),
        ('Фактический адрес', '#FACT_J#'),
        ('ИНН', 'INN'),
        ('ОГРН', 'OGRN'),
        ('Орган государственной регистрации', 'ORGAN_REG'),
        ('Номер регистрационного свидетельства', 'NOM_REG_SVED'),
        ('Банк', 'NAIM_BANK'),
        ('Банковские реквизиты', 'REKV_BANK'),
        ('Телефон', '#TL1#'),
        ('Законный представитель', 'ZAK_PRED_FIO1'),
        ('Должность представителя', 'PREDST_DOLG'),
        ('Дата рождения представителя', 'PREDST_DATR'),
        ('Место рождения представителя', '#MESTO_ROGD_2#'),
        ('Место жительства представителя', 'PREDST_MEST_JIT'),
        ('Документ, удостоверяющий личность представителя', 'PREDST_LICHNOST_DOC'),
        ('Документ, подтверждающий полномочия', 'PREDST_POLNOMOCH_DOC'),
    ]


def person_representative_rows():
    """A protocol's legal representative of a natural person."""
    return [
        ('Законный представитель', 'ZAK_PRED_FIO2'),
        ('Должность представителя', 'PREDST_DOLG'),
        ('Дата рождения представителя', 'PREDST_DATR'),
        ('Место рождения представителя', '#MESTO_ROGD_2#'),
        ('Место жительства представителя', 'PREDST_MEST_JIT'),
        ('Документ представителя', 'PREDST_LICHNOST_DOC'),
        ('Полномочия представителя', 'PREDST_POLNOMOCH_DOC'),
    ]


def protocol_na(ul):
    body = [letterhead(), case_place_date('«DAT_VDN3» DAT_VMS3')]
    body += [
        para('ПРОТОКОЛ № NOM1', align='center', b=True, sz=14, before=240),
        para('об административном правонарушении', align='center', b=True, after=120),
        para(I_INSPECTOR + ' в соответствии со статьей 28.2 КоАП РФ составил(а) настоящий протокол о '
             'том, что при проверке{{ (#NOM_DAT_ACT_FULL#)}} выявлено следующее:', align='both', first=567, after=120),
    ]
    if ul:
        rows = [
            *entity_rows(),
            ('Свидетель', 'SVIDET1_FULLNAME{{, SVIDET1_ADR}}'),
            ('Свидетель', 'SVIDET2_FULLNAME{{, SVIDET2_ADR}}'),
            ('Потерпевший', 'POTERP1_FULLNAME{{, POTERP1_ADR}}'),
            ('Потерпевший', 'POTERP2_FULLNAME{{, POTERP2_ADR}}'),
            ('Понятой', 'PONAT1_FULLNAME{{, PONAT1_ADR}}'),
            ('Понятой', 'PONAT2_FULLNAME{{, PONAT2_ADR}}'),
            ('Время и место рассмотрения дела', 'MEST_RASSM_DAT{{, MEST_RASSM_ADR2}}'),
            ('Статья КоАП РФ', 'statya'),
            ('Объяснения законного представителя', 'OBYASN'),
        ]
        w = (3600, 6038)
        body.append(table(list(w), form_rows(rows, w) + violations_rows('Нарушения (перечень)')))
    else:
        rows = [
            ('Фамилия, имя, отчество', 'FIO_NAK1'),
            ('Дата рождения', 'DAT_R1'),
            ('Место рождения', '#MESTO_ROGD_1#'),
            ('Гражданство', 'FIZ_GRAGDANST'),
            ('Место регистрации', 'MEST_J'),
            ('Фактическое место жительства', '#FACT_J#'),
            ('Место работы', 'MEST_RAB_NAK'),
            ('Должность', 'DOLG1'),
            ('Заработная плата', 'ZARP_NAK'),
            ('Документ, удостоверяющий личность', 'DOCUMENT_NAK'),
            ('Прочее', '#DOP_INF_NAK#'),
            ('Телефон', '#TL1#'),
        ]
        w = (3600, 6038)
        body.append(table(list(w), form_rows(rows, w)))
        offence = [
            ('Свидетель', 'SVIDET1_INIC{{, SVIDET1_ADR}}'),
            ('Свидетель', 'SVIDET2_INIC{{, SVIDET2_ADR}}'),
            ('Потерпевший', 'POTERP1_INIC{{, POTERP1_ADR}}'),
            ('Потерпевший', 'POTERP2_INIC{{, POTERP2_ADR}}'),
            ('Понятой', 'PONAT1_INIC{{, PONAT1_ADR}}'),
            ('Понятой', 'PONAT2_INIC{{, PONAT2_ADR}}'),
            *person_representative_rows(),
            ('Время рассмотрения дела', 'MEST_RASSM_DAT'),
            ('Место рассмотрения дела', 'MEST_RASSM_ADR1'),
            ('Рассматривает', 'SUD_FIO1'),
            ('Статья КоАП РФ', 'statya'),
            ('Объяснения лица', 'OBYASN'),
            ('Гражданство (по документу)', 'GRAGDANST'),
        ]
        body.append(para('Сведения о правонарушении:', b=True, before=120, after=60))
        body.append(table(list(w), form_rows(offence, w) + violations_rows('Нарушения (перечень)')))
    body += [
        para('Лицу, в отношении которого возбуждено дело, разъяснены права, предусмотренные статьей 25.1 КоАП РФ, '
             'и статья 51 Конституции Российской Федерации.', align='both', before=120, after=240),
        case_signatures(),
        para('Копию протокола получил(а): {{«DAT_VRDN1» DAT_VRMS1}} ____________ FIO_NAK2', before=240),
    ]
    return body


BAN_VIOLATIONS = 'Нарушения, на время устранения которых запрещается деятельность'


def protocol_vp(ul):
    """The protocol of a temporary ban of activity; table 3 names the offence protocol it follows."""
    body = [letterhead(), case_place_date('«DAT_VDN2» DAT_VMS2')]
    body += [
        para('ПРОТОКОЛ{{ № NOM2}}', align='center', b=True, sz=14, before=240),
        para('о временном запрете деятельности', align='center', b=True, after=120),
        para(I_INSPECTOR + ' в соответствии со статьей 27.16 КоАП РФ составил(а) настоящий протокол о '
             'временном запрете деятельности LISA{{ FIO_NAK1}} в связи с нарушениями, выявленными при проверке'
             '{{ (#NOM_DAT_ACT_FULL#)}}.',
             align='both', first=567, after=120),
    ]
    w = (3600, 6038)
    ban = [
        ('Протокол об административном правонарушении', '{{от DAT_V3}}{{ по statya КоАП РФ}}'),
        ('Фактическая дата и время приостановления деятельности', '«____» ____________ 20___ г.   ____ ч. ____ мин.'),
    ]
    if ul:
        body.append(table(list(w), form_rows(ban, w)))
        rows = [
            *entity_rows(),
            ('Понятой', 'PONAT1_FULLNAME{{, PONAT1_ADR}}'),
            ('Понятой', 'PONAT2_FULLNAME{{, PONAT2_ADR}}'),
            ('Время и место рассмотрения дела', 'MEST_RASSM_DAT{{, MEST_RASSM_ADR2}}'),
            ('Рассматривает', 'SUD_FIO1'),
            ('Статья КоАП РФ', 'statya'),
            ('Объяснения законного представителя', 'OBYASN'),
        ]
        body.append(table(list(w), form_rows(rows, w) + violations_rows(BAN_VIOLATIONS)))
    else:
        person = [
            ('Фамилия, имя, отчество', 'FIO_NAK1'),
            ('Дата рождения', 'DAT_R1'),
            ('Место рождения', '#MESTO_ROGD_1#'),
            ('Место регистрации', 'MEST_J'),
            ('Фактическое место жительства', '#FACT_J#'),
            ('Место работы', 'MEST_RAB_NAK'),
            ('Должность', 'DOLG1'),
            ('Документ, удостоверяющий личность', 'DOCUMENT_NAK'),
            ('Телефон', '#TL1#'),
        ]
        body.append(table(list(w), form_rows(person + ban, w)))
        ban = [
            ('Понятой', 'PONAT1_INIC{{, PONAT1_ADR}}'),
            ('Понятой', 'PONAT2_INIC{{, PONAT2_ADR}}'),
            *person_representative_rows(),
            ('Время рассмотрения дела', 'MEST_RASSM_DAT'),
            ('Место рассмотрения дела', 'MEST_RASSM_ADR1'),
            ('Рассматривает', 'SUD_FIO1'),
            ('Объяснения лица', 'OBYASN'),
        ]
        body.append(para('Сведения о запрете:', b=True, before=120, after=60))
        body.append(table(list(w), form_rows(ban, w) + violations_rows(BAN_VIOLATIONS)))
    body += [
        para('Временный запрет деятельности применяется до рассмотрения дела судом, но не более чем на пять суток. '
             'Лицу, в отношении которого применен запрет, разъяснены права, предусмотренные статьей 25.1 КоАП РФ, '
             'и статья 51 Конституции Российской Федерации.', align='both', before=120, after=240),
        case_signatures(),
        para('Копию протокола получил(а): {{«DAT_VRDN2» DAT_VRMS2}} ____________ FIO_NAK2', before=240),
    ]
    return body


def payment_requisites():
    w = [3600, 6038]
    return table(w, form_rows([
        ('Получатель', 'ZEMK_NAIM'),
        ('ИНН / КПП получателя', 'INP{{ / KPB}}'),
        ('Банк получателя', 'BANK_POLUCH'),
        ('БИК', 'BIKB'),
        ('Счет банка / счет получателя', 'SCHEB{{ / SCHEP}}'),
        ('ОКТМО', 'OKTMO'),
        ('КБК', 'KBK'),
        ('Срок уплаты', '{{не позднее DAT_POS1}}'),
    ], w))


def postanovl(nakaz, ul):
    body = [letterhead(), case_place_date('«DAT_PDN1» DAT_PMS1')]
    title = 'о назначении административного наказания' if nakaz else 'о прекращении производства по делу'
    # A legal entity is present through its representative; a person is, or the person's representative is.
    present = 'законного представителя ZAK_PRED_FIO1' if ul else '#FIO_PRED_1#'
    body += [
        para('ПОСТАНОВЛЕНИЕ{{ № NOM3}}', align='center', b=True, sz=14, before=240),
        para(title, align='center', b=True, after=120),
        para(I_OFFICIAL + ' рассмотрев дело об административном правонарушении{{ в отношении LISA{{ INFO1}}}},', align='both',
             first=567),
        para('{{в присутствии %s, }}установил(а):' % present, align='both', first=567, after=120),
    ]
    if nakaz:
        body += [
            para('при проведении проверки{{ (#NOM_DAT_ACT#)}} выявлены нарушения{{ требований TYP_BEZ}}, '
                 'ответственность за которые предусмотрена{{ #statyi#}} КоАП РФ.', align='both', first=567, after=60, keep_next=True),
        ]
        w = [FULL_WIDTH // 2, FULL_WIDTH - FULL_WIDTH // 2]
        body.append(table(w, [
            [cell([para('Нарушения требований', align='center', b=True, sz=10)], FULL_WIDTH, span=2,
                  shade='F2F2F2')],
            violation_row(),
        ], header_rows=1))
        body += [
            para('Руководствуясь статьями #sovok# 29.9, 29.10 КоАП РФ,', align='both', first=567, before=120),
            para('ПОСТАНОВИЛ:', align='center', b=True, before=120, after=120),
            # What was not seized, arrested, kept or spent, and a fine not imposed, are not spoken of.
            para('Признать LISO{{ FIO_NAK2}} виновным(ой) в совершении административного правонарушения, '
                 'предусмотренного statya КоАП РФ, и назначить наказание{{ в виде VID_NAK1}}.'
                 '{{ Штраф{{ в сумме SUMMA3 руб.}} подлежит уплате по реквизитам, указанным ниже'
                 '{{, идентификатор начисления IND_DOC}}.}}'
                 '{{ Изъятые вещи и документы: IZYAT_VEHI.}}{{ Вещи, на которые наложен арест: AREST_VEHI.}}'
                 '{{ Вещественные доказательства: DOKAZAT_VEHI.}}{{ Издержки: IZDERG_VEHI.}}',
                 align='both', first=567, after=120),
            payment_requisites(),
        ]
    else:
        body += [
            para('при проведении проверки{{ (#NOM_DAT_ACT_FULL#)}} в отношении LISA{{ FIO_NAK1}} возбуждено дело об '
                 'административном правонарушении по statya КоАП РФ.'
                 '{{ Обстоятельства, позволяющие прекратить дело: IZDERG_VEHI.}}', align='both', first=567),
            para('ПОСТАНОВИЛ:', align='center', b=True, before=120, after=120),
            para('Производство по делу об административном правонарушении в отношении LISA{{ FIO_NAK2}} прекратить'
                 '{{ на основании STATYP КоАП РФ}}.', align='both', first=567, after=120),
        ]
    body += [
        para('Постановление вступает в законную силу{{ «DAT_PDNS» DAT_PMSS}} и может быть обжаловано в течение 10 '
             'суток со дня вручения или получения его копии.', align='both', before=120, after=240),
        signature_table([('KEM_W_PRD', 'KEM_W_PRF1')]),
        para('Копию постановления получил(а) {{«DAT_PDN2» DAT_PMS2}} ____________ #FIO_PRED_2#', before=240),
    ]
    return body


def admpr_kvitan():
    w = [2400, 7238]

    def part(title):
        return [cell([para(title, align='center', b=True, sz=10)], w[0], valign='center'),
                cell([
                    para('ZEMK_NAIM', sz=9, line_below=True), caption('(наименование получателя платежа)'),
                    para('ИНН INP   КПП KPB   ОКТМО OKATO', sz=9, line_below=True),
                    para('Счет получателя SCHEP в BANK_POLUCH', sz=9, line_below=True),
                    para('БИК BIKB   Кор. счет SCHEB   КБК KBK', sz=9, line_below=True),
                    para('Плательщик: FIO_NAK1{{, MEST_J}}', sz=9, line_below=True),
                    para('Штраф по постановлению{{ № NOM3}}{{ от DAT_POST1}}', sz=9, line_below=True),
                    para('УИН IND_DOC1   Оплатить до DAT_POS1', sz=9, b=True, line_below=True),
                    para('Сумма платежа: SUMMA3 руб.      Подпись плательщика ____________', sz=9),
                ], w[1])]
    return [table(w, [part('Извещение'), part('Квитанция')]),
            para('Квитанция выдана к постановлению{{ № NOM3}}{{ от «DAT_PDN1» DAT_PMS1}}.', sz=8, before=120)]


def determination(n, month, titles, finding, basis, points):
    """A determination of kind n: its date tokens, title lines, what was found, the legal basis and the
    numbered points; the copy's date at the foot."""
    body = [letterhead(), case_place_date('«DEN%d» %s' % (n, month))]
    body.append(para('ОПРЕДЕЛЕНИЕ', align='center', b=True, sz=14, before=240))
    for i, t in enumerate(titles):
        body.append(para(t, align='center', b=True, after=240 if i == len(titles) - 1 else 0))
    body += [para(text, align='both', first=567) for text in finding]
    body += [
        para(basis, align='both', first=567, before=120),
        para('ОПРЕДЕЛИЛ:', align='center', b=True, before=120, after=120),
    ]
    body += [numbered(i + 1, t, after=240 if i == len(points) - 1 else 0) for i, t in enumerate(points)]
    body += [case_signatures(), para('Копия определения направлена{{ DENCP%dMESAGODCP%d}}' % (n, n), before=240)]
    return body


CASE_OPENING = 'в отношении LISA{{ FIO_NAK1}} по statya КоАП РФ'


def opred_istreb():
    return determination(2, 'MESAGOD_2', ['об истребовании сведений, необходимых для разрешения дела',
                                          'об административном правонарушении'],
                         [I_INSPECTOR + ' рассмотрев материалы дела об административном правонарушении, '
                          'возбужденного ' + CASE_OPENING + ', установил(а):', 'MEMO2'],
                         'Руководствуясь статьей 26.10 КоАП РФ,',
                         ['Истребовать у LISA{{ FIO_NAK1}} сведения, необходимые для разрешения дела{{: MEMO3}}.',
                          'Сведения представить в трехдневный срок со дня получения настоящего определения.'])


def opred_naznach_time():
    return determination(3, 'MESAGOD_3', ['о назначении времени и места рассмотрения дела',
                                          'об административном правонарушении'],
                         [I_INSPECTOR + ' при подготовке к рассмотрению дела об административном '
                          'правонарушении, возбужденного ' + CASE_OPENING + ', установил(а):', 'MEMO4'],
                         'Руководствуясь статьями 29.1 и 29.4 КоАП РФ,',
                         ['Назначить рассмотрение дела{{ на OP_DAT_V3}}{{ по адресу: MEST_RASSM_ADR1}}.'
                          '{{ Дело рассматривает SUD_FIO1.}}',
                          'Сообщить LISY{{ FIO_NAK1}} о месте и времени рассмотрения дела.'])


def opred_pered():
    return determination(4, 'MESAGOD4', ['о передаче дела об административном правонарушении',
                                         'на рассмотрение по подведомственности'],
                         [I_INSPECTOR + ' рассмотрев материалы дела об административном правонарушении, '
                          'возбужденного ' + CASE_OPENING + ', установил(а), что рассмотрение дела не относится к '
                          'компетенции органа, в который оно поступило.'],
                         'Руководствуясь пунктом 5 части 1 статьи 29.4 КоАП РФ,',
                         ['Передать дело на рассмотрение по подведомственности{{: MEST_RASSM_ADR1}}.'])


def opred_ekspert():
    return determination(5, 'MESAGOD5', ['о назначении экспертизы'],
                         [I_INSPECTOR + ' рассмотрев материалы дела об административном правонарушении, '
                          'возбужденного ' + CASE_OPENING + ', установил(а), что для разрешения дела необходимы '
                          'специальные познания.'],
                         'Руководствуясь статьей 26.4 КоАП РФ,',
                         ['Назначить экспертизу{{ и поставить перед экспертом следующие вопросы: MEMO5}}.'
                          '{{ Предоставить в распоряжение эксперта следующие материалы: MEMO6.}}',
                          'Разъяснить эксперту права и обязанности, предусмотренные статьей 25.9 КоАП РФ, и '
                          'предупредить его об административной ответственности за дачу заведомо ложного '
                          'заключения.'])


def ground_document(title, about, decision):
    body = [letterhead()]
    body += [
        para(title, align='center', b=True, sz=14, before=240),
        para(about, align='center', b=True, after=240),
        para(I_INSPECTOR + ' рассмотрев поступившие материалы{{, касающиеся объекта ObjctName{{ (AdresObjct)}}}}, '
             'установил(а):', align='both', first=567),
        para('__________________________________________________________________________________', first=567),
        para(decision, align='both', first=567, before=120, after=240),
        case_signatures(),
    ]
    return body


def ground_blanks():
    return [
        ('prot_pered_pod', 'Определение о передаче материалов по подведомственности',
         ground_document('ОПРЕДЕЛЕНИЕ', 'о передаче материалов по подведомственности',
                         'На основании статьи 28.8 КоАП РФ материалы передать по подведомственности в '
                         '____________________________________________.')),
        ('dap_otkaz', 'Определение об отказе в возбуждении дела об административном правонарушении',
         ground_document('ОПРЕДЕЛЕНИЕ', 'об отказе в возбуждении дела об административном правонарушении',
                         'На основании статьи 24.5 КоАП РФ в возбуждении дела об административном правонарушении '
                         'отказать.')),
    ]


def further_case_blanks():
    return [
        ('opred_istreb', 'Определение об истребовании сведений', opred_istreb()),
        ('opred_naznach_time', 'Определение о назначении времени и места рассмотрения дела', opred_naznach_time()),
        ('opred_pered', 'Определение о передаче дела по подведомственности', opred_pered()),
        ('opred_ekspert', 'Определение о назначении экспертизы', opred_ekspert()),
    ] + ground_blanks()


def izv_syd_pr(ul):
    """The notice sending an unpaid fine to the bailiffs."""
    party = 'юридического лица' if ul else 'гражданина (должностного лица)'
    body = [letterhead(),
            para('Исх.{{ № #NUM_ISH_SSP#}}{{ от #DAT_PRINUD#}}', sz=11, before=120),
            para('Начальнику отдела судебных приставов', align='right', sz=12, before=120),
            para('по месту нахождения ' + party, align='right', sz=12, after=240),
            para('ИЗВЕЩЕНИЕ', align='center', b=True, sz=14),
            para('о направлении постановления для принудительного исполнения', align='center', b=True, after=240),
            para('Направляю для принудительного исполнения постановление{{ № NOM3}}{{ от «DAT_PDN1» DAT_PMS1}} о назначении '
                 'административного наказания{{ в виде VID_NAK1}}, вынесенное в отношении{{ LISA{{ FIO_NAK1}}{{, MEST_J}}}}.',
                 align='both', first=567),
            para('Копия постановления вручена{{ «DAT_PDN2» DAT_PMS2}}, постановление{{ «DAT_PDNS» DAT_PMSS}} вступило '
                 'в законную силу. Срок добровольной уплаты штрафа истёк, штраф не уплачен'
                 '{{ (идентификатор начисления IND_DOC)}}.', align='both', first=567, after=120),
            payment_requisites(),
            para('Приложение: копия постановления на 1 л.', sz=11, before=240, after=240),
            signature_table([('KEM_W_PRD', 'KEM_W_PRF1')])]
    return body


def uvedomlenie():
    """The notice to the person about an unpaid fine."""
    body = [letterhead(),
            para('LISY', align='right', sz=12, before=120),
            para('FIO_NAK1', align='right', sz=12),
            para('MEST_J', align='right', sz=12, after=240),
            para('УВЕДОМЛЕНИЕ', align='center', b=True, sz=14, after=240),
            para('Постановлением{{ № NOM3}}{{ от «DAT_PDN1» DAT_PMS1}} вам назначено административное наказание{{ в виде '
                 'VID_NAK1}}. Постановление вручено{{ «DAT_PDN2» DAT_PMS2}} и{{ «DAT_PDNS» '
                 'DAT_PMSS}} вступило в законную силу.', align='both', first=567),
            para('Сведения об уплате штрафа{{ (идентификатор начисления IND_DOC)}} к настоящему времени не поступили. '
                 'Просим{{ в срок до «DAT_PDN4» DAT_PMS4}} представить документ об уплате штрафа. В случае неуплаты '
                 'материалы будут направлены судебному приставу-исполнителю для принудительного взыскания, а '
                 'неуплата штрафа в срок влечёт ответственность по ч. 1 ст. 20.25 КоАП РФ.',
                 align='both', first=567, after=240),
            signature_table([('KEM_W_PRD', 'KEM_W_PRF1')])]
    return body


def predstavlen():
    """The representation on removing the causes of an offence (art. 29.13). Table 1 is the letterhead with
    the place and date, table 2 heads the violations, table 3 holds them without a header: one plain row,
    the number, the violation and the rule broken."""
    w = [900, 5938, 2800]
    body = [letterhead_place_date('«D_PRSTV1» D_PRSTMS1')]
    body += [
        para('ПРЕДСТАВЛЕНИЕ', align='center', b=True, sz=14, before=240),
        para('об устранении причин и условий, способствовавших совершению административного правонарушения',
             align='center', b=True),
        para('(ст. 29.13 КоАП РФ)', align='center', sz=11, after=240),
        para('Кому: LISY{{ FIO_NAK1}}{{, MEST_J}}', align='both', sz=12, after=120),
        para(I_OFFICIAL + ' рассмотрев дело об административном правонарушении № NOM1{{ в отношении LISA{{ '
             'INFO1}}}}, установил(а):', align='both', first=567),
        para('постановлением{{ № NOM3}}{{ от «DAT_PDN1» DAT_PMS1}} LISO{{ FIO_NAK2}} признан(о) виновным(ой) в совершении '
             'административного правонарушения, предусмотренного statya КоАП РФ, и подвергнут(о) наказанию{{ в виде '
             'VID_NAK1}}{{ (проверка: {{#NOM_DAT_ACT#}}{{, #NOM_DAT_PREDP#}})}}.', align='both', first=567),
        para('Совершению правонарушения способствовали следующие нарушения требований{{ TYP_BEZ}}:', align='both',
             first=567, after=60, keep_next=True),
        table(w, [[cell([para('№ п/п', align='center', b=True, sz=10)], w[0], shade='F2F2F2'),
                   cell([para('Нарушение', align='center', b=True, sz=10)], w[1], shade='F2F2F2'),
                   cell([para('Нарушенный нормативный документ', align='center', b=True, sz=10)], w[2],
                        shade='F2F2F2')]]),
        para('', sz=1),
        table(w, [[cell([para('', align='center', sz=10)], w[0]), cell([para('', align='both', sz=10)], w[1]),
                   cell([para('', align='both', sz=10)], w[2])]]),
        para('Руководствуясь статьей 29.13 КоАП РФ,', align='both', first=567, before=120),
        para('ПРЕДЛАГАЮ:', align='center', b=True, before=120, after=120),
        numbered(1, 'Рассмотреть настоящее представление и принять меры по устранению причин и условий, '
                    'способствовавших совершению административного правонарушения.'),
        numbered(2, 'О принятых мерах сообщить в ORGAN_FULL_NAME в течение одного месяца со дня получения настоящего '
                    'представления.', after=120),
        para('Неисполнение представления влечёт ответственность по ст. 19.6 КоАП РФ.', align='both', first=567,
             after=240),
        signature_table([('KEM_W_PRD', 'KEM_W_PRF1')]),
        para('Представление получил(а) «____» ____________ 20___ г. ____________ #FIO_PRED_2#', before=240),
    ]
    return body


def case_blanks():
    return [
        ('opred_vozbug', 'Определение о возбуждении дела и административном расследовании', opred_vozbug()),
        ('protocol_na_ul', 'Протокол об административном правонарушении (ЮЛ)', protocol_na(True)),
        ('protocol_na_fl', 'Протокол об административном правонарушении (ФЛ)', protocol_na(False)),
        ('postanovl_nakaz_ul', 'Постановление о назначении административного наказания (ЮЛ)', postanovl(True, True)),
        ('postanovl_nakaz_fl', 'Постановление о назначении административного наказания (ФЛ)', postanovl(True, False)),
        ('postanovl_prd_ul', 'Постановление о прекращении дела (ЮЛ)', postanovl(False, True)),
        ('postanovl_prd_fl', 'Постановление о прекращении дела (ФЛ)', postanovl(False, False)),
        ('admpr_kvitan', 'Квитанция на уплату штрафа', admpr_kvitan()),
        ('izv_syd_pr_ul', 'Извещение судебному приставу (ЮЛ)', izv_syd_pr(True)),
        ('izv_syd_pr_fl', 'Извещение судебному приставу (ФЛ)', izv_syd_pr(False)),
        ('uvedomlenie', 'Уведомление субъекту административного дела', uvedomlenie()),
        ('predstavlen', 'Представление об устранении причин (ст.29.13)', predstavlen()),
        ('protocol_vp_ul', 'Протокол о временном запрете деятельности (ЮЛ)', protocol_vp(True)),
        ('protocol_vp_fl', 'Протокол о временном запрете деятельности (ФЛ)', protocol_vp(False)),
    ]


# --------------------------------------------------------------------------- journal of protected objects
#
# Row 1 holds the headers, row 2 the ten years (written by the program), row 3
# the column numbers and row 4 the prepared, framed and wrapping row that the
# program copies for every object.

JOURNAL_YEARS = 10


def object_journal(first_titles, year_from):
    s = Sheet('Журнал')
    last = year_from + JOURNAL_YEARS - 1
    for k, title in enumerate(first_titles):
        col = col_name(k + 1)
        s.text('%s1' % col, title, ST_HEAD)
        s.merge('%s1:%s2' % (col, col), ST_HEAD)
    s.text('%s1' % col_name(year_from), 'Сроки и виды проводимых проверок', ST_HEAD)
    s.merge('%s1:%s1' % (col_name(year_from), col_name(last)), ST_HEAD)
    for c in range(year_from, last + 1):
        s.style('%s2' % col_name(c), ST_HEAD)
        s.widths[c] = 14
    for c in range(1, last + 1):
        s.text('%s3' % col_name(c), str(c), ST_HEAD)
        s.style('%s4' % col_name(c), ST_CAPTION)
    s.heights[1] = 80
    return s


def object_journal_fire():
    """Blank 28: the journal of objects of fire supervision."""
    s = object_journal(['№ п/п',
                        'Наименование объекта защиты,\nперечень его правообладателей,\n'
                        'наименование органа власти,\nадрес места нахождения',
                        'За кем закреплен объект защиты',
                        'Примечание',
                        '№ контрольно-наблюдательного дела',
                        'Отметка о прекращении существования (эксплуатации) объекта защиты'], 7)
    s.widths.update({1: 6, 2: 48, 3: 18, 4: 12, 5: 16, 6: 18})
    return [s]


def object_journal_civil():
    """Blank 700018: the journal of objects of civil defence and emergency supervision."""
    s = object_journal(['№ п/п',
                        'Наименование объекта защиты',
                        'Адрес места нахождения',
                        'ОГРН правообладателя',
                        'ИНН правообладателя',
                        '№ контрольно-наблюдательного дела',
                        'За кем закреплен объект',
                        'Отметка о прекращении существования (эксплуатации) объекта'], 9)
    s.widths.update({1: 6, 2: 36, 3: 30, 4: 17, 5: 14, 6: 16, 7: 18, 8: 16})
    return [s]


def object_journal_blanks():
    return [('journal28', 'Журнал учета объектов защиты', object_journal_fire()),
            ('journal700018', 'Журнал учета объектов защиты ГО и ЧС', object_journal_civil())]
# --------------------------------------------------------------------------- form 3-GPN and the administrative practice form
#
# Form 3-GPN (blank 22). Sheet 1, the title page: the program writes B6 (the
# territory), B9 (the quarter), D9 (the year), B11 and B13 (the head), B15 and
# B17 (the executor and telephone) and B19 (the date). Sheet 2: line Б-n in
# row 18 + n, its value in column F; the program writes F19 as a formula; the
# sum lines are the blank's SUM formulas, the lines filled by hand are empty.

ARTICLE_OF_CODE = {
    1: '20.4 ч.1', 2: '20.4 ч.2', 3: '20.4 ч.3', 4: '20.4 ч.4', 5: '20.4 ч.5', 6: '20.4 ч.6',
    44: '20.4 ч.2.1', 45: '20.4 ч.3.1', 75: '20.4 ч.6.1', 19: '11.16', 14: '14.1 ч.1', 15: '14.1 ч.2',
    20: '14.1 ч.3', 40: '19.20 ч.1', 41: '19.20 ч.2', 42: '19.20 ч.3', 61: '8.32 ч.1', 62: '8.32 ч.2',
    63: '8.32 ч.3', 64: '8.32 ч.4', 65: '8.32 ч.5', 16: '19.4 ч.1', 17: '19.4.1 ч.1', 7: '19.5 ч.1 (иные)',
    68: '19.6', 69: '19.7', 70: '17.7', 8: '19.5 ч.1', 46: '19.5 ч.12', 47: '19.5 ч.13', 48: '19.5 ч.14',
    71: '19.5 ч.15', 9: '20.6 ч.1', 10: '20.7 ч.1', 77: '20.4 ч.7, ч.8', 50: '19.26', 23: '19.33',
    72: '20.25 ч.2', 24: '20.25 ч.1',
}
F3_PROTOCOL_CODES = [1, 2, 3, 4, 5, 6, 44, 45, 19, 14, 15, 20, 40, 61, 62, 63, 64, 65, 16, 17,
                     7, 68, 69, 70, 8, 46, 47, 48, 71, 9, 10, 77, 50, 40, 41, 42, 23, 72, 24]
F3_LEGAL_PROTOCOL_CODES = [1, 2, 3, 4, 5, 6, 75, 44, 45, 14, 15, 20, 40, 61, 62, 63, 64, 65, 68, 69,
                           70, 8, 46, 47, 48, 71, 10, 77, 40, 41, 42, 72, 24]

OFFENDERS = {'ГЛ': 'в отношении граждан', 'ДЛ': 'в отношении должностных лиц',
             'ЮЛ': 'в отношении юридических лиц', 'ИП': 'в отношении индивидуальных предпринимателей'}
DECISIONS = {'W': 'предупреждение', 'F': 'административный штраф', 'FC': 'административный штраф с конфискацией',
             'S': 'административное приостановление деятельности', 'Q': 'дисквалификация',
             'AR': 'административный арест', 'T29': 'прекращено по ст. 2.9 КоАП РФ (малозначительность)',
             'T245': 'прекращено по ст. 24.5 КоАП РФ'}


def form3gpn_lines():
    """Line number -> (caption, indent level, SUM formula of the line or None)."""
    lines = {}

    def put(n, text, level=0, total=None):
        lines[n] = (text, level, total)

    def row(n):
        return 18 + n

    def sum_of(first, last):
        return 'SUM(F%d:F%d)' % (row(first), row(last))

    def plus(*ns):
        return '+'.join('F%d' % row(n) for n in ns)

    put(1, 'Рассмотрено поводов к возбуждению дел об административных правонарушениях, всего (сумма строк Б2 – Б4)')
    put(2, 'в том числе: возбуждено дел об административных правонарушениях', 1)
    put(3, 'вынесено определений об отказе в возбуждении дела об административном правонарушении', 1)
    put(4, 'передано по подведомственности', 1)
    put(5, 'Составлено протоколов об административных правонарушениях, всего (сумма строк Б6, Б46)', 0, plus(6, 46))
    put(6, 'на граждан, должностных лиц и индивидуальных предпринимателей, всего (сумма строк Б7 – Б45)', 1,
        sum_of(7, 45))
    for k, code in enumerate(F3_PROTOCOL_CODES):
        put(7 + k, ('в том числе: ' if k == 0 else '') + 'по ст. %s КоАП РФ' % ARTICLE_OF_CODE[code], 2)
    put(46, 'на юридических лиц, всего (сумма строк Б47 – Б79)', 1, sum_of(47, 79))
    for k, code in enumerate(F3_LEGAL_PROTOCOL_CODES):
        put(47 + k, ('в том числе: ' if k == 0 else '') + 'по ст. %s КоАП РФ' % ARTICLE_OF_CODE[code], 2)
    put(80, 'Поступило постановлений о возбуждении дел от других органов надзора, всего (сумма строк Б81, Б82)', 0,
        sum_of(81, 82))
    put(81, 'в отношении граждан, должностных лиц и индивидуальных предпринимателей', 1)
    put(82, 'в отношении юридических лиц', 1)
    put(83, 'Поступило постановлений прокуроров о возбуждении дел, всего (сумма строк Б84, Б85)', 0, sum_of(84, 85))
    put(84, 'в отношении граждан, должностных лиц и индивидуальных предпринимателей', 1)
    put(85, 'в отношении юридических лиц', 1)
    put(86, 'Вынесено определений о возбуждении дела и проведении административного расследования, всего '
            '(сумма строк Б87, Б88)', 0, sum_of(87, 88))
    put(87, 'в отношении граждан, должностных лиц и индивидуальных предпринимателей', 1)
    put(88, 'в отношении юридических лиц', 1)
    put(89, 'Вынесено определений о назначении экспертизы, всего (сумма строк Б90, Б91)', 0, sum_of(90, 91))
    put(90, 'в отношении граждан, должностных лиц и индивидуальных предпринимателей', 1)
    put(91, 'в отношении юридических лиц', 1)
    for n, text in ((92, 'Проведено экспертиз'), (93, 'в том числе: в судебно-экспертных учреждениях ФПС'),
                    (94, 'в иных экспертных учреждениях'), (95, 'Изъято вещей и документов'),
                    (96, 'Произведено осмотров помещений, территорий, вещей и документов'),
                    (97, 'Применено мер обеспечения производства по делу (иных)')):
        put(n, text + ' (заполняется самостоятельно)', 1 if n in (93, 94) else 0)
    put(98, 'Применено временных запретов деятельности')
    put(99, 'Рассмотрено судами дел по ст. 14.1 КоАП РФ, всего (сумма строк Б100, Б104, Б108, Б113, Б118)', 0,
        plus(100, 104, 108, 113, 118))

    def court_block(total, article, groups):
        """groups: (first line, offender key or None, decision keys); the total line before each group."""
        n = total
        for offender, decisions in groups:
            n += 1
            first, last = n + 1, n + len(decisions)
            if offender:
                put(n, OFFENDERS[offender] + ', всего (сумма строк Б%d – Б%d)' % (first, last), 1, sum_of(first, last))
            else:
                put(n, 'прекращено дел, всего (сумма строк Б%d – Б%d)' % (first, last), 1, sum_of(first, last))
            for k, key in enumerate(decisions):
                n += 1
                put(n, ('назначено: ' if k == 0 and offender else '') + DECISIONS[key], 2)
        return n

    court_block(99, '14.1', [('ГЛ', ['W', 'F', 'FC']), ('ДЛ', ['W', 'F', 'FC']), ('ЮЛ', ['W', 'F', 'FC', 'S']),
                             ('ИП', ['W', 'F', 'FC', 'S']), (None, ['T29', 'T245'])])
    put(121, 'Рассмотрено судами дел по ст. 19.20 КоАП РФ, всего (сумма строк Б122, Б125, Б129, Б133, Б137)', 0,
        plus(122, 125, 129, 133, 137))
    court_block(121, '19.20', [('ГЛ', ['W', 'F']), ('ДЛ', ['W', 'F', 'Q']), ('ЮЛ', ['W', 'F', 'S']),
                               ('ИП', ['W', 'F', 'S']), (None, ['T29', 'T245'])])
    put(140, 'Направлено в суды материалов по ч. 5 ст. 20.4 КоАП РФ, всего (сумма строк Б141, Б142)', 0,
        sum_of(141, 142))
    put(141, 'в отношении юридических лиц', 1)
    put(142, 'в отношении индивидуальных предпринимателей', 1)
    put(143, 'Рассмотрено судами дел по ч. 5 ст. 20.4 КоАП РФ, всего (сумма строк Б144, Б147, Б148, Б151, Б152)', 0,
        plus(144, 147, 148, 151, 152))
    put(144, OFFENDERS['ЮЛ'] + ', всего (сумма строк Б145, Б146)', 1, sum_of(145, 146))
    put(145, 'назначено: ' + DECISIONS['F'], 2)
    put(146, DECISIONS['S'], 2)
    put(147, OFFENDERS['ДЛ'] + ' (заполняется самостоятельно)', 1)
    put(148, OFFENDERS['ИП'] + ', всего (сумма строк Б149, Б150)', 1, sum_of(149, 150))
    put(149, 'назначено: ' + DECISIONS['F'], 2)
    put(150, DECISIONS['S'], 2)
    put(151, OFFENDERS['ГЛ'] + ' (заполняется самостоятельно)', 1)
    put(152, 'прекращено дел, всего (сумма строк Б153, Б154)', 1, sum_of(153, 154))
    put(153, DECISIONS['T29'], 2)
    put(154, DECISIONS['T245'], 2)
    put(155, 'Направлено в суды материалов по ч. 6.1 ст. 20.4 КоАП РФ')
    put(156, 'Рассмотрено судами дел по ч. 6.1 ст. 20.4 КоАП РФ, всего (сумма строк Б157, Б159, Б160)', 0,
        plus(157, 159, 160))
    put(157, 'назначено: ' + DECISIONS['F'], 1)
    put(158, 'сумма наложенных судами штрафов, тыс. руб.', 2)
    put(159, DECISIONS['S'], 1)
    put(160, 'прекращено дел, всего (сумма строк Б161, Б162)', 1, sum_of(161, 162))
    put(161, DECISIONS['T29'], 2)
    put(162, DECISIONS['T245'], 2)
    put(163, 'Рассмотрено судами дел по иным статьям КоАП РФ, всего (сумма строк Б164 – Б168)', 0, sum_of(164, 168))
    for k, key in enumerate(['W', 'F', 'Q', 'AR']):
        put(164 + k, ('назначено: ' if k == 0 else '') + DECISIONS[key], 1)
    put(168, 'прекращено дел, всего (сумма строк Б169, Б170)', 1, sum_of(169, 170))
    put(169, DECISIONS['T29'], 2)
    put(170, DECISIONS['T245'], 2)
    put(171, 'Обжаловано постановлений судов (заполняется самостоятельно)')
    put(172, 'Отменено постановлений судов (заполняется самостоятельно)', 1)
    form3gpn_decision_lines(put)
    return lines


def form3gpn():
    title = gpn_title_page('Учетные данные', 'Приложение № 3 к приказу ЗЕМК России от 26.08.2013 № 565',
                           'об административной практике федерального государственного пожарного надзора '
                           '(форма 3-ГПН)', 'Версия бланка: 3-ГПН, редакция 2014 г.')
    table = gpn_table_sheet('3-ГПН', 'Раздел 1. Сведения об административной практике федерального '
                                     'государственного пожарного надзора')
    lines = form3gpn_lines()
    for line in range(1, 354):
        row = 18 + line
        text, level, total = lines.get(line, ('', 0, None))
        if text and level:
            text = '   ' * level + text
        is_sum = total is not None or line == 1
        caption_style = ST_SUM_CAPTION if is_sum else ST_CAPTION
        if text:
            table.text('A%d' % row, text, caption_style)
        table.merge('A%d:D%d' % (row, row), caption_style)
        table.text('E%d' % row, 'Б%d' % line, ST_SUM_VALUE if is_sum else ST_CODE)
        money = line in F3_MONEY_LINES
        if total:
            table.formula('F%d' % row, total, APD_THOUSANDS if money else ST_SUM_VALUE)
        else:
            table.style('F%d' % row, APD_THOUSANDS if money else ST_SUM_VALUE if is_sum else ST_VALUE)
        if len(text) > 90:
            table.heights[row] = 27
    return [title, table]


# The administrative practice form (blank 23), all on sheet 1: the program
# writes A15 (the territory), A17 (the period), A73 (the head), the years in
# G20 and H20 and the lines in columns G (this year) and H (the year before);
# the rows it does not count are filled by hand.

ADM_PRACTICE_LINES = [
    (22, 'Составлено протоколов об административных правонарушениях, всего', 0),
    (23, 'в том числе: на граждан', 1),
    (24, 'на должностных лиц и индивидуальных предпринимателей', 1),
    (25, 'на юридических лиц', 1),
    (26, 'из них по ч. 1 ст. 19.5 КоАП РФ', 1),
    (27, 'Поступило постановлений о возбуждении дел от других органов надзора', 0),
    (28, 'Поступило постановлений прокуроров о возбуждении дел', 0),
    (29, 'Поступило материалов из органов внутренних дел', 0),
    (30, 'Возбуждено дел с проведением административного расследования', 0),
    (31, 'Прекращено административных расследований', 0),
    (32, 'Передано материалов по подведомственности', 0),
    (33, 'Направлено материалов в суды общей юрисдикции', 0),
    (34, 'Направлено материалов мировым судьям', 0),
    (35, 'Направлено материалов в арбитражные суды', 0),
    (36, 'Возвращено судами материалов для устранения недостатков', 0),
    (37, 'Направлено в суды материалов по ч. 1 ст. 20.4 КоАП РФ', 0),
    (38, 'Рассмотрено судами дел по ч. 1 ст. 20.4 КоАП РФ', 1),
    (39, 'Назначено судами административное приостановление деятельности', 0),
    (40, 'Наложено административных штрафов должностными лицами органов надзора, всего', 0),
    (41, 'на граждан, количество', 1),
    (42, 'сумма, тыс. руб.', 2),
    (43, 'на должностных лиц и индивидуальных предпринимателей, количество', 1),
    (44, 'сумма, тыс. руб.', 2),
    (45, 'на юридических лиц, количество', 1),
    (46, 'сумма, тыс. руб.', 2),
    (47, 'Вынесено предупреждений, всего', 0),
    (48, 'в том числе: гражданам', 1),
    (49, 'должностным лицам и индивидуальным предпринимателям', 1),
    (50, 'юридическим лицам', 1),
    (51, 'Прекращено дел об административных правонарушениях', 0),
    (52, 'Внесено представлений об устранении причин и условий, способствовавших совершению правонарушений', 0),
    (53, 'Получено ответов на представления', 1),
    (54, 'Обжаловано постановлений', 0),
    (55, 'в том числе: в вышестоящий орган', 1),
    (56, 'в суд', 1),
    (57, 'Отменено постановлений', 0),
    (58, 'Опротестовано постановлений прокурорами', 0),
    (59, 'Исполнено постановлений о наложении административного штрафа, всего', 0),
    (60, 'гражданами, количество', 1),
    (61, 'сумма, тыс. руб.', 2),
    (62, 'должностными лицами и индивидуальными предпринимателями, количество', 1),
    (63, 'сумма, тыс. руб.', 2),
    (64, 'юридическими лицами, количество', 1),
    (65, 'сумма, тыс. руб.', 2),
    (66, 'Направлено постановлений на принудительное исполнение в службу судебных приставов, всего', 0),
    (67, 'в отношении граждан', 1),
    (68, 'в отношении должностных лиц и индивидуальных предпринимателей', 1),
    (69, 'в отношении юридических лиц', 1),
]


def adm_practice():
    s = Sheet('Адм. практика')
    s.widths = {1: 22, 2: 12, 3: 12, 4: 12, 5: 12, 6: 6, 7: 14, 8: 14}
    s.text('H11', 'Приложение № 3 к приказу УНД от 03.03.2009 № 12', ST_NOTE)
    s.merge('E11:H11')
    s.text('A13', 'СВЕДЕНИЯ', ST_TITLE)
    s.merge('A13:H13')
    s.text('A14', 'об административной практике органов государственного надзора (по всем видам надзора)',
           ST_SUBTITLE)
    s.merge('A14:H14')
    s.merge('A15:H15', ST_FIELD)
    s.heights[15] = 30
    s.text('A16', '(наименование органа надзора)', ST_NOTE)
    s.merge('A16:H16')
    s.merge('A17:H17', ST_SUBTITLE)
    s.text('A19', 'Наименование показателя', ST_HEAD)
    s.merge('A19:F20', ST_HEAD)
    s.text('G19', 'Нарастающим итогом с начала года', ST_HEAD)
    s.merge('G19:H19', ST_HEAD)
    s.style('G20', ST_HEAD)
    s.style('H20', ST_HEAD)
    s.heights[19] = 30
    s.text('A21', '1', ST_HEAD)
    s.merge('A21:F21', ST_HEAD)
    s.text('G21', '2', ST_HEAD)
    s.text('H21', '3', ST_HEAD)
    for row, text, level in ADM_PRACTICE_LINES:
        style = ST_SUM_CAPTION if level == 0 else ST_CAPTION
        s.text('A%d' % row, '   ' * level + text, style)
        s.merge('A%d:F%d' % (row, row), style)
        s.style('G%d' % row, ST_VALUE)
        s.style('H%d' % row, ST_VALUE)
        if len(text) > 60:
            s.heights[row] = 27
    s.merge('A73:H73', ST_LABEL)
    return [s]


def adm_report_blanks():
    return [('form3gpn', 'Форма 3-ГПН', form3gpn()),
            ('Forma_Adm_practik', 'Административная практика', adm_practice())]


# --------------------------------------------------------------------------- the set

def blanks():
    out = []
    for suffix, title in (('', ''), ('_go', ' (ГО)'), ('_chs', ' (ЗНТЧС)')):
        s = SUPERVISION[suffix]
        out.append(('rasp' + suffix, 'Распоряжение о проведении проверки' + title, rasp(s)))
        out.append(('act' + suffix, 'Акт проверки' + title, act(s)))
        out.append(('predp' + suffix, 'Предписание' + title, predp(s)))
    out.append(('forma13', 'Титульный лист контрольно-наблюдательного дела', forma13()))
    out += case_blanks()
    out += further_case_blanks()
    return out


# --------------------------------------------------------------------------- administrative practice by inspectors, budget revenue
#
# Form1_APD_FAM (blank 26): A2 takes the title; column D is the totals column
# (its caption in D7, the positions in rows 9 to 42); the program inserts an
# inspector column in front of D for every inspector, and the inserted
# columns take the look of column C. The journal of charges and receipts
# (blank 24): table 3, three header rows, data from row 4. The revenue
# summary (blank 25): table 2, two header rows, data from row 3.

APD_THOUSANDS = 14  # a framed number with three decimals (the sums in thousands)
APD_STYLES = (X_STYLES
              .replace('<numFmts count="1"><numFmt numFmtId="164" formatCode="dd.mm.yyyy"/></numFmts>',
                       '<numFmts count="2"><numFmt numFmtId="164" formatCode="dd.mm.yyyy"/>'
                       '<numFmt numFmtId="165" formatCode="0.000"/></numFmts>')
              .replace('<cellXfs count="14">', '<cellXfs count="15">')
              .replace('</cellXfs>', '<xf numFmtId="165" fontId="0" fillId="0" borderId="1" xfId="0" '
                                     'applyNumberFormat="1" applyBorder="1" applyAlignment="1">'
                                     '<alignment horizontal="center" vertical="center"/></xf></cellXfs>'))

APD_ROWS = [
    # row, caption, unit, group total
    (9, 'Возбуждено дел об административных правонарушениях, всего', 'ед.', True),
    (10, 'в отношении граждан', 'ед.', False),
    (11, 'в отношении должностных лиц и индивидуальных предпринимателей', 'ед.', False),
    (12, 'в отношении юридических лиц', 'ед.', False),
    (13, 'Направлено материалов в суд', 'ед.', False),
    (14, 'Вынесено постановлений о предупреждении', 'ед.', False),
    (15, 'Вынесено постановлений о наложении штрафа, всего', 'ед.', True),
    (16, 'на граждан', 'ед.', False),
    (17, 'сумма наложенных штрафов', 'тыс. руб.', False),
    (18, 'на должностных лиц и индивидуальных предпринимателей', 'ед.', False),
    (19, 'сумма наложенных штрафов', 'тыс. руб.', False),
    (20, 'на юридических лиц', 'ед.', False),
    (21, 'сумма наложенных штрафов', 'тыс. руб.', False),
    (22, 'Исполнено постановлений о наложении штрафа, всего', 'ед.', True),
    (23, 'гражданами', 'ед.', False),
    (24, 'сумма взысканных штрафов', 'тыс. руб.', False),
    (25, 'должностными лицами и индивидуальными предпринимателями', 'ед.', False),
    (26, 'сумма взысканных штрафов', 'тыс. руб.', False),
    (27, 'юридическими лицами', 'ед.', False),
    (28, 'сумма взысканных штрафов', 'тыс. руб.', False),
    (29, 'Прекращено дел об административных правонарушениях', 'ед.', False),
    (30, 'Приостановлена деятельность по решению суда', 'ед.', False),
    (31, 'Отменено постановлений, всего', 'ед.', True),
    (32, 'органами государственного пожарного надзора', 'ед.', False),
    (33, 'судом', 'ед.', False),
    (34, 'Обжаловано постановлений', 'ед.', False),
    (35, 'из них отменено по жалобам', 'ед.', False),
    (36, 'Опротестовано постановлений прокурором', 'ед.', False),
    (37, 'из них отменено по протестам', 'ед.', False),
    (38, 'Внесено представлений об устранении причин и условий, способствовавших совершению правонарушений',
     'ед.', False),
    (39, 'получено ответов: меры приняты', 'ед.', False),
    (40, 'получено ответов: меры приняты частично', 'ед.', False),
    (41, 'получено ответов: меры не приняты', 'ед.', False),
    (42, 'Направлено постановлений судебным приставам для принудительного исполнения', 'ед.', False),
]
APD_SUM_ROWS = {17, 19, 21, 24, 26, 28}


def form1_apd_fam():
    s = Sheet('Лист1')
    s.widths = {1: 6, 2: 62, 3: 15, 4: 15}
    s.text('A1', 'СВЕДЕНИЯ ПО АДМИНИСТРАТИВНОЙ ПРАКТИКЕ (ПО ИНСПЕКТОРАМ)', ST_TITLE)
    s.merge('A1:C1')
    s.heights[1] = 22
    s.style('A2', ST_SUBTITLE)
    s.merge('A2:C2', ST_SUBTITLE)
    s.heights[2] = 48
    s.text('A4', 'Значения сумм указаны в тысячах рублей.', ST_NOTE)
    s.merge('A4:C4')
    s.text('A7', '№ п/п', ST_HEAD)
    s.text('B7', 'Показатель', ST_HEAD)
    s.text('C7', 'Ед. изм.', ST_HEAD)
    s.text('D7', 'Всего', ST_HEAD)
    s.heights[7] = 32
    s.text('A8', 'Административная практика за период', ST_SUM_CAPTION)
    s.merge('A8:B8', ST_SUM_CAPTION)
    s.style('C8', ST_SUM_CAPTION)
    s.style('D8', ST_SUM_CAPTION)
    for k, (row, text, unit, total) in enumerate(APD_ROWS):
        caption_style = ST_SUM_CAPTION if total else ST_CAPTION
        value_style = ST_SUM_VALUE if total else (APD_THOUSANDS if row in APD_SUM_ROWS else ST_VALUE)
        s.text('A%d' % row, str(k + 1), ST_SUM_VALUE if total else ST_CODE)
        s.text('B%d' % row, text if total else '   ' + text, caption_style)
        # C carries the look the inserted inspector columns take.
        s.text('C%d' % row, unit, value_style)
        s.style('D%d' % row, value_style)
        if len(text) > 70:
            s.heights[row] = 27
    return [s]


def vcell(paras, width, first, shade=None):
    """A cell of a vertically merged column: the first one, or a continuation."""
    xml = cell(paras if first else [para('')], width, shade=shade, valign='center')
    return xml.replace('<w:tcPr>', '<w:tcPr><w:vMerge w:val="restart"/>' if first else '<w:tcPr><w:vMerge/>', 1)


def head_cell(text, width, span=1, sz=9):
    return cell([para(text, align='center', b=True, sz=sz)], width, span=span, shade='E7E6E6', valign='center')


def kbk_journal():
    """Blank 24: the journal of charges and receipts of one budget classification code."""
    w = spread([4, 9, 7, 9, 8, 12, 14, 7, 7, 6, 7, 6, 7, 7])
    total = sum(w)
    body = [table([total // 2, total - total // 2], [[
                cell([para('')], total // 2),
                cell([para('Приложение № 2', align='right', sz=10),
                      para('к приказу ЗЕМК России от 28.06.2012 № 385', align='right', sz=10)], total - total // 2)]],
                  borders=False),
            para('ЖУРНАЛ', align='center', b=True, sz=14, before=120),
            para('учета начислений и поступлений в доход NAME_BUDJETза #year_1# год', align='center', b=True,
                 sz=12, after=200),
            table([4200, total - 4200], [
                [cell([para('Наименование администратора дохода', b=True, sz=11)], 4200),
                 cell([filled('ORGAN_FULL_NAME', sz=11)], total - 4200)],
                [cell([para('Наименование кода дохода бюджета', b=True, sz=11)], 4200),
                 cell([filled('KBK', sz=11)], total - 4200)]], borders=False),
            para('', after=120)]
    first = [vcell([para('№ п/п', align='center', b=True, sz=9)], w[0], True, 'E7E6E6'),
             vcell([para('Вид начисления', align='center', b=True, sz=9)], w[1], True, 'E7E6E6'),
             head_cell('Решение о начислении', sum(w[2:5]), 3),
             vcell([para('Ф.И.О. лица, принявшего решение о начислении (вынесшего постановление на штраф)',
                         align='center', b=True, sz=9)], w[5], True, 'E7E6E6'),
             vcell([para('Данные плательщика', align='center', b=True, sz=9)], w[6], True, 'E7E6E6'),
             head_cell('Фактически поступило в доход бюджета', sum(w[7:9]), 2),
             head_cell('Решение о возврате', sum(w[9:12]), 3),
             head_cell('Фактически поступило из дохода бюджета', sum(w[12:14]), 2)]
    sub = ['', '', 'Дата', 'Основание', 'Сумма, руб.', '', '', 'Дата', 'Сумма, руб.', 'Дата', 'Основание',
           'Сумма, руб.', 'Дата', 'Сумма, руб.']
    second = []
    for k, t in enumerate(sub):
        if k in (0, 1, 5, 6):
            second.append(vcell([], w[k], False, 'E7E6E6'))
        else:
            second.append(head_cell(t, w[k]))
    body.append(table(w, [first, second, number_row(w), empty_row(w)], header_rows=3))
    return body


def kbk_revenue():
    """Blank 25: the revenue by budget classification code, a row per code and a totals row."""
    w = spread([4, 15, 9, 9, 9, 9, 9, 9, 10, 10])
    total = sum(w)
    body = [table([total // 2, total - total // 2], [[
                cell([para('')], total // 2),
                cell([para('Приложение № 3', align='right', sz=10),
                      para('к приказу ЗЕМК России от 28.06.2012 № 385', align='right', sz=10)], total - total // 2)]],
                  borders=False),
            para('СВЕДЕНИЯ', align='center', b=True, sz=14, before=120),
            para('по учету начислений и поступлений в доход бюджета', align='center', b=True, sz=12),
            para('ORGAN_FULL_NAME', align='center', sz=12, line_below=True, before=120),
            caption('(наименование администратора доходов бюджета)'),
            para('', after=120)]
    budgets = ['Федеральный бюджет', 'Бюджет субъекта', 'Местный бюджет']
    first = [vcell([para('№ п/п', align='center', b=True, sz=9)], w[0], True, 'E7E6E6'),
             vcell([para('Код дохода бюджетной классификации', align='center', b=True, sz=9)], w[1], True,
                   'E7E6E6'),
             head_cell('Начислено, руб.', sum(w[2:5]), 3),
             head_cell('Фактически поступило в доход бюджета, руб.', sum(w[5:8]), 3),
             head_cell('Направлено постановлений на принудительное исполнение в службу судебных '
                       'приставов-исполнителей', sum(w[8:10]), 2)]
    second = [vcell([], w[0], False, 'E7E6E6'), vcell([], w[1], False, 'E7E6E6')]
    second += [head_cell(t, w[2 + k]) for k, t in enumerate(budgets)]
    second += [head_cell(t, w[5 + k]) for k, t in enumerate(budgets)]
    second += [head_cell('Количество', w[8]), head_cell('Сумма, руб.', w[9])]
    body.append(table(w, [first, second, empty_row(w)], header_rows=2))
    body.append(para('', after=240))
    body.append(table([6000, 3000, total - 9000], [[
        cell([para('dolgInspek', sz=11), para('ZvanInspek', sz=11)], 6000),
        cell([para('', sz=11, line_below=True)], 3000),
        cell([para('fioInspek1', align='right', sz=11)], total - 9000)]], borders=False))
    return body


def write_apd_workbook(path, title, sheets):
    """write_xlsx with the number format of the sums in thousands among the styles."""
    global X_STYLES
    saved = X_STYLES
    X_STYLES = APD_STYLES
    try:
        write_xlsx(path, title, sheets)
    finally:
        X_STYLES = saved


def admpractice_blanks(folder):
    path = os.path.join(folder, 'Form1_APD_FAM.xlsx')
    write_apd_workbook(path, 'Сведения по административной практике (по инспекторам)', form1_apd_fam())
    print(path)
    for name, title, body in (('kbk_journal', 'Журнал по учету начислений и поступлений', kbk_journal()),
                              ('kbk_revenue', 'Сведения по учету начислений и поступлений в доход бюджета',
                               kbk_revenue())):
        path = os.path.join(folder, name + '.docx')
        write_docx(path, title, body, landscape=True)
        print(path)


# --------------------------------------------------------------------------- complex-safety passports
#
# Register of passports (blank 700004): six sheets named "1" to "6" (the
# program names each after its institution type and deletes the ones no type
# takes). Row 1 holds the captions, row 2 the value text each condition column
# counts (the program marks "1" under the text equal to the passport's
# value), row 3 the column numbers, row 4 the prepared data row (the program
# copies its format for the further rows and writes the totals under them).

PKB_PLAIN = [('A', '№ п/п', 5), ('B', 'Наименование учреждения', 30), ('H', 'Организационно-правовая форма', 16),
             ('I', 'Адрес юридического лица', 24), ('J', 'Фактический адрес здания', 24),
             ('K', 'Численность граждан (пациентов) \\ персонала', 12), ('L', 'Руководитель, телефон', 22),
             ('M', 'Год постройки', 8), ('N', 'Год последнего кап. ремонта', 8), ('AA', 'Этажность', 8),
             ('BW', 'Удаленность от ближайшего подразделения ПО, км', 10)]
PKB_GROUPS = [
    ('C', 'Форма собственности', ['федеральная', 'субъекта РФ', 'муниципальная', 'частная', 'иная'], False),
    ('O', 'Текущее состояние здания', ['находится в исправном состоянии', 'признано ветхим',
                                      'нуждается в реконструкции', 'находится в аварийном состоянии'], True),
    ('S', 'Капитальное ограждение территории', ['имеется', 'отсутствует'], True),
    ('U', 'Металлические входные двери', ['имеется', 'отсутствует'], True),
    ('W', 'Физическая охрана', ['имеется', 'отсутствует'], True),
    ('Y', 'Видеонаблюдение', ['имеется', 'отсутствует'], True),
    ('AB', 'Автоматическая пожарная сигнализация', ['имеется', 'отсутствует', 'неисправна'], True),
    ('AE', 'Тип АПС', ['проводная', 'беспроводная', 'беспроводная по радиоканалу ЗЕМК России'], True),
    ('AH', 'Охранная сигнализация', ['имеется', 'отсутствует', 'неисправно'], True),
    ('AK', 'Кнопка экстренного вызова милиции', ['имеется', 'отсутствует', 'неисправна'], True),
    ('AN', 'Система оповещения и управления эвакуацией', ['имеется', 'отсутствует', 'неисправна'], True),
    ('AQ', 'Тип СОУЭ', ['проводная', 'беспроводная', 'беспроводная по радиоканалу ЗЕМК России'], True),
    ('AT', 'Вывод сигнала в подразделение ПО', ['имеется', 'отсутствует', 'неисправен'], True),
    ('AW', 'Способ вывода сигнала', ['проводной', 'беспроводной', 'беспроводной по радиоканалу ЗЕМК России'], True),
    ('AZ', 'Срабатывания систем ППЗ', ['проводная', 'из них ложных', 'беспроводная', 'из них ложных',
                                      'по радиоканалу ЗЕМК', 'из них ложных'], False),
    ('BF', 'Прямая телефонная связь с ПО', ['имеется', 'отсутствует', 'неисправна'], True),
    ('BI', 'Наружное противопожарное водоснабжение', ['имеется', 'отсутствует', 'неисправно'], True),
    ('BL', 'Внутреннее противопожарное водоснабжение', ['имеется', 'отсутствует', 'неисправно'], True),
    ('BO', 'Эвакуационные пути и выходы', ['соответствует', 'не соответствует'], True),
    ('BQ', 'Обеспеченность СИЗОД', ['имеется', 'отсутствует', 'обеспечены не в полном объеме'], True),
    ('BT', 'Обеспеченность носилками', ['имеется', 'отсутствует', 'обеспечены не в полном объеме'], True),
]


def pkb_register_sheet(name):
    s = Sheet(name)
    s.heights[1] = 48
    s.heights[2] = 60
    for letter, text, width in PKB_PLAIN:
        c = parse_ref(letter + '1')[1]
        s.widths[c] = width
        s.text(letter + '1', text, ST_HEAD)
        s.merge('%s1:%s2' % (letter, letter), ST_HEAD)
    for letter, text, values, _ in PKB_GROUPS:
        first = parse_ref(letter + '1')[1]
        last = first + len(values) - 1
        s.text(letter + '1', text, ST_HEAD)
        if last > first:
            s.merge('%s1:%s1' % (letter, col_name(last)), ST_HEAD)
        for k, v in enumerate(values):
            s.text('%s2' % col_name(first + k), v, ST_CODE)
            s.widths[first + k] = 9
    for c in range(1, 76):
        s.text('%s3' % col_name(c), str(c), ST_CODE)
        s.style('%s4' % col_name(c), ST_VALUE)
    return s


def pkb_statistics_sheet(title, groups, total_row, stretchers):
    s = Sheet('Лист1')
    s.widths = {1: 34}
    s.text('A1', title, ST_TITLE)
    s.merge('A1:P1')
    s.heights[1] = 30
    s.heights[2] = 90
    captions = ['Всего учреждений', 'Паспортов КБ', 'Здание ветхое', 'Нуждается в реконструкции',
                'В аварийном состоянии', 'Нет ограждения', 'Ограждение неисправно', 'Нет металлических дверей',
                'Нет физической охраны', 'Нет видеонаблюдения', 'Видеонаблюдение неисправно', 'Нет АПС',
                'АПС неисправна', 'АПС по радиоканалу ЗЕМК', 'Нет охранной сигнализации',
                'Охранная сигнализация неисправна', 'Нет КЭВМ', 'КЭВМ неисправна', 'Нет СОУЭ', 'СОУЭ неисправна',
                'СОУЭ по радиоканалу ЗЕМК', 'Нет вывода сигнала в ПО', 'Вывод сигнала неисправен',
                'Вывод по радиоканалу ЗЕМК', 'Срабатываний (пров.)', 'из них ложных', 'Срабатываний (беспр.)',
                'из них ложных', 'Срабатываний (ЗЕМК)', 'из них ложных', 'Нет наружного ППВ',
                'Наружное ППВ неисправно', 'Нет внутреннего ППВ', 'Внутреннее ППВ неисправно',
                'Нет прямой связи с ПО', 'Прямая связь неисправна', 'Нет СИЗОД', 'СИЗОД не в полном объеме']
    if stretchers:
        captions += ['Нет носилок', 'Носилки не в полном объеме']
    captions += ['Эвакуационные пути не соответствуют']
    s.text('A2', 'Тип учреждения', ST_HEAD)
    s.text('A3', '1', ST_CODE)
    for k, t in enumerate(captions):
        c = 2 + k
        s.widths[c] = 10
        s.text('%s2' % col_name(c), t, ST_HEAD)
        s.text('%s3' % col_name(c), str(c), ST_CODE)
    for k, g in enumerate(groups):
        row = 4 + k
        s.text('A%d' % row, g, ST_CAPTION)
        for c in range(2, 2 + len(captions)):
            s.style('%s%d' % (col_name(c), row), ST_VALUE)
    s.text('A%d' % total_row, 'Итого', ST_SUM_CAPTION)
    for c in range(2, 2 + len(captions)):
        s.style('%s%d' % (col_name(c), total_row), ST_SUM_VALUE)
    return [s]


def pkb_summary_sheet():
    s = Sheet('Лист1')
    s.widths = {c: 12 for c in range(1, 18)}
    s.text('A1', 'Представленные сведения по паспортам комплексной безопасности', ST_TITLE)
    s.merge('A1:Q1')
    s.heights[2] = 75
    captions = ['Паспортов КБ', 'Граждан \\ персонала', 'Нуждается в реконструкции', 'Нет металлических дверей',
                'Нет физической охраны', 'Нет видеонаблюдения', 'Нет АПС', 'Охранная сигнализация: нет \\ неисправна',
                'Нет КЭВМ', 'Нет СОУЭ', 'Нет вывода сигнала в ПО', 'Нет наружного ППВ',
                'Внутреннее ППВ: нет \\ неисправно', 'Нет прямой связи с ПО', 'СИЗОД: нет \\ не в полном объеме',
                'Носилки: нет \\ не в полном объеме', 'Эвакуационные пути не соответствуют']
    for k, t in enumerate(captions):
        s.text('%s2' % col_name(1 + k), t, ST_HEAD)
    for row, text in ((3, 'Учреждения здравоохранения'), (5, 'Учреждения социального обслуживания'),
                      (7, 'Образовательные учреждения, учреждения культуры и спорта')):
        s.text('A%d' % row, text, ST_SUM_CAPTION)
        s.merge('A%d:Q%d' % (row, row), ST_SUM_CAPTION)
        for c in range(1, 18):
            s.style('%s%d' % (col_name(c), row + 1), ST_VALUE)
    return [s]


def passport_blanks():
    return [
        ('pkb700004', 'Реестр паспортов комплексной безопасности',
         [pkb_register_sheet(str(k)) for k in range(1, 7)]),
        ('pkb700005', 'Состояние ПКБ с круглосуточным пребыванием',
         pkb_statistics_sheet('Состояние комплексной безопасности учреждений с круглосуточным пребыванием',
                              ['Учреждения социального обслуживания', 'Учреждения здравоохранения',
                               'Образовательные учреждения'], 7, True)),
        ('pkb700006', 'Состояние ПКБ без круглосуточного пребывания',
         pkb_statistics_sheet('Состояние комплексной безопасности учреждений без круглосуточного пребывания',
                              ['Театры', 'Музеи', 'Библиотеки', 'Спортивные сооружения', 'Учреждения клубного типа'],
                              9, False)),
        ('pkb700007', 'Состояние ПКБ иных учреждений',
         pkb_statistics_sheet('Состояние комплексной безопасности иных учреждений',
                              ['Объекты с массовым пребыванием людей'], 5, False)),
        ('pkb700008', 'Представленные сведения по ПКБ', pkb_summary_sheet()),
    ]
# Form 3-GPN, lines Б173 – Б353 (rows F191 – F371): the inspectors' fines by
# article (a count and its sum in thousands under it), warnings,
# terminations, representations, appeals, cancellations, the execution of
# fines and the liability of public bodies and their officials. The sums in
# thousands show three decimals.

F3_FINE_CODES = [1, 2, 3, 4, 5, 6, 44, 45, 19, 18, 51, 52, 53]
F3_LEGAL_FINE_CODES = [1, 2, 3, 4, 5, 6, 75, 44, 45, 18, 51, 52, 53]
F3_FINE_ARTICLES = dict(ARTICLE_OF_CODE)
F3_FINE_ARTICLES.update({18: '8.32 ч.1', 51: '8.32 ч.2', 52: '8.32 ч.3', 53: '8.32 ч.4'})
F3_MONEY_LINES = set()


def form3gpn_decision_lines(put):
    def row(n):
        return 18 + n

    def plus(*ns):
        return '+'.join('F%d' % row(n) for n in ns)

    def sum_of(first, last):
        return 'SUM(F%d:F%d)' % (row(first), row(last))

    def money(n, text, level):
        F3_MONEY_LINES.add(n)
        put(n, text, level)

    thousands = 'сумма, тыс. руб.'
    put(173, 'Наложено административных штрафов должностными лицами органов ГПН, всего (сумма строк Б175, Б203, '
             'Б231)', 0, plus(175, 203, 231))
    F3_MONEY_LINES.add(174)
    put(174, 'сумма наложенных штрафов, тыс. руб. (сумма строк Б176, Б204, Б232)', 1, plus(176, 204, 232))
    groups = [(175, 'на граждан', F3_FINE_CODES),
              (203, 'на должностных лиц и индивидуальных предпринимателей', F3_FINE_CODES),
              (231, 'на юридических лиц', F3_LEGAL_FINE_CODES)]
    for first, offender, codes in groups:
        counts = [first + 2 * k for k in range(1, 14)]
        put(first, offender + ', всего', 1, plus(*counts))
        F3_MONEY_LINES.add(first + 1)
        put(first + 1, thousands, 2, plus(*[n + 1 for n in counts]))
        for k, code in enumerate(codes):
            put(counts[k], ('в том числе: ' if k == 0 else '') + 'по ст. %s КоАП РФ' % F3_FINE_ARTICLES[code], 2)
            money(counts[k] + 1, thousands, 3)
    put(259, 'Вынесено предупреждений по ч. 1 ст. 20.4 и ч. 1 ст. 8.32 КоАП РФ, всего (сумма строк Б260 – Б262)', 0,
        sum_of(260, 262))
    for k, text in enumerate(['гражданам', 'должностным лицам и индивидуальным предпринимателям',
                              'юридическим лицам']):
        put(260 + k, ('в том числе: ' if k == 0 else '') + text, 1)
    put(263, 'Прекращено дел должностными лицами органов ГПН, всего (сумма строк Б264, Б267, Б270, Б273)', 0,
        plus(264, 267, 270, 273))
    for first, offender in ((264, 'ГЛ'), (267, 'ДЛ'), (270, 'ИП'), (273, 'ЮЛ')):
        put(first, OFFENDERS[offender] + ', всего (сумма строк Б%d, Б%d)' % (first + 1, first + 2), 1,
            sum_of(first + 1, first + 2))
        put(first + 1, DECISIONS['T29'], 2)
        put(first + 2, DECISIONS['T245'], 2)
    put(276, 'Внесено представлений об устранении причин и условий, способствовавших совершению '
             'административного правонарушения (ст. 29.13 КоАП РФ)')
    put(277, 'Обжаловано должностными лицами органов ГПН постановлений судов')
    put(278, 'Подано жалоб на постановления должностных лиц органов ГПН в орган, вынесший постановление, '
             'и в вышестоящий орган')
    put(279, 'Внесено протестов прокурорами в орган, вынесший постановление, и в вышестоящий орган')
    put(280, 'Обжаловано постановлений должностных лиц органов ГПН в суд')
    put(281, 'Отменено постановлений вышестоящими должностными лицами органов ГПН')
    put(282, 'Отменено постановлений судами')
    put(283, 'Отменено постановлений по всем основаниям')
    money(284, 'сумма штрафов по отмененным постановлениям, тыс. руб.', 1)
    blocks = [(285, 'Исполнено постановлений о наложении штрафа без принудительного исполнения', 'гражданами',
               'должностными лицами и индивидуальными предпринимателями', 'юридическими лицами'),
              (293, 'Направлено постановлений о наложении штрафа в службу судебных приставов',
               'в отношении граждан', 'в отношении должностных лиц и индивидуальных предпринимателей',
               'в отношении юридических лиц'),
              (301, 'Исполнено службой судебных приставов постановлений о наложении штрафа', 'гражданами',
               'должностными лицами и индивидуальными предпринимателями', 'юридическими лицами')]
    for first, text, *offenders in blocks:
        rows = [first + 2 + 2 * k if first != 301 else first + 3 + 2 * k for k in range(3)]
        put(first, text + ', всего (сумма строк %s)' % ', '.join('Б%d' % n for n in rows), 0, plus(*rows))
        F3_MONEY_LINES.add(first + 1)
        put(first + 1, 'сумма, тыс. руб. (сумма строк %s)' % ', '.join('Б%d' % (n + 1) for n in rows), 1,
            plus(*[n + 1 for n in rows]))
        if first == 301:
            put(303, 'возвращено службой судебных приставов без исполнения (заполняется самостоятельно)', 1)
        for k, n in enumerate(rows):
            put(n, ('в том числе: ' if k == 0 else '') + offenders[k], 1)
            money(n + 1, thousands, 2)
    put(310, 'Окончено принудительное исполнение иных постановлений (кроме постановлений о наложении штрафа)')
    put(311, 'Прекращено исполнительных производств (заполняется самостоятельно)')
    bodies = ['федеральных органов исполнительной власти', 'органов исполнительной власти субъектов Российской '
              'Федерации', 'органов местного самоуправления']
    n = 312
    for whom, unit in (('должностных лиц', 'человек'), ('юридических лиц', 'ед.')):
        for body in bodies:
            put(n, 'Привлечено к ответственности %s %s по ст. 20.4 и ст. 19.5 КоАП РФ, %s' % (whom, body, unit))
            money(n + 1, thousands, 1)
            put(n + 2, 'в том числе по ст. 20.4 КоАП РФ', 1)
            money(n + 3, thousands, 2)
            put(n + 4, 'из них вынесено предупреждений', 2)
            put(n + 5, 'по ст. 19.5 КоАП РФ', 1)
            money(n + 6, thousands, 2)
            n += 7
# --------------------------------------------------------------------------- the information card (blank 46)
#
# Sheet 1: the title in rows 1 and 2, the headers in rows 3 and 4, the column
# numbers in row 5 and the prepared, framed row 6: the program gives every
# object row the format of row 6 and writes the n-th object into row n + 5
# (A to F the object, I the latest completed inspection, J to L its counts,
# M to Y the measures by kind; G and H are filled by hand). Sheet 2 explains
# the kinds of measures; sheet 3 takes the closing note in column A.

INFMAP_KINDS = ['Инструкции о мерах пожарной безопасности', 'Обучение мерам пожарной безопасности',
                'Назначение ответственных лиц', 'Планы эвакуации, знаки и указатели',
                'Категорирование помещений', 'Документация по пожарной безопасности',
                'Содержание территории', 'Противопожарные расстояния и проезды', 'Противопожарный режим',
                'Эвакуационные выходы и двери', 'Содержание путей эвакуации', 'Отделка путей эвакуации',
                'Эвакуационное освещение']


def infmap46():
    s = Sheet('Приложение 1')
    s.text('A1', 'ИНФОРМАЦИОННАЯ КАРТА', ST_TITLE)
    s.merge('A1:Y1')
    s.text('A2', 'состояния пожарной безопасности объектов надзора и результатов последних проверок', ST_SUBTITLE)
    s.merge('A2:Y2')
    heads = ['Территориальный отдел', 'Наименование объекта', 'Форма собственности', 'Руководитель, телефон',
             'Степень огнестойкости', 'Этажность', 'Наличие систем противопожарной защиты',
             'Наличие противопожарного водоснабжения']
    for k, t in enumerate(heads):
        c = col_name(k + 1)
        s.text('%s3' % c, t, ST_HEAD)
        s.merge('%s3:%s4' % (c, c), ST_HEAD)
    s.text('I3', 'Последняя проверка', ST_HEAD)
    s.merge('I3:L3', ST_HEAD)
    for c, t in (('I', '№, дата начала и окончания'), ('J', 'Выдано предписаний'),
                 ('K', 'Возбуждено дел об АП'), ('L', 'Предложено мероприятий')):
        s.text('%s4' % c, t, ST_HEAD)
    s.text('M3', 'Мероприятия по видам (см. лист "Виды мероприятий")', ST_HEAD)
    s.merge('M3:Y3', ST_HEAD)
    for k in range(13):
        s.text('%s4' % col_name(13 + k), str(k + 1), ST_HEAD)
    for c in range(1, 26):
        s.text('%s5' % col_name(c), str(c), ST_CODE)
        s.style('%s6' % col_name(c), ST_CAPTION if c <= 4 or c == 9 else ST_VALUE)
    s.widths.update({1: 22, 2: 30, 3: 16, 4: 26, 5: 11, 6: 9, 7: 14, 8: 14, 9: 24, 10: 11, 11: 11, 12: 11})
    for c in range(13, 26):
        s.widths[c] = 5
    s.heights[1] = 22
    s.heights[2] = 30
    s.heights[3] = 30
    s.heights[4] = 60
    kinds = Sheet('Виды мероприятий')
    kinds.text('A1', 'Виды мероприятий (столбцы M-Y)', ST_SUBTITLE)
    kinds.merge('A1:C1')
    kinds.text('A2', 'Код', ST_HEAD)
    kinds.text('B2', 'Столбец', ST_HEAD)
    kinds.text('C2', 'Вид мероприятия', ST_HEAD)
    for k, t in enumerate(INFMAP_KINDS):
        kinds.text('A%d' % (k + 3), str(k + 1), ST_VALUE)
        kinds.text('B%d' % (k + 3), col_name(13 + k), ST_VALUE)
        kinds.text('C%d' % (k + 3), t, ST_CAPTION)
    kinds.widths.update({1: 7, 2: 9, 3: 52})
    note = Sheet('Примечание')
    note.text('A1', 'Примечание к информационной карте', ST_SUBTITLE)
    note.widths[1] = 110
    return [s, kinds, note]


def infmap_blanks(folder):
    path = os.path.join(folder, 'InfMap_p1.xlsx')
    write_xlsx(path, 'Информационная карта объектов надзора', infmap46())
    print(path)
# --------------------------------------------------------------------------- reports on the listed objects
#
# Blank 47, the fire-safety state of the listed objects: header rows 1 to 6
# (row 6 the column numbers), row 7 the prepared object row, row 8 the spare
# row the program deletes; the program writes B to D and F to V, columns A
# and E are left to the inspector.
# Blank 48, the complex-safety passports: row 1 the captions, row 2 the
# values a matched column stands for (the program compares them with the
# object's data), row 3 the column numbers, row 4 the prepared row, row 5 the
# spare row.

STATE_COLUMNS = [
    ('A', '№ п/п', 5), ('B', 'Наименование ОНД, объекта, адрес, руководитель, телефон', 48),
    ('C', 'Инспектор', 16), ('D', 'Год ввода в эксплуатацию', 9), ('E', 'Площадь, кв. м', 9),
    ('F', 'Степень огнестойкости', 9), ('G', 'Этажность', 8),
    ('H', 'всего', 7), ('I', 'в наличии', 7), ('J', 'на обслуживании', 9),
    ('K', 'тип', 6), ('L', 'тип (для сводки)', 7), ('M', 'всего', 7), ('N', 'на обслуживании', 9),
    ('O', 'всего', 7), ('P', 'в наличии', 7), ('Q', 'на обслуживании', 9),
    ('R', 'всего', 7), ('S', 'исправно', 7), ('T', 'на обслуживании', 9),
    ('U', 'АДПИ', 7), ('V', 'ПКБ', 7),
]
STATE_GROUPS = [('H4:J4', 'Установки пожарной автоматики (АУПС, АУПТ)'),
                ('K4:N4', 'Системы оповещения и управления эвакуацией'),
                ('O4:Q4', 'Прочие системы противопожарной защиты'),
                ('R4:T4', 'Внутреннее противопожарное водоснабжение')]


def state_report47():
    s = Sheet('Лист1')
    s.text('A1', 'ДАННЫЕ О ПРОТИВОПОЖАРНОМ СОСТОЯНИИ ОБЪЕКТОВ НАДЗОРА', ST_TITLE)
    s.merge('A1:V1')
    s.heights[1] = 24
    s.text('A2', '(по объектам, отобранным в реестре ЭКНД)', ST_NOTE)
    s.merge('A2:V2')
    grouped = set()
    for area, title in STATE_GROUPS:
        first, last = area.split(':')
        s.text(first, title, ST_HEAD)
        s.merge(area, ST_HEAD)
        (_, c1), (_, c2) = parse_ref(first), parse_ref(last)
        grouped.update(range(c1, c2 + 1))
    for k, (letters, title, width) in enumerate(STATE_COLUMNS):
        col = k + 1
        s.widths[col] = width
        if col in grouped:
            s.text('%s5' % letters, title, ST_HEAD)
        else:
            s.text('%s4' % letters, title, ST_HEAD)
            s.merge('%s4:%s5' % (letters, letters), ST_HEAD)
        s.text('%s6' % letters, str(col), ST_CODE)
        for row in (7, 8):
            s.style('%s%d' % (letters, row), ST_CAPTION if letters == 'B' else ST_VALUE)
    s.heights[4] = 30
    s.heights[5] = 42
    s.text('B10', 'Исполнитель: ____________________', ST_LABEL)
    return [s]


PASSPORT_COLUMNS = [
    # (columns, caption of row 1, texts of row 2 or None)
    ('A', '№ п/п', None), ('B', 'Наименование организации (объекта)', None),
    ('C:G', 'Форма собственности', ['федеральная', 'субъекта РФ', 'муниципальная', 'частная', 'иная']),
    ('H', 'Организационно-правовая форма', None), ('I', 'Юридический адрес', None),
    ('J', 'Адрес объекта', None), ('K', 'Численность людей', None), ('L', 'Руководитель', None),
    ('M', 'Год ввода в эксплуатацию', None), ('N', 'Год капитального ремонта', None),
    ('O:R', 'Текущее состояние здания', ['находится в исправном состоянии', 'признано ветхим',
                                         'нуждается в реконструкции', 'находится в аварийном состоянии']),
    ('S:U', 'Капитальное ограждение территории', ['имеется', 'отсутствует', 'неисправно']),
    ('V:W', 'Металлические входные двери', ['имеется', 'отсутствует']),
    ('X:Y', 'Физическая охрана', ['имеется', 'отсутствует']),
    ('Z:AA', 'Видеонаблюдение', ['имеется', 'отсутствует']),
    ('AB', 'Этажность', None),
    ('AC:AE', 'Автоматическая пожарная сигнализация', ['исправна', 'неисправна', 'отсутствует']),
    ('AF:AH', 'Охранная сигнализация', ['имеется', 'отсутствует', 'неисправно']),
    ('AI:AK', 'Кнопка экстренного вызова милиции', ['имеется', 'отсутствует', 'неисправна']),
    ('AL:AN', 'Система оповещения и управления эвакуацией', ['исправна', 'отсутствует', 'неисправна']),
    ('AO:AQ', 'Внутреннее противопожарное водоснабжение', ['имеется', 'отсутствует', 'неисправно']),
    ('AR:AT', 'Вывод сигнала в подразделение пожарной охраны', ['имеется', 'отсутствует', 'неисправен']),
    ('AU:AW', 'Прямая телефонная связь с пожарной охраной', ['имеется', 'отсутствует', 'неисправна']),
    ('AX', 'Нарушений по последнему акту', None),
    ('AY:AZ', 'Эвакуационные пути и выходы', ['соответствует', 'не соответствует']),
    ('BA:BC', 'Средства защиты органов дыхания', ['имеется', 'отсутствует', 'обеспечены не в полном объеме']),
    ('BD:BF', 'Носилки для эвакуации маломобильных', ['имеется', 'отсутствует', 'обеспечены не в полном объеме']),
    ('BG', 'Расстояние до пожарной части, км', None), ('BH', 'Примечание', None),
]


def passport_report48():
    s = Sheet('Лист1')
    wide = {'B': 34, 'H': 16, 'I': 28, 'J': 30, 'L': 22, 'BH': 24}
    for columns, caption, values in PASSPORT_COLUMNS:
        first, _, last = columns.partition(':')
        last = last or first
        _, c1 = parse_ref(first + '1')
        _, c2 = parse_ref(last + '1')
        s.text('%s1' % first, caption, ST_HEAD)
        if values:
            if c2 > c1:
                s.merge('%s1:%s1' % (first, last), ST_HEAD)
            for k, value in enumerate(values):
                s.text('%s2' % col_name(c1 + k), value, ST_HEAD)
        else:
            s.merge('%s1:%s2' % (first, first), ST_HEAD)
        for c in range(c1, c2 + 1):
            letters = col_name(c)
            s.widths[c] = wide.get(letters, 11 if values else 10)
            s.text('%s3' % letters, str(c), ST_CODE)
            for row in (4, 5):
                s.style('%s%d' % (letters, row), ST_CAPTION if letters in wide else ST_VALUE)
    s.heights[1] = 48
    s.heights[2] = 54
    return [s]


def object_report_blanks():
    return [('objects47', 'Данные о противопожарном состоянии объектов надзора', state_report47()),
            ('objects48', 'Паспорт комплексной безопасности', passport_report48())]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'schema', 'blanks')
    os.makedirs(folder, exist_ok=True)
    for kind, title, body in blanks():
        path = os.path.join(folder, kind + '.docx')
        write_docx(path, title, body)
        print(path)
    for name, title, body, landscape in journal_blanks():
        path = os.path.join(folder, name + '.docx')
        write_docx(path, title, body, landscape)
        print(path)
    for name, title, sheets in report_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)
    for name, title, sheets in summary_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)
    for name, title, sheets in plan_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)
    for name, title, sheets in adm_report_blanks():
        path = os.path.join(folder, name + '.xlsx')
        (write_apd_workbook if name == 'form3gpn' else write_xlsx)(path, title, sheets)
        print(path)
    path = os.path.join(folder, 'plan45.docx')
    write_docx(path, 'План-график проведения проверок', plan_schedule())
    print(path)
    for name, title, sheets in object_journal_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)
    admpractice_blanks(folder)
    for name, title, sheets in passport_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)
    kontrol_blanks(folder)


# --------------------------------------------------------------------------- form 1-kontrol
#
# Blank 56, four sheets. Sheet 1, the title: the program writes B5 (the
# department's name) and B9 (its address) for a single department, B7 (the
# territories), C16 (the half-year's last month) and D16 (the year), B18 and
# B20 (the head), B22, B24 and B26 (the executor) and B28 (the date). Sheets 2
# to 4: the counted lines, column F on sheets 2 and 4; on sheet 3 F25, and
# columns G (planned) and H (unplanned inspections) in rows 28 to 51; the sums
# of fines in thousands with three decimals.

KONTROL_SECTION1 = [
    (24, '01', 'Общее количество проверок, проведенных в отношении юридических лиц, индивидуальных '
               'предпринимателей'),
    (25, None, 'в том числе:'),
    (26, '02', 'по контролю за исполнением предписаний, выданных по результатам проведенной ранее проверки'),
    (27, '03', 'по заявлениям (обращениям) физических и юридических лиц, по информации органов государственной '
               'власти, местного самоуправления, средств массовой информации'),
    (28, '04', 'о возникновении угрозы причинения вреда жизни, здоровью граждан, окружающей среде, '
               'безопасности государства'),
    (29, '05', 'о причинении вреда жизни, здоровью граждан, а также угрозы или возникновения чрезвычайных '
               'ситуаций природного и техногенного характера'),
    (30, '06', 'о нарушении прав потребителей'),
    (31, '07', 'о нарушении прав потребителей (в случае обращения граждан, права которых нарушены)'),
    (32, '08', 'на основании приказов, изданных в соответствии с поручениями Президента Российской Федерации, '
               'Правительства Российской Федерации'),
    (33, '09', 'на основании требования прокурора о проведении внеплановой проверки'),
    (34, '10', 'иные основания (особый противопожарный режим, ввод в эксплуатацию, изменение класса '
               'функциональной пожарной опасности)'),
    (35, '11', 'Из общего количества проверок проведено с привлечением экспертов, экспертных организаций'),
    (36, '12', 'из них внеплановых проверок'),
    (37, '13', 'Из общего количества проверок: документарных'),
    (38, '14', 'выездных'),
]

KONTROL_SECTION2 = [
    (28, '21', 'Количество проверок, по итогам которых выявлены правонарушения'),
    (30, '22', 'Выявлено правонарушений (возбуждено дел об административных правонарушениях)'),
    (31, None, 'в том числе:'),
    (32, '23', 'невыполнение предписаний органов государственного контроля (надзора) '
               '(ч. 12–14 ст. 19.5 КоАП РФ)'),
    (33, '24', 'Количество проверок, по итогам которых возбуждены дела об административных правонарушениях'),
    (34, '25', 'Количество проверок, по итогам которых по фактам выявленных нарушений наложены '
               'административные наказания'),
    (35, None, 'Общее количество административных наказаний, наложенных по итогам проверок, в том числе:'),
    (36, '26', 'конфискация орудия совершения или предмета административного правонарушения'),
    (37, '27', 'лишение специального права, предоставленного физическому лицу'),
    (38, '28', 'административный арест'),
    (39, '29', 'административное выдворение за пределы Российской Федерации'),
    (40, '30', 'дисквалификация'),
    (41, '31', 'административное приостановление деятельности'),
    (42, '32', 'предупреждение'),
    (43, '33', 'административный штраф, всего'),
    (44, '34', 'в том числе: на должностное лицо'),
    (45, '35', 'на индивидуального предпринимателя'),
    (46, '36', 'на юридическое лицо'),
    (47, '37', 'Общая сумма наложенных административных штрафов, тыс. руб.'),
    (48, '38', 'в том числе: на должностное лицо'),
    (49, '39', 'на индивидуального предпринимателя'),
    (50, '40', 'на юридическое лицо'),
    (51, '41', 'Общая сумма уплаченных (взысканных) административных штрафов, тыс. руб.'),
]

KONTROL_SECTION3 = [
    (24, '51', 'Количество юридических лиц, индивидуальных предпринимателей, деятельность которых подлежит '
               'государственному контролю (надзору)'),
    (25, '52', 'Количество юридических лиц, индивидуальных предпринимателей, в отношении которых проводились '
               'проверки'),
    (26, '53', 'Количество плановых проверок, запланированных на отчетный период'),
    (27, '54', 'из них не проведено в связи с ликвидацией, прекращением деятельности, изменением адреса '
               'и по иным причинам'),
    (28, '55', 'Количество внеплановых выездных проверок, заявления о согласовании которых направлены в '
               'органы прокуратуры'),
    (29, '56', 'в том числе: в согласовании отказано'),
]

# Lines that stand under the line above them.
KONTROL_SUB_LINES = {1: set(range(26, 35)) | {36, 38}, 2: set(range(36, 47)) | {32, 48, 49, 50}, 3: {27, 29}}


def kontrol_title():
    title = Sheet('Титульный лист')
    title.widths = {1: 46, 2: 16, 3: 14, 4: 30}
    title.text('A1', 'ФЕДЕРАЛЬНОЕ СТАТИСТИЧЕСКОЕ НАБЛЮДЕНИЕ', ST_SUBTITLE)
    title.merge('A1:D1')
    title.text('A2', 'Форма № 1-контроль. Утверждена приказом Росстата от 21.12.2011 № 503. Полугодовая', ST_NOTE)
    title.merge('A2:D2')
    title.text('A3', 'СВЕДЕНИЯ ОБ ОСУЩЕСТВЛЕНИИ ГОСУДАРСТВЕННОГО КОНТРОЛЯ (НАДЗОРА)', ST_TITLE)
    title.merge('A3:D3')
    title.heights[3] = 34
    for row, label, height in ((5, 'Наименование отчитывающейся организации', 30),
                               (7, 'Территориальные органы', 48),
                               (9, 'Почтовый адрес', 30),
                               (18, 'Должность руководителя', 30),
                               (20, 'Руководитель (звание, ФИО)', 30),
                               (22, 'Должностное лицо, ответственное за составление формы (должность)', 30),
                               (24, 'ФИО', None),
                               (26, 'Номер контактного телефона', None)):
        title.text('A%d' % row, label, ST_LABEL)
        title.merge('B%d:D%d' % (row, row), ST_FIELD)
        if height:
            title.heights[row] = height
    title.text('A16', 'Сведения за период', ST_LABEL)
    title.text('B16', 'январь –', ST_LABEL)
    title.style('C16', ST_CENTER_FIELD)
    title.style('D16', ST_FIELD)
    title.text('A28', 'Дата составления документа', ST_LABEL)
    title.style('B28', ST_DATE)
    return title


def kontrol_table(section, heading, lines, columns, money=(), totals=False):
    """A section: captions A:D, the line code in E, the values in the given columns from row 24; with totals,
    the first column is the SUM of the others."""
    sheet = Sheet('Раздел %d' % section)
    sheet.widths = {1: 30, 2: 20, 3: 20, 4: 20, 5: 9, 6: 13, 7: 13, 8: 13}
    last = columns[-1][0]
    sheet.text('A1', heading, ST_TITLE)
    sheet.merge('A1:%s1' % last)
    sheet.heights[1] = 34
    sheet.text('A22', 'Наименование показателя', ST_HEAD)
    sheet.merge('A22:D22', ST_HEAD)
    sheet.text('E22', '№ строки', ST_HEAD)
    for col, head in columns:
        sheet.text('%s22' % col, head, ST_HEAD)
    sheet.heights[22] = 42
    sheet.text('A23', '1', ST_HEAD)
    sheet.merge('A23:D23', ST_HEAD)
    sheet.text('E23', '2', ST_HEAD)
    for k, (col, _) in enumerate(columns):
        sheet.text('%s23' % col, str(3 + k), ST_HEAD)
    for row, code, text in lines:
        shown = ('   ' + text) if row in KONTROL_SUB_LINES[section] else text
        sheet.text('A%d' % row, shown, ST_CAPTION)
        sheet.merge('A%d:D%d' % (row, row), ST_CAPTION)
        if code:
            sheet.text('E%d' % row, code, ST_CODE)
        else:
            sheet.style('E%d' % row, ST_CODE)
        for k, (col, _) in enumerate(columns):
            style = APD_THOUSANDS if row in money else (ST_VALUE if code else ST_CODE)
            if totals and k == 0 and code:
                sheet.formula('%s%d' % (col, row), 'SUM(%s%d:%s%d)' % (columns[1][0], row, last, row),
                              APD_THOUSANDS if row in money else ST_SUM_VALUE)
            else:
                sheet.style('%s%d' % (col, row), style)
        if len(text) > 70:
            sheet.heights[row] = 27 if len(text) <= 140 else 40
    return sheet


def form1kontrol():
    section1 = kontrol_table(1, 'Раздел 1. Сведения о проведенных проверках', KONTROL_SECTION1,
                             [('F', 'Значение')])
    section2 = kontrol_table(2, 'Раздел 2. Сведения о результатах проверок', KONTROL_SECTION2,
                             [('F', 'Всего'), ('G', 'по плановым проверкам'), ('H', 'по внеплановым проверкам')],
                             money=range(47, 52), totals=True)
    section2.text('A25', 'Количество объектов, при проверке которых выявлены правонарушения', ST_CAPTION)
    section2.merge('A25:D25', ST_CAPTION)
    section2.text('E25', '20', ST_CODE)
    section2.style('F25', ST_VALUE)
    section3 = kontrol_table(3, 'Раздел 3. Сведения о подконтрольных лицах и согласовании проверок',
                             KONTROL_SECTION3, [('F', 'Значение')])
    return [kontrol_title(), section1, section2, section3]


def kontrol_blanks(folder):
    path = os.path.join(folder, 'form1kontrol.xlsx')
    write_apd_workbook(path, 'Форма № 1-контроль', form1kontrol())
    print(path)
    write_gochs_blanks(folder)


# --------------------------------------------------------------------------- civil-defence and emergency forms
#
# Forms 10-, 11- and 12-ГОЧС (blanks 700012, 700013, 700014), one sheet each.
# Form 10: A10 the departments, A13 the quarter; line Б-n of the civil-defence
# block in row n + 17, of the emergency block (Б-56 to Б-104) in row n + 18,
# the value in column J; rows the program does not count carry "Not" in J.
# Form 11: B11, B13; rows 18-31 (Б-1 to Б-14, row 32 Б-15 filled by hand) by
# columns D-S (supervision and article). Form 12: B7, C9; line Б-n in row
# n + 12, column J.

GOCHS_STYLES = (X_STYLES
                .replace('<cellXfs count="14">', '<cellXfs count="15">')
                .replace('</cellXfs>', '<xf numFmtId="2" fontId="0" fillId="0" borderId="1" xfId="0" '
                                       'applyNumberFormat="1" applyBorder="1" applyAlignment="1">'
                                       '<alignment horizontal="center" vertical="center"/></xf></cellXfs>'))
ST_TWO_DECIMALS = 14

GOCHS_KINDS = ['организации', 'органы местного самоуправления',
               'органы исполнительной власти субъектов Российской Федерации',
               'федеральные органы исполнительной власти']


def gochs10_lines(area):
    """Captions of lines Б-1 to Б-49 of one block of form 10 (by line number)."""
    lines = {
        1: 'Количество объектов, подлежащих государственному надзору в области %s' % area,
        6: 'Проведено проверок в области %s, всего' % area,
        7: 'Запланировано плановых проверок в отчетном периоде (еще не начатых)',
        8: 'из них: документарных',
        9: 'выездных',
        14: 'Проведено плановых проверок',
        15: 'из них: документарных',
        16: 'выездных',
        21: 'Выявлено нарушений при проведении плановых проверок',
        22: 'Строка заполняется вручную',
        23: 'Строка заполняется вручную',
        24: 'Проведено внеплановых проверок',
        25: 'из них: документарных',
        26: 'выездных',
        27: 'по контролю исполнения ранее выданных предписаний',
        28: 'по обращениям и заявлениям граждан, организаций, органов власти',
        29: 'по поручению Президента или Правительства Российской Федерации',
        30: 'по требованию прокурора',
        35: 'Выдано предписаний',
        36: 'Строка заполняется вручную',
        37: 'Строка заполняется вручную',
        38: 'Выявлено нарушений при проведении проверок, всего',
        39: 'Не выполнено мероприятий предписаний, срок контроля которых наступил',
        44: 'Выполнено мероприятий предписаний, срок контроля которых наступил',
        49: 'Средний процент выполнения проконтролированных предписаний, %',
    }
    for first in (2, 10, 17, 31, 40, 45):
        for k, kind in enumerate(GOCHS_KINDS):
            lines[first + k] = ('в том числе: ' if k == 0 else '') + kind
    return lines


GOCHS10_UNCOUNTED = {22, 23, 36, 37}


def gochs_header(sheet, first, last, appendix, subject):
    sheet.text('%s1' % last, appendix, ST_NOTE)
    sheet.heights[1] = 36
    sheet.text('%s3' % first, 'ВЕДОМСТВЕННАЯ ОТЧЕТНОСТЬ', ST_SUBTITLE)
    sheet.merge('%s3:%s3' % (first, last))
    sheet.text('%s4' % first, 'СВЕДЕНИЯ', ST_TITLE)
    sheet.merge('%s4:%s4' % (first, last))
    sheet.text('%s5' % first, subject, ST_SUBTITLE)
    sheet.merge('%s5:%s5' % (first, last))
    sheet.heights[5] = 30


def gochs10():
    s = Sheet('Форма 10-ГОЧС')
    s.widths = {1: 14, 2: 14, 3: 14, 4: 14, 5: 14, 6: 14, 7: 10, 8: 4, 9: 9, 10: 13}
    gochs_header(s, 'A', 'J', 'Приложение № 10 к приказу ЗЕМК России от 26.08.2013 № 565',
                 'о государственном надзоре в области гражданской обороны и в области защиты населения '
                 'и территорий от чрезвычайных ситуаций (форма 10-ГОЧС)')
    s.text('A9', 'Наименование территориального органа', ST_LABEL)
    s.merge('A9:J9')
    s.merge('A10:J10', ST_FIELD)
    s.heights[10] = 36
    s.text('A12', 'Сведения нарастающим итогом', ST_LABEL)
    s.merge('A12:J12')
    s.merge('A13:J13', ST_CENTER_FIELD)

    def table_head(row):
        s.text('A%d' % row, 'Наименование показателя', ST_HEAD)
        s.merge('A%d:H%d' % (row, row), ST_HEAD)
        s.text('I%d' % row, 'Код строки', ST_HEAD)
        s.text('J%d' % row, 'Всего', ST_HEAD)
        s.heights[row] = 30
        s.text('A%d' % (row + 1), '1', ST_HEAD)
        s.merge('A%d:H%d' % (row + 1, row + 1), ST_HEAD)
        s.text('I%d' % (row + 1), '2', ST_HEAD)
        s.text('J%d' % (row + 1), '3', ST_HEAD)

    def block(first_row, first_code, area):
        lines = gochs10_lines(area)
        for line in range(1, 50):
            row = first_row + line - 1
            text = lines.get(line, '')
            if text and not text[0].isupper():
                text = '   ' + text
            s.text('A%d' % row, text, ST_CAPTION)
            s.merge('A%d:H%d' % (row, row), ST_CAPTION)
            s.text('I%d' % row, 'Б-%d' % (first_code + line - 1), ST_CODE)
            if line in GOCHS10_UNCOUNTED:
                s.text('J%d' % row, 'Not', ST_VALUE)
            else:
                s.style('J%d' % row, ST_TWO_DECIMALS if line == 49 else ST_VALUE)
            if len(text) > 70:
                s.heights[row] = 27

    table_head(15)
    heading = 'Раздел 1. Государственный надзор в области гражданской обороны'
    s.text('A17', heading, ST_SUM_CAPTION)
    s.merge('A17:J17', ST_SUM_CAPTION)
    block(18, 1, 'гражданской обороны')
    table_head(70)
    heading = ('Раздел 2. Государственный надзор в области защиты населения и территорий '
               'от чрезвычайных ситуаций природного и техногенного характера')
    s.text('A72', heading, ST_SUM_CAPTION)
    s.merge('A72:J72', ST_SUM_CAPTION)
    s.heights[72] = 27
    s.text('A73', '(строки Б-50 – Б-55 не заполняются)', ST_NOTE)
    s.merge('A73:J73')
    block(74, 56, 'защиты населения и территорий от чрезвычайных ситуаций')
    return [s]


GOCHS11_ROWS = [
    'Составлено протоколов об административных правонарушениях, всего',
    'в отношении граждан, частных предпринимателей и должностных лиц',
    'в отношении юридических лиц',
    'Вынесено постановлений о назначении административного штрафа, всего',
    'в отношении граждан, частных предпринимателей и должностных лиц',
    'сумма наложенных штрафов, руб.',
    'в отношении юридических лиц',
    'сумма наложенных штрафов, руб.',
    'Вынесено постановлений о назначении предупреждения, всего',
    'в отношении граждан, частных предпринимателей и должностных лиц',
    'в отношении юридических лиц',
    'Вынесено постановлений о прекращении производства по делу, всего',
    'по статье 24.5 КоАП РФ',
    'по статье 2.9 КоАП РФ (малозначительность)',
    'Возвращено протоколов и материалов (ч. 3 ст. 28.8, п. 4 ч. 1 ст. 29.4 КоАП РФ)',
]
GOCHS11_ARTICLES = {7: 'ст. 19.5 ч.1', 8: 'ст. 19.7', 9: 'ст. 20.6 ч.1', 10: 'ст. 20.7 ч.1',
                    41: 'ст. 19.20 ч.2', 42: 'ст. 19.20 ч.3'}
GOCHS11_COLUMNS = [(2, 7), (2, 8), (2, 9), (2, 10), (2, 43), (2, 56), (2, 0),
                   (3, 54), (3, 7), (3, 8), (3, 9), (3, 10), (3, 49), (3, 41), (3, 42), (3, 0)]


def gochs11():
    s = Sheet('Форма 11-ГОЧС')
    s.widths = {1: 34, 2: 14, 3: 7}
    for c in range(4, 20):
        s.widths[c] = 9
    gochs_header(s, 'A', 'S', 'Приложение № 11 к приказу ЗЕМК России от 26.08.2013 № 565',
                 'об административной практике государственного надзора в области гражданской обороны '
                 'и в области защиты населения и территорий от чрезвычайных ситуаций (форма 11-ГОЧС)')
    s.text('A11', 'Наименование территориального органа', ST_LABEL)
    s.merge('B11:S11', ST_FIELD)
    s.heights[11] = 36
    s.text('A13', 'Сведения нарастающим итогом', ST_LABEL)
    s.merge('B13:S13', ST_CENTER_FIELD)
    s.text('A15', 'Наименование показателя', ST_HEAD)
    s.merge('A15:B17', ST_HEAD)
    s.text('C15', 'Код строки', ST_HEAD)
    s.merge('C15:C17', ST_HEAD)
    s.text('D15', 'Государственный надзор в области гражданской обороны', ST_HEAD)
    s.merge('D15:J15', ST_HEAD)
    s.text('K15', 'Государственный надзор в области защиты населения и территорий от чрезвычайных ситуаций',
           ST_HEAD)
    s.merge('K15:S15', ST_HEAD)
    s.heights[15] = 30
    s.text('D16', 'по статьям КоАП РФ', ST_HEAD)
    s.merge('D16:I16', ST_HEAD)
    s.text('J16', 'Всего по всем статьям', ST_HEAD)
    s.merge('J16:J17', ST_HEAD)
    s.text('K16', 'по статьям КоАП РФ', ST_HEAD)
    s.merge('K16:R16', ST_HEAD)
    s.text('S16', 'Всего по всем статьям', ST_HEAD)
    s.merge('S16:S17', ST_HEAD)
    for k, (typ, article) in enumerate(GOCHS11_COLUMNS):
        if article:
            name = GOCHS11_ARTICLES.get(article, 'статья')
            s.text('%s17' % col_name(4 + k), '%s (код %d)' % (name, article), ST_HEAD)
    s.heights[16] = 30
    s.heights[17] = 54
    for k, text in enumerate(GOCHS11_ROWS):
        row = 18 + k
        line = k + 1
        if line in (2, 3, 5, 6, 7, 8, 10, 11, 13, 14):
            text = '   ' + text
        s.text('A%d' % row, text, ST_CAPTION)
        s.merge('A%d:B%d' % (row, row), ST_CAPTION)
        s.text('C%d' % row, 'Б-%d' % line, ST_CODE)
        for c in range(4, 20):
            s.style('%s%d' % (col_name(c), row), ST_TWO_DECIMALS if line in (6, 8) else ST_VALUE)
        s.heights[row] = 27
    return [s]


GOCHS12_CLASSES = ['%d класса опасности' % k for k in range(1, 7)]


def gochs12_lines():
    lines = {
        1: 'Количество объектов, подлежащих государственному надзору в области защиты населения и территорий '
           'от чрезвычайных ситуаций',
        8: 'Проведено плановых проверок',
        15: 'из них: документарных',
        16: 'выездных',
        17: 'Проведено внеплановых проверок',
        24: 'из них по контролю исполнения ранее выданных предписаний',
        25: 'из них: документарных',
        26: 'выездных',
        27: 'Выдано предписаний',
        34: 'Предложено мероприятий в выданных предписаниях, всего',
        35: 'Предложено мероприятий в предписаниях по результатам контроля исполнения',
        42: 'Выполнено мероприятий предписаний по результатам контроля исполнения, срок контроля которых наступил',
    }
    for first in (2, 9, 18, 28, 36, 43):
        for k, name in enumerate(GOCHS12_CLASSES):
            lines[first + k] = ('в том числе на объектах ' if k == 0 else '') + name
    return lines


def gochs12():
    s = Sheet('Форма 12-ГОЧС')
    s.widths = {1: 16, 2: 16, 3: 16, 4: 16, 5: 16, 6: 14, 7: 4, 8: 4, 9: 9, 10: 13}
    gochs_header(s, 'A', 'J', 'Приложение № 12 к приказу ЗЕМК России от 26.08.2013 № 565',
                 'о государственном надзоре в области защиты населения и территорий от чрезвычайных ситуаций '
                 'по классам опасности объектов (форма 12-ГОЧС)')
    s.text('A7', 'Наименование территориального органа', ST_LABEL)
    s.merge('B7:J7', ST_FIELD)
    s.heights[7] = 36
    s.text('A9', 'Сведения нарастающим итогом', ST_LABEL)
    s.merge('A9:B9')
    s.merge('C9:J9', ST_CENTER_FIELD)
    s.text('A11', 'Наименование показателя', ST_HEAD)
    s.merge('A11:H11', ST_HEAD)
    s.text('I11', 'Код строки', ST_HEAD)
    s.text('J11', 'Всего', ST_HEAD)
    s.heights[11] = 30
    s.text('A12', '1', ST_HEAD)
    s.merge('A12:H12', ST_HEAD)
    s.text('I12', '2', ST_HEAD)
    s.text('J12', '3', ST_HEAD)
    lines = gochs12_lines()
    for line in range(1, 49):
        row = line + 12
        text = lines.get(line, '')
        if line not in (1, 8, 17, 27, 34, 35, 42):
            text = '   ' + text
        s.text('A%d' % row, text, ST_CAPTION)
        s.merge('A%d:H%d' % (row, row), ST_CAPTION)
        s.text('I%d' % row, 'Б-%d' % line, ST_CODE)
        s.style('J%d' % row, ST_VALUE)
        if len(text) > 70:
            s.heights[row] = 27
    return [s]


def gochs_blanks():
    return [('gochs700012', 'Форма 10-ГОЧС', gochs10()),
            ('gochs700013', 'Форма 11-ГОЧС', gochs11()),
            ('gochs700014', 'Форма 12-ГОЧС', gochs12())]


def write_gochs_blanks(folder):
    global X_STYLES
    saved = X_STYLES
    X_STYLES = GOCHS_STYLES
    try:
        for name, title, sheets in gochs_blanks():
            path = os.path.join(folder, name + '.xlsx')
            write_xlsx(path, title, sheets)
            print(path)
    finally:
        X_STYLES = saved
    infmap_blanks(folder)
    for name, title, sheets in object_report_blanks():
        path = os.path.join(folder, name + '.xlsx')
        write_xlsx(path, title, sheets)
        print(path)


if __name__ == '__main__':
    main()
